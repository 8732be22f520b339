#pragma once
// Native alerts: a dimmed full-screen panel with a centred box, its title,
// message and one button per choice. The dim takes every touch, so nothing
// beneath can be touched while an alert is up. Several alerts stack, the newest
// on top; only the top one can be answered.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Group.h"

namespace platform {

class NativeContext;

struct AlertInfo {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class AlertStack {
public:
    // The listener gets the 1-based index of the button pressed.
    using Listener = std::function<void(int buttonIndex)>;

    static constexpr double kMaxBoxWidth = 280;
    static constexpr double kScreenMargin = 20;
    static constexpr double kPadding = 16;
    static constexpr double kGap = 8;
    static constexpr double kButtonHeight = 44;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kMessageFontSize = 14;
    static constexpr double kButtonFontSize = 16;
    static constexpr double kCornerRadius = 10;
    // Up to this many buttons share one row; more are stacked one per row.
    static constexpr size_t kButtonsPerRow = 2;

    // The alerts are drawn into layer.
    AlertStack(NativeContext& context, Group& layer) : context_(context), layer_(layer) {}

    // Records {"call": "alert", "id", "title", "message", "buttons"}.
    int show(std::string title, std::string message, std::vector<std::string> buttons, Listener listener);
    // Presses button index (1-based) of the top alert: it closes at once and its
    // listener runs at the next turn of the event loop. Records {"call": "alert.press",
    // "id", "index", "button"}. False without an alert or with no such button.
    bool press(int index);
    // Closes an alert without calling its listener. Records {"call": "alert.cancel", "id"}.
    bool cancel(int id);

    std::optional<AlertInfo> top() const;
    // Bottom to top.
    std::vector<AlertInfo> all() const;
    // Fits every alert to a new screen size.
    void relayout();

private:
    struct Alert {
        AlertInfo info;
        Listener listener;
        Group* drawing = nullptr;
    };
    void draw(Alert& alert);
    void close(Alert& alert);
    bool pressOn(int id, int index);

    NativeContext& context_;
    Group& layer_;
    std::vector<Alert> alerts_;
    int nextId_ = 1;
};

}  // namespace platform
