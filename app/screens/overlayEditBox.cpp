/*
 * Shows a small modal text prompt and gives the typed text to the screen that opened it. The
 * creation params are read first, because the build takes its starting text and labels from them.
 * The build then makes a veil, a panel, a native text field and two buttons. The native field is
 * not part of the display group, so it is placed in content coordinates and removed by hand at
 * release. It gets the keyboard once the overlay is shown and loses it on hide, on release and
 * when its input ends.
 */
#include "app/screens/overlayEditBox.h"

#include "app/Guide.h"
#include "app/screens/tripButtons.h"
#include "app/screens/tripParents.h"

namespace valdoria {

using nlohmann::json;

OverlayEditBox::OverlayEditBox(Guide& guide) : Screen(guide, Screen::overlayTraits("", true)) {}

void OverlayEditBox::onCreateData(const json& createParams) {
    editHint = textParam(createParams, "editHint");
    defaultName = textParam(createParams, "defaultName");
    actionName = textParam(createParams, "actionName");
}

void OverlayEditBox::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    BlockingPanelParams veil;
    veil.group = &group;
    veil.alpha = kVeilAlpha;
    veil.speed = 0;
    veil_ = guide().slidePanelLib->showBlockingPanel(veil);

    const double w = ui.bestWidthButton, left = (display.contentWidth() - w) / 2, top = ui.viewY + 2;
    // The field starts 5 below the panel's top and the buttons follow directly under its 36, so
    // the height of 36 + hButton + 10 leaves 5 below the buttons.
    platform::Rect* panel = display.newRect(&group, left, top, w, kFieldHeight + ui.hButton + kPanelExtra);
    panel->anchorX = panel->anchorY = 0;
    panel->setFillColor(ui.bkTextEditField);
    panel->name = "editBox.panel";

    const double fieldW = w - 2 * kFieldInset;
    // The position is the field's centre: with w = 300 the field is 280 wide and its x is left +
    // 10 + 140, the middle of the panel.
    field_ = guide().sys().native().newTextField(left + kFieldInset + fieldW / 2, top + kFieldTop + kFieldHeight / 2,
                                                 fieldW, kFieldHeight);
    field_->setHasBackground(false);
    field_->setFontSize(ui.fontNormalSize);
    field_->setText(defaultName);
    if (!editHint.empty()) field_->setPlaceholder(text(editHint));
    field_->onUserInput = [this](const platform::UserInputEvent& ev) {
        if (ev.phase == "ended") removeKeyboard();
    };

    auto button = [&](double x, const std::string& label, const char* name, std::function<void()> action) {
        TripTextButton b;
        b.group = &group;
        b.x = x;
        b.y = top + kFieldTop + kFieldHeight;
        b.w = w / 2;
        b.h = ui.hButton;
        b.label = label;
        b.name = name;
        b.action = std::move(action);
        makeTripTextButton(guide(), b);
    };
    button(left, text("app.cancel"), "editBox.cancel", [this] { backStep(); });
    button(left + w / 2, text(actionName), "editBox.action", [this] { onAction(); });
}

void OverlayEditBox::onAction() {
    // Copied before the close, because the release removes the field and clears the pointer.
    const std::string typed = field_ ? field_->text() : std::string();
    auto* parent = dynamic_cast<EditBoxParent*>(myParent);
    // Closed first: the parent may open another screen, which must find no overlay above
    // it. The hide may remove this overlay at once: nothing of it is used afterwards.
    backStep();
    if (parent) parent->updateFromOverlayEditBox(typed);
}

void OverlayEditBox::didShow() {
    if (field_) guide().sys().native().setKeyboardFocus(field_);
}

void OverlayEditBox::willHide() { removeKeyboard(); }

void OverlayEditBox::removeKeyboard() {
    auto& native = guide().sys().native();
    // Focus is dropped only if this field holds it, so a field that has taken the keyboard since
    // then keeps it.
    if (field_ && native.focusedField() == field_) native.setKeyboardFocus(nullptr);
}

void OverlayEditBox::onReleaseUI() {
    removeKeyboard();
    if (field_) field_->removeSelf();
    // Cleared so that a late focus call or a second release finds nothing to act on.
    field_ = nullptr;
    if (veil_) veil_->clear();
    veil_.reset();
    Screen::onReleaseUI();
}

}  // namespace valdoria
