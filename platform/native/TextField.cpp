/*
 * Draws a text field from its stored state and reports the user's input. The setters used by the
 * app store a value and redraw without an event, while edit and sendInput, the keyboard's way in,
 * also queue one for onUserInput. The text object is rebuilt on each redraw, but the background is
 * made once and resized. Events pass through the context's loop, so a listener runs after the
 * keyboard call has returned, when the field or the whole context may be gone.
 */
#include "platform/native/TextField.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/native/NativeContext.h"
#include "platform/native/NativeStyle.h"
#include "platform/native/Utf8.h"

namespace platform {

namespace style = native_style;

namespace {

// Serves both lookups below, so a new key needs one entry here and the array size raised.
constexpr std::array<std::pair<ReturnKey, const char*>, 6> kReturnKeyNames{{
    {ReturnKey::Default, "default"},
    {ReturnKey::Done, "done"},
    {ReturnKey::Next, "next"},
    {ReturnKey::Search, "search"},
    {ReturnKey::Go, "go"},
    {ReturnKey::Send, "send"},
}};

}  // namespace

const char* returnKeyName(ReturnKey key) {
    for (auto& [k, name] : kReturnKeyNames) {
        if (k == key) return name;
    }
    return "default";
}

std::optional<ReturnKey> returnKeyByName(std::string_view name) {
    for (auto& [k, n] : kReturnKeyNames) {
        if (name == n) return k;
    }
    return std::nullopt;
}

TextField::TextField(const std::shared_ptr<NativeContext>& context, double width, double height, bool multiline)
    : NativeView(context, width, height), multiline_(multiline) {
    name = multiline ? "nativeTextBox" : "nativeTextField";
    Display& display = context->display;
    background_ = display.newRect(&content(), 0, 0, width, height);
    // Anchored at its corner, the background grows right and down from the content's origin when
    // layout() resizes it.
    background_->anchorX = background_->anchorY = 0;
    background_->setFillColor(style::kFieldBackground);
    background_->setStrokeColor(style::kBorder);
    background_->strokeWidth = style::kBorderWidth;
    // The field takes every touch on it, like the native view it stands for.
    background_->isHitTestable = true;
    background_->touch.connect([](TouchEvent&) { return true; }).detach();
    background_->tap.connect([this](TapEvent&) {
        // A tap on a read-only field leaves the focus as it is, but is still consumed.
        if (auto ctx = this->context(); ctx && editable_) ctx->keyboard.setFocus(this);
        return true;
    }).detach();
    // Comes last because layout() uses background_ and creates the label.
    relayout();
}

void TextField::layout() {
    double w = width(), h = height();
    background_->setWidth(w);
    background_->setHeight(h);
    redrawText();
}

void TextField::redrawText() {
    auto ctx = context();
    // With the context gone there is no display to draw with; the setters still store their
    // values, but the drawing stays as it was.
    if (!ctx) return;
    double w = width(), h = height();
    double pad = style::kTextPadding;
    TextOptions opts;
    opts.text = shownText();
    opts.font = style::kFont;
    opts.fontSize = fontSize_;
    // The wrapping width never goes negative: a box 10 wide with padding 6 on both sides would
    // give -2, so 0 is used.
    if (multiline_) opts.width = std::max(0.0, w - 2 * pad);
    // A new Text, since wrapping width and font size are fixed at creation.
    if (label_) label_->removeSelf();
    label_ = ctx->display.newText(&content(), opts);
    label_->name = "nativeFieldText";
    label_->anchorX = 0;
    label_->x = pad;
    if (multiline_) {
        label_->anchorY = 0;
        label_->y = pad;
    } else {
        label_->anchorY = 0.5;
        label_->y = h / 2;
    }
    label_->setFillColor(showsPlaceholder() ? style::kPlaceholder : style::kText);
    // Without its background the field still takes touches, like the native one.
    background_->alpha = hasBackground_ ? 1 : 0;
}

// The placeholder wins over secure entry, so an empty password field shows readable text. Bullets
// count code points, not bytes: "né" takes three bytes but shows two bullets.
std::string TextField::shownText() const {
    if (text_.empty()) return placeholder_;
    if (!secure_) return text_;
    std::string bullets;
    for (size_t i = utf8Length(text_); i > 0; --i) bullets += kBullet;
    return bullets;
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    redrawText();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    redrawText();
}

void TextField::setSecure(bool secure) {
    secure_ = secure;
    redrawText();
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    redrawText();
}

void TextField::setHasBackground(bool has) {
    hasBackground_ = has;
    redrawText();
}

void TextField::edit(std::string newText, const std::string& phase, const std::string& newCharacters) {
    // Built before text_ is overwritten, because it copies the old text. Typing "c" after "ab"
    // gives text "abc", newCharacters "c" and oldText "ab".
    UserInputEvent ev{phase, newText, newCharacters, text_, this};
    text_ = std::move(newText);
    redrawText();
    queue(std::move(ev));
}

// Nothing changes here, so text and oldText are both the current text.
void TextField::sendInput(const std::string& phase) { queue(UserInputEvent{phase, text_, "", text_, this}); }

void TextField::queue(UserInputEvent ev) {
    auto ctx = context();
    if (!ctx) return;
    // The context may outlive the field, so the field is looked up again on delivery through a
    // weak reference. onUserInput is read then too, so the listener set at that moment gets the
    // event, not the one set when it was queued.
    WeakRef<TextField> self(this);
    ctx->post([self, ev = std::move(ev)] {
        TextField* field = self.get();
        if (!field || !field->onUserInput) return;
        // A copy: the listener may replace itself or remove the field.
        auto listener = field->onUserInput;
        listener(ev);
    });
}

}  // namespace platform
