#pragma once
// The stand-in of the in-app web view: it keeps the address and the history the
// app asked for, draws a panel with the address, records each load, and reports
// "loaded" a moment (of virtual time) after each request.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/native/NativeView.h"

namespace platform {

class Rect;
class Text;

// type "loaded" once a page is in; errorCode is set when it cannot be shown.
struct WebUrlEvent {
    std::string type;
    std::string url;
    int errorCode = 0;
    std::string errorMessage;
};

class WebView : public NativeView {
public:
    static constexpr double kLoadTimeMs = 200;
    static constexpr double kAddressBarHeight = 24;
    static constexpr int kUnsupportedUrlError = -1;

    WebView(const std::shared_ptr<NativeContext>& context, double width, double height);

    // Records {"call": "webView.load", "url"}. The new page ends the forward history.
    void request(const std::string& url);
    // Records {"call": "webView.stop"}; a page still loading never reports "loaded".
    void stop();
    // Record {"call": "webView.back" | "webView.forward", "url"} when there is a page to go to.
    bool back();
    bool forward();
    bool canGoBack() const { return !backStack_.empty(); }
    bool canGoForward() const { return !forwardStack_.empty(); }
    bool isLoading() const { return static_cast<bool>(loadTimer_); }
    const std::string& url() const { return url_; }

    std::function<void(const WebUrlEvent&)> onUrlEvent;

protected:
    void layout() override;

private:
    void show(const std::string& url);

    std::string url_;
    std::vector<std::string> backStack_;
    std::vector<std::string> forwardStack_;
    Handle loadTimer_;
    Rect* page_ = nullptr;
    Rect* addressBar_ = nullptr;
    Text* address_ = nullptr;
};

}  // namespace platform
