/*
 * Puts the native controls behind one object that owns the shared context and two layers in the
 * stage's native layer, the alerts' above the views'. Factory calls build a view around the
 * context, and the views layer takes ownership, so callers get plain pointers. Alert and keyboard
 * calls pass straight on to the alert stack and to the keyboard in the context. Requests that
 * would leave the app are only written to the recorder, and the answers of the composers and of
 * video come later through the loop. Construction runs context, layers, alert stack, resize
 * listener, because each step uses the ones before it.
 */
#include "platform/native/NativeUI.h"

#include "platform/core/Guard.h"

#include "platform/native/NativeContext.h"
#include "platform/native/UrlSchemes.h"

namespace platform {

namespace {

// Walks the tree depth first in child order, so texts come out from bottom to top. A hidden or
// fully transparent group hides its whole subtree, but g itself is not tested. What is read is the
// drawn Text, so a secure field holding "abc" yields three bullets, and a web view without an
// address yields nothing.
void collectTexts(const Group& g, std::vector<std::string>& out) {
    for (auto& child : g.children()) {
        if (!child->isVisible || child->alpha <= 0) continue;
        if (child->kind() == ObjectKind::Text) {
            const auto& text = static_cast<const Text&>(*child).text();
            if (!text.empty()) out.push_back(text);
        } else if (child->kind() == ObjectKind::Group || child->kind() == ObjectKind::Container) {
            collectTexts(static_cast<const Group&>(*child), out);
        }
    }
}

}  // namespace

NativeUI::NativeUI(Display& display, EventLoop& loop, Recorder& recorder)
    : context_(std::make_shared<NativeContext>(display, loop, recorder)) {
    Group& native = display.stage().nativeLayer();
    viewsLayer_ = display.newGroup(&native);
    viewsLayer_->name = "nativeViews";
    alertLayer_ = display.newGroup(&native);
    alertLayer_->name = "nativeAlerts";
    alerts_ = std::make_unique<AlertStack>(*context_, *alertLayer_);
    // The lambda captures this, so the handle is kept in a member and cancelled in the destructor
    // before alerts_ goes.
    resizeListener_ = loop.runtime().resize.connect([this] { alerts_->relayout(); });
}

NativeUI::~NativeUI() {
    // Both of these callbacks use this object, so they are cancelled before anything they reach is
    // torn down.
    resizeListener_.cancel();
    videoTimer_.cancel();
    // The views go with their layers; none can call back into a NativeUI that is gone.
    viewsLayer_->removeSelf();
    alertLayer_->removeSelf();
    alerts_.reset();
}

int NativeUI::showAlert(std::string title, std::string message, std::vector<std::string> buttons) {
    return alerts_->show(std::move(title), std::move(message), std::move(buttons), {});
}

Handle NativeUI::showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                           std::function<void(int)> listener) {
    // Splits the listener in two: the callback goes to the alert stack, the handle to the caller.
    // The id from show is dropped here, so this overload gives its caller only the handle.
    auto guarded = guard(std::move(listener));
    alerts_->show(std::move(title), std::move(message), std::move(buttons), std::move(guarded.callback));
    // The explicit move is needed because a member of a local is not moved implicitly on return.
    return std::move(guarded.handle);
}

bool NativeUI::cancelAlert(int id) { return alerts_->cancel(id); }
std::optional<AlertInfo> NativeUI::currentAlert() const { return alerts_->top(); }
std::vector<AlertInfo> NativeUI::alerts() const { return alerts_->all(); }
bool NativeUI::pressAlertButton(int index) { return alerts_->press(index); }

template <class View>
View* NativeUI::place(std::unique_ptr<View> view, double x, double y) {
    // The position is set before ownership passes to the layer. The returned pointer does not own
    // the view and is valid only until the view is removed.
    view->x = x;
    view->y = y;
    return viewsLayer_->insert(std::move(view));
}

TextField* NativeUI::newTextField(double x, double y, double width, double height) {
    return place(std::make_unique<TextField>(context_, width, height, false), x, y);
}

TextBox* NativeUI::newTextBox(double x, double y, double width, double height) {
    return place(std::make_unique<TextField>(context_, width, height, true), x, y);
}

void NativeUI::setKeyboardFocus(TextField* field) {
    if (field && !field->isEditable()) field = nullptr;
    context_->keyboard.setFocus(field);
}

TextField* NativeUI::focusedField() const { return context_->keyboard.focused(); }
bool NativeUI::typeText(const std::string& utf8) { return context_->keyboard.type(utf8); }
bool NativeUI::deleteBackward() { return context_->keyboard.deleteBackward(); }
bool NativeUI::pressReturn() { return context_->keyboard.pressReturn(); }

WebView* NativeUI::newWebView(double x, double y, double width, double height) {
    return place(std::make_unique<WebView>(context_, width, height), x, y);
}

MapView* NativeUI::newMapView(double x, double y, double width, double height) {
    return place(std::make_unique<MapView>(context_, width, height), x, y);
}

bool NativeUI::showMailPopup(const MailOptions& options) {
    if (!composersAvailable_) return false;
    context_->recorder.record("mail", {{"to", options.to},
                                       {"subject", options.subject},
                                       {"body", options.body},
                                       {"isBodyHtml", options.isBodyHtml},
                                       {"attachments", options.attachments},
                                       {"url", mailtoAddress(options)}});
    answerComposer(options.onComplete);
    return true;
}

bool NativeUI::showSmsPopup(const SmsOptions& options) {
    if (!composersAvailable_) return false;
    context_->recorder.record("sms", {{"to", options.to}, {"body", options.body}, {"url", smsAddress(options)}});
    answerComposer(options.onComplete);
    return true;
}

void NativeUI::answerComposer(const std::function<void(ComposerResult)>& onComplete) {
    // Calling an empty std::function would throw, so nothing is queued without a callback.
    if (!onComplete) return;
    // The answer is copied now, so a setComposerAnswer made before the next turn does not change
    // an answer already on its way. Posting through the context also drops it if this NativeUI is
    // destroyed first.
    context_->post([onComplete, answer = composerAnswer_] { onComplete(answer); });
}

bool NativeUI::canOpenURL(const std::string& url) const { return isOpenableOutside(url); }

bool NativeUI::openURL(const std::string& url) {
    // Refused addresses are recorded too, with opened false: "tel:5" gives true, while "ftp:x"
    // gives false because its scheme is not on the list.
    bool opened = isOpenableOutside(url);
    context_->recorder.record("openURL", {{"url", url}, {"opened", opened}});
    return opened;
}

void NativeUI::playVideo(const std::string& source, std::function<void()> onComplete) {
    context_->recorder.record("video.play", {{"source", source}});
    videoTimer_ = context_->loop.setTimeout(kVideoDurationMs, [this, onComplete = std::move(onComplete)] {
        // The handle is let go before the callback runs, so isPlayingVideo() is already false
        // inside onComplete, and a playVideo made from there stores its new timer without
        // disturbing the one now firing.
        videoTimer_.detach();
        if (onComplete) onComplete();
    });
}

std::vector<std::string> NativeUI::visibleTexts() const {
    std::vector<std::string> out;
    collectTexts(*viewsLayer_, out);
    collectTexts(*alertLayer_, out);
    return out;
}

}  // namespace platform
