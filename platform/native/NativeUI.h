#pragma once
// The native controls of the phone, stood in for: alerts, text fields and
// boxes with the keyboard, the web view, the map view, the mail and SMS
// composers, opening links outside the app, and video. The views are drawn
// into the stage's native layer, above every scene; every request that would
// leave the app is recorded. Callbacks arrive on the event thread at the next
// turn of the loop, never from inside the call that caused them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Handle.h"
#include "platform/core/Recorder.h"
#include "platform/display/Display.h"
#include "platform/native/AlertStack.h"
#include "platform/native/Composers.h"
#include "platform/native/MapView.h"
#include "platform/native/TextField.h"
#include "platform/native/WebView.h"

namespace platform {

class NativeContext;

class NativeUI {
public:
    // A video plays for this long (of the host's clock) before it completes.
    static constexpr double kVideoDurationMs = 3000;

    NativeUI(Display& display, EventLoop& loop, Recorder& recorder);
    ~NativeUI();
    NativeUI(const NativeUI&) = delete;
    NativeUI& operator=(const NativeUI&) = delete;

    // --- Alerts (see AlertStack). Button indexes are 1-based, as the app counts them.
    // An alert without a listener; returns its id.
    int showAlert(std::string title, std::string message, std::vector<std::string> buttons);
    // The listener answers only while the returned handle lives: its owner keeps the
    // handle, so no answer reaches an owner that is gone (the alert itself stays up).
    [[nodiscard]] Handle showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                                   std::function<void(int buttonIndex)> listener);
    bool cancelAlert(int id);
    std::optional<AlertInfo> currentAlert() const;
    std::vector<AlertInfo> alerts() const;
    bool pressAlertButton(int index);

    // --- Text entry. x, y are the centre, like display objects. The view belongs
    // to the native layer; removeSelf() destroys it.
    TextField* newTextField(double x, double y, double width, double height);
    TextBox* newTextBox(double x, double y, double width, double height);
    // A read-only box cannot take the focus: asking for it puts the keyboard away.
    void setKeyboardFocus(TextField* field);
    TextField* focusedField() const;
    // The keys of the on-screen keyboard, for hosts and tests (see Keyboard).
    bool typeText(const std::string& utf8);
    bool deleteBackward();
    bool pressReturn();

    // --- Web and map views, x, y the centre.
    WebView* newWebView(double x, double y, double width, double height);
    MapView* newMapView(double x, double y, double width, double height);

    // --- Leaving the app. Each records and answers at once.
    // Record {"call": "mail", "to", "subject", "body", "isBodyHtml", "attachments", "url"} and
    // {"call": "sms", "to", "body", "url"}, url being the encoded address the composer is
    // opened with (see Composers.h); nothing is ever handed to a shell. The composer's
    // onComplete gets the answer set below at the next turn of the loop. While the
    // composers are unavailable nothing is recorded or answered and the call returns false.
    bool showMailPopup(const MailOptions& options);
    bool showSmsPopup(const SmsOptions& options);
    // How the user leaves the composers from now on (Sent unless a test or flow says otherwise).
    void setComposerAnswer(ComposerResult answer) { composerAnswer_ = answer; }
    ComposerResult composerAnswer() const { return composerAnswer_; }
    // A device without mail or messaging (true until a test or flow says otherwise).
    void setComposersAvailable(bool available) { composersAvailable_ = available; }
    bool composersAvailable() const { return composersAvailable_; }
    // Records {"call": "openURL", "url", "opened"}; true only for what a phone
    // opens outside the app (see UrlSchemes.h).
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;

    // --- Video. Records {"call": "video.play", "source"}; onComplete runs after
    // kVideoDurationMs. A new video replaces one still playing, whose onComplete never runs.
    void playVideo(const std::string& source, std::function<void()> onComplete = {});
    bool isPlayingVideo() const { return static_cast<bool>(videoTimer_); }

    // The texts the stand-ins show now (alert titles, messages and buttons, field
    // texts or placeholders, web addresses), bottom to top, for a driver's expect.
    std::vector<std::string> visibleTexts() const;

    // Where the views and, above them, the alerts are drawn.
    Group& viewsLayer() { return *viewsLayer_; }
    Group& alertLayer() { return *alertLayer_; }

private:
    template <class View>
    View* place(std::unique_ptr<View> view, double x, double y);

    void answerComposer(const std::function<void(ComposerResult)>& onComplete);

    std::shared_ptr<NativeContext> context_;
    Group* viewsLayer_;
    Group* alertLayer_;
    std::unique_ptr<AlertStack> alerts_;
    Handle resizeListener_;
    Handle videoTimer_;
    ComposerResult composerAnswer_ = ComposerResult::Sent;
    bool composersAvailable_ = true;
};

}  // namespace platform
