/*
 * Imitates a web view by drawing an address bar and reporting load results without fetching
 * anything. Requests and followed links go through go(), which updates the history, while back()
 * and forward() move addresses between the two stacks themselves; all of them end in show(). That
 * method draws the address, decides the outcome at once and reports it when a timer fires. Link
 * events are the exception: they reach the listener synchronously, so that it can refuse the link
 * by calling stop().
 */
#include "platform/native/WebView.h"

#include <cctype>

#include "platform/native/NativeContext.h"
#include "platform/native/NativeStyle.h"
#include "platform/native/UrlSchemes.h"

namespace platform {

namespace style = native_style;

namespace {

constexpr double kAddressFontSize = 11;

// The host of an http or https address, in lower case ("" when there is none).
std::string hostOf(const std::string& url) {
    // The path is cut off before the '@' is sought, so an '@' in the path is not taken for the end
    // of a user name. The port goes next: "u@Ab:80/x" after the "://" becomes "u@Ab:80", "Ab:80",
    // "Ab" and finally "ab".
    const size_t start = url.find("://");
    if (start == std::string::npos) return "";
    std::string host = url.substr(start + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    host = host.substr(0, host.find(':'));
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace

WebView::WebView(const std::shared_ptr<NativeContext>& context, double width, double height)
    : NativeView(context, width, height) {
    name = "nativeWebView";
    Display& display = context->display;
    page_ = display.newRect(&content(), 0, 0, width, height);
    page_->anchorX = page_->anchorY = 0;
    page_->setFillColor(style::kFieldBackground);
    // Touches and taps on the page are consumed, so they do not pass on to what lies beneath.
    page_->touch.connect([](TouchEvent&) { return true; }).detach();
    page_->tap.connect([](TapEvent&) { return true; }).detach();
    addressBar_ = display.newRect(&content(), 0, 0, width, kAddressBarHeight);
    addressBar_->anchorX = addressBar_->anchorY = 0;
    addressBar_->setFillColor(style::kPanel);
    addressBar_->setStrokeColor(style::kBorder);
    addressBar_->strokeWidth = style::kBorderWidth;
    relayout();
}

void WebView::layout() {
    auto ctx = context();
    if (!ctx) return;
    double w = width(), h = height();
    page_->setWidth(w);
    page_->setHeight(h);
    addressBar_->setWidth(w);
    // The address is a new Text at each layout, so the old one is removed first or the two would
    // overlap.
    if (address_) address_->removeSelf();
    TextOptions opts;
    opts.text = url_;
    opts.font = style::kFont;
    opts.fontSize = kAddressFontSize;
    address_ = ctx->display.newText(&content(), opts);
    address_->name = "nativeWebAddress";
    address_->anchorX = 0;
    address_->x = style::kTextPadding;
    address_->y = kAddressBarHeight / 2;
    address_->setFillColor(style::kText);
}

// Leaves the history alone; callers must have updated the stacks before, while url_ still held the
// page being left.
void WebView::show(const std::string& url) {
    url_ = url;
    relayout();
    WebUrlEvent done;
    done.type = "loaded";
    done.url = url;
    // Tested first, so the host is only taken from http and https addresses. A failure is told by
    // the error code together with an empty type.
    if (!isWebUrl(url)) {
        done.type.clear();
        done.errorCode = kUnsupportedUrlError;
        done.errorMessage = "unsupported URL";
    } else if (hostOf(url).ends_with(kUnreachableHostSuffix)) {
        done.type.clear();
        done.errorCode = kHostNotFoundError;
        done.errorMessage = "host not found";
    }
    auto ctx = context();
    if (!ctx) return;
    // A load started while another is pending takes over the handle, so the earlier one reports
    // nothing.
    loadTimer_ = ctx->loop.setTimeout(kLoadTimeMs, [this, done] {
        // Let go before the listener runs, so that a request made from inside it can store a new
        // timer.
        loadTimer_.detach();
        if (!onUrlEvent) return;
        // The copy keeps the running function alive if the listener replaces onUrlEvent or removes
        // the view; no member is touched after the call.
        auto listener = onUrlEvent;
        listener(done);
    });
}

void WebView::request(const std::string& url) {
    if (auto ctx = context()) ctx->recorder.record("webView.load", {{"url", url}});
    go(url);
}

void WebView::go(const std::string& url) {
    // Before the first page url_ is empty and is not stored, so back() cannot lead to a blank
    // address. Going from B to C with A in the back stack leaves A, B there and empties the
    // forward stack.
    if (!url_.empty()) backStack_.push_back(url_);
    forwardStack_.clear();
    show(url);
}

void WebView::stop() {
    if (auto ctx = context()) ctx->recorder.record("webView.stop");
    loadTimer_.cancel();
    // Inside a link listener, stop() also turns down the link being reported; at other times it
    // only cancels the pending load.
    if (reportingLink_) linkRefused_ = true;
}

void WebView::followLink(const std::string& url) {
    if (auto ctx = context()) ctx->recorder.record("webView.link", {{"url", url}});
    if (onUrlEvent) {
        WeakRef<WebView> self(this);
        auto listener = onUrlEvent;
        reportingLink_ = true;
        // Cleared before each report, so an earlier refusal does not block this link.
        linkRefused_ = false;
        listener(WebUrlEvent{"link", url, 0, ""});
        // The listener may have removed the view.
        if (!self) return;
        reportingLink_ = false;
        if (linkRefused_) return;
    }
    go(url);
}

bool WebView::back() {
    if (backStack_.empty()) return false;
    // With A, B behind and C showing, this leaves A behind, puts C ahead and shows B. Calling
    // show() instead of go() keeps the forward stack.
    forwardStack_.push_back(url_);
    std::string target = backStack_.back();
    backStack_.pop_back();
    if (auto ctx = context()) ctx->recorder.record("webView.back", {{"url", target}});
    show(target);
    return true;
}

bool WebView::forward() {
    if (forwardStack_.empty()) return false;
    backStack_.push_back(url_);
    // Copied before the pop, which destroys the stored string.
    std::string target = forwardStack_.back();
    forwardStack_.pop_back();
    if (auto ctx = context()) ctx->recorder.record("webView.forward", {{"url", target}});
    show(target);
    return true;
}

}  // namespace platform
