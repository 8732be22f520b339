#pragma once
// The stand-in of the in-app web view: it keeps the address and the history the
// app asked for, draws a panel with the address, records each load, and reports
// "loaded" a moment (of virtual time) after each request. A page it cannot show
// (a scheme other than http and https, a host under ".invalid") reports no type
// and an error code instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/native/NativeView.h"

namespace platform {

class Rect;
class Text;

// type "loaded" once a page is in, "link" when the person follows a link (before
// the view goes there); "" with errorCode set when a page cannot be shown.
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
    static constexpr int kHostNotFoundError = -2;
    // Hosts that never answer (a reserved top-level name).
    static constexpr const char* kUnreachableHostSuffix = ".invalid";

    WebView(const std::shared_ptr<NativeContext>& context, double width, double height);

    // Records {"call": "webView.load", "url"}. The new page ends the forward history.
    void request(const std::string& url);
    // Records {"call": "webView.stop"}; a page still loading never reports "loaded", and a
    // link being reported is not followed.
    void stop();
    // The person follows a link of the page: records {"call": "webView.link", "url"},
    // reports {"link", url}, then goes there as request() does, unless the listener
    // stopped the view during the report (as a phone's web view lets the app refuse
    // a navigation).
    void followLink(const std::string& url);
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
    // A new page: the one shown goes on the back history, the forward history ends.
    void go(const std::string& url);
    void show(const std::string& url);

    std::string url_;
    std::vector<std::string> backStack_;
    std::vector<std::string> forwardStack_;
    Handle loadTimer_;
    bool reportingLink_ = false, linkRefused_ = false;
    Rect* page_ = nullptr;
    Rect* addressBar_ = nullptr;
    Text* address_ = nullptr;
};

}  // namespace platform
