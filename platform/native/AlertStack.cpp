/*
 * Shows alerts as drawings in one shared layer and carries the chosen button back to the caller.
 * show() appends to alerts_ and draws; the back of that vector is the top alert. A tap on a button
 * and a call of press() both end in pressOn(), which closes the drawing, erases the entry and
 * posts the listener. cancel() takes the same way out but drops the listener.
 */
#include "platform/native/AlertStack.h"

#include <algorithm>

#include "platform/native/NativeContext.h"
#include "platform/native/NativeStyle.h"

namespace platform {

namespace style = native_style;

namespace {

// Touches and taps stop at a panel that is part of an alert.
void swallowTouches(DisplayObject& obj) {
    obj.touch.connect([](TouchEvent&) { return true; }).detach();
    obj.tap.connect([](TapEvent&) { return true; }).detach();
}

Text* centredText(Display& display, Group* parent, const std::string& text, const char* font, double size,
                  double width, Color color) {
    TextOptions opts;
    opts.text = text;
    opts.font = font;
    opts.fontSize = size;
    opts.width = width;
    opts.align = TextAlign::Center;
    Text* t = display.newText(parent, opts);
    t->setFillColor(color);
    return t;
}

}  // namespace

int AlertStack::show(std::string title, std::string message, std::vector<std::string> buttons, Listener listener) {
    int id = nextId_++;
    // Recorded before the strings are moved into the Alert below.
    context_.recorder.record("alert", {{"id", id}, {"title", title}, {"message", message}, {"buttons", buttons}});
    alerts_.push_back(Alert{AlertInfo{id, std::move(title), std::move(message), std::move(buttons)},
                            std::move(listener), nullptr});
    // Alerts stand above every other native view, also those made after them.
    if (Group* parent = layer_.parent()) parent->toFront(&layer_);
    draw(alerts_.back());
    return id;
}

// Builds the whole drawing anew from alert.info and stores it in alert.drawing; an earlier drawing
// has to be removed by the caller, as relayout() does. The text is made first and the box sized
// from it. On a 320 x 480 screen with a title 20 high, no message and two buttons, boxW is 280,
// boxH is 16 + 20 + 16 + 44 = 96 and top is 240 - 48 = 192.
void AlertStack::draw(Alert& alert) {
    Display& display = context_.display;
    const double screenW = display.contentWidth(), screenH = display.contentHeight();
    Group* g = display.newGroup(&layer_);
    g->name = "nativeAlert";
    alert.drawing = g;

    Rect* dim = display.newRect(g, 0, 0, screenW, screenH);
    dim->anchorX = dim->anchorY = 0;
    dim->setFillColor(style::kDim);
    swallowTouches(*dim);

    // Clamped at zero for tiny screens: a width of 30 would otherwise give 30 - 40 = -10.
    const double boxW = std::max(0.0, std::min(kMaxBoxWidth, screenW - 2 * kScreenMargin));
    const double innerW = std::max(0.0, boxW - 2 * kPadding);
    // The height starts at 0 because it depends on how the texts wrap within innerW; setHeight()
    // below fills it in.
    RoundedRect* box = display.newRoundedRect(g, screenW / 2, screenH / 2, boxW, 0, kCornerRadius);
    box->setFillColor(style::kFieldBackground);
    swallowTouches(*box);

    const AlertInfo& info = alert.info;
    Text* title = centredText(display, g, info.title, style::kBoldFont, kTitleFontSize, innerW, style::kText);
    Text* message = info.message.empty()
                        ? nullptr
                        : centredText(display, g, info.message, style::kFont, kMessageFontSize, innerW, style::kText);

    const size_t count = info.buttons.size();
    // No buttons take no row, one or two share a row, and three take three rows.
    const size_t rows = count <= kButtonsPerRow ? (count > 0 ? 1 : 0) : count;
    // At least 1 even without buttons, since boxW is divided by it.
    const size_t perRow = count <= kButtonsPerRow ? std::max<size_t>(count, 1) : 1;
    double textH = title->height() + (message ? kGap + message->height() : 0);
    double boxH = kPadding + textH + kPadding + static_cast<double>(rows) * kButtonHeight;
    box->setHeight(boxH);

    const double top = screenH / 2 - boxH / 2, left = screenW / 2 - boxW / 2;
    title->anchorY = 0;
    title->x = screenW / 2;
    title->y = top + kPadding;
    if (message) {
        message->anchorY = 0;
        message->x = screenW / 2;
        message->y = title->y + title->height() + kGap;
    }

    // The button rows fill the bottom of the box. In the example above they start at 192 + 96 - 44
    // = 244, and the two buttons, 140 wide, are centred at x 90 and 230.
    const double buttonsTop = top + boxH - static_cast<double>(rows) * kButtonHeight;
    const double buttonW = boxW / static_cast<double>(perRow);
    // The tap handler keeps the id, not a reference to the alert: alerts_ may move its elements
    // when it grows or shrinks.
    const int id = info.id;
    for (size_t i = 0; i < count; ++i) {
        size_t row = count <= kButtonsPerRow ? 0 : i;
        size_t col = count <= kButtonsPerRow ? i : 0;
        double cx = left + (static_cast<double>(col) + 0.5) * buttonW;
        double cy = buttonsTop + (static_cast<double>(row) + 0.5) * kButtonHeight;
        Rect* button = display.newRect(g, cx, cy, buttonW, kButtonHeight);
        button->name = "nativeAlertButton";
        button->setFillColor(style::kFieldBackground);
        button->setStrokeColor(style::kBorder);
        button->strokeWidth = style::kBorderWidth;
        button->touch.connect([](TouchEvent&) { return true; }).detach();
        const int index = static_cast<int>(i) + 1;
        button->tap.connect([this, id, index](TapEvent&) {
            pressOn(id, index);
            return true;
        }).detach();
        Text* label = centredText(display, g, info.buttons[i], style::kFont, kButtonFontSize,
                                  std::max(0.0, buttonW - kGap), style::kAccent);
        label->x = cx;
        label->y = cy;
    }
}

// Only takes the drawing away; the entry stays in alerts_, so the caller's iterator is still valid
// for the erase that follows.
void AlertStack::close(Alert& alert) {
    // The drawing may be in the middle of delivering the tap that closed it: hide
    // it now and let it go at the next turn of the loop.
    if (Group* g = alert.drawing) {
        g->isVisible = false;
        // A weak reference, as the group may already be gone when the posted call runs.
        context_.post([ref = WeakRef<Group>(g)] {
            if (Group* dead = ref.get()) dead->removeSelf();
        });
    }
    alert.drawing = nullptr;
}

// Finds the alert by id, so a tap that arrives after the alert has closed returns false and does
// nothing. An index outside 1 to the number of buttons is refused too, and the alert stays up.
bool AlertStack::pressOn(int id, int index) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [id](auto& a) { return a.info.id == id; });
    if (it == alerts_.end() || index < 1 || index > static_cast<int>(it->info.buttons.size())) return false;
    context_.recorder.record("alert.press",
                             {{"id", id}, {"index", index}, {"button", it->info.buttons[index - 1]}});
    // Taken out before erase() destroys the entry. The posted call holds the listener itself and
    // not this stack, and by the time it runs the alert is off alerts_, so the listener can show
    // another one.
    Listener listener = std::move(it->listener);
    close(*it);
    alerts_.erase(it);
    if (listener) context_.post([listener = std::move(listener), index] { listener(index); });
    return true;
}

bool AlertStack::press(int index) { return !alerts_.empty() && pressOn(alerts_.back().info.id, index); }

// Works at any depth of the stack, not just on the top alert.
bool AlertStack::cancel(int id) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [id](auto& a) { return a.info.id == id; });
    if (it == alerts_.end()) return false;
    context_.recorder.record("alert.cancel", {{"id", id}});
    close(*it);
    alerts_.erase(it);
    return true;
}

std::optional<AlertInfo> AlertStack::top() const {
    if (alerts_.empty()) return std::nullopt;
    return alerts_.back().info;
}

std::vector<AlertInfo> AlertStack::all() const {
    std::vector<AlertInfo> out;
    for (auto& a : alerts_) out.push_back(a.info);
    return out;
}

void AlertStack::relayout() {
    // Goes from bottom to top, so the newest alert is drawn last and ends up above the others
    // again.
    for (auto& a : alerts_) {
        if (a.drawing) a.drawing->removeSelf();
        draw(a);
    }
}

}  // namespace platform
