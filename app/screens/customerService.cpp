/*
 * Runs a two-field support form on native text fields and hands what was typed to the mail
 * composer. Building creates the fields and then the submit button; field events afterwards switch
 * that button and move the keyboard focus. A submit opens the composer, and its completion comes
 * back to the screen to either thank and leave or show an alert. The fields' text is copied into
 * the kept strings when they are removed, and the next build puts it back. A flag blocks a second
 * submit while the composer is open.
 */
#include "app/screens/customerService.h"

#include <cmath>
#include <memory>

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/libs/UiButton.h"
#include "platform/core/Console.h"

namespace valdoria {

namespace {
ScreenTraits supportTraits() {
    // The cross-fade stays even with quick transitions.
    return Screen::removedAtEveryHide("crossFade", CustomerService::kBackMs, false);
}
}  // namespace

CustomerService::CustomerService(Guide& guide) : Screen(guide, supportTraits()) {}

// The reply address is optional: without one the body is the bare message, with one a blank line,
// the label and the address follow it.
platform::MailOptions CustomerService::supportMail(const std::string& email, const std::string& message) const {
    platform::MailOptions mail;
    mail.to = {guide().config.supportAddress};
    mail.subject = text("menu.customerSupport");
    mail.body = message;
    if (!email.empty()) mail.body += "\n\n" + text("support.replyTo") + " " + email;
    return mail;
}

void CustomerService::buildUI(platform::Group& group) {
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("menu.customerSupport"), true, "closeScreen");
    onBuildScreen1(group);
}

void CustomerService::onBuildScreen1(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    platform::Group* page = guide().sys().display().newGroup(&group);
    page->name = "customerService.groupScreen1";
    // The fields come first because the button is placed from the y they end at.
    const double below = onBuildNativeObjects(*page, ui.viewY);
    UiButtonParams b = pageSubmitButtonParams(guide(), *page, below, text("app.submit"));
    b.callBack = [this](UiButton&) { submit(); };
    submitButton = guide().uiWidget->createButton(std::move(b));
    submitButton->name = "customerService.submit";
    // A rebuild may have restored a message, so the button's first state is taken from the field
    // and not assumed to be disabled.
    onSetSubmitButton();
}

// The native fields are made without a background; the coloured strips drawn under them stand in
// for it. Strips are placed by their top left corner, fields by their centre, hence the half
// heights below.
double CustomerService::onBuildNativeObjects(platform::Group& group, double top) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    platform::NativeUI& native = guide().sys().native();
    const double width = ui.screenW - 2 * ui.xMargin;
    const double inset = kFieldInset * ui.sizeRatio;
    auto strip = [&](double y, double h) {
        platform::Rect* r = display.newRect(&group, ui.xMargin, y, width, h);
        r->anchorX = r->anchorY = 0;
        r->setFillColor(ui.bkTextEditField);
    };
    // Both fields share one listener, which tells them apart by the event's target.
    auto listen = [this, &ui](platform::TextField* field) {
        field->onUserInput = [this](const platform::UserInputEvent& event) { onTextListener(event); };
        field->setFontSize(ui.fontNormalSize);
        field->setHasBackground(false);
    };
    double y = top + ui.ySpace;
    strip(y, ui.searchFieldH);
    // The inset comes off twice, once per side: at ratio 1 a strip 30 high holds a field of 30 - 2
    // * 4 = 22.
    platform::TextField* email = native.newTextField(ui.screenW / 2, y + ui.searchFieldH / 2, width - 2 * inset,
                                                     ui.searchFieldH - 2 * inset);
    email->name = "customerService.email";
    email->setPlaceholder(text("account.emailHint"));
    email->setReturnKey(platform::ReturnKey::Next);
    // The kept text goes in before the listener is attached, so no event raised by the restore can
    // reach onTextListener.
    email->setText(keptEmail_);
    listen(email);
    email_ = email;
    y += ui.searchFieldH + ui.spaceScroll;
    const double boxH = 2 * ui.searchFieldH;
    strip(y, boxH);
    platform::TextBox* message =
        native.newTextBox(ui.screenW / 2, y + boxH / 2, width - 2 * inset, boxH - 2 * inset);
    message->name = "customerService.message";
    message->setPlaceholder(kMessagePlaceholder);
    message->setReturnKey(platform::ReturnKey::Done);
    message->setText(keptMessage_);
    listen(message);
    message_ = message;
    return y + boxH;
}

void CustomerService::onSetSubmitButton() {
    if (!submitButton) return;
    platform::TextBox* message = message_.get();
    // Only the message is required, and a message of nothing but spaces counts as one. A field
    // already gone disables the button as well.
    submitButton->disable(!message || message->text().empty());
}

void CustomerService::onTextListener(const platform::UserInputEvent& event) {
    platform::NativeUI& native = guide().sys().native();
    if (event.phase == "editing") {
        onSetSubmitButton();
    } else if (event.phase == "submitted") {
        // The return key in the address field leads on to the message; in the message field, or
        // when the message field is gone, it closes the keyboard.
        if (event.target == email_.get() && message_) {
            native.setKeyboardFocus(message_.get());
        } else {
            removeKeyboard();
        }
    } else if (event.phase == "ended") {
        // The focus that moved on to the other field stays there.
        if (native.focusedField() == event.target) removeKeyboard();
    }
}

void CustomerService::removeKeyboard() { guide().sys().native().setKeyboardFocus(nullptr); }

// Reached from the UI release, the hide and the destruction, so it may run more than once for the
// same fields. Once the references are cleared, a later call finds nothing and leaves the kept
// text as it is.
void CustomerService::removeCommentsEditField() {
    if (platform::TextField* email = email_.get()) {
        keptEmail_ = email->text();
        // The listener is detached before the removal, so that an event the removal raises does
        // not run on a form being taken apart.
        email->onUserInput = nullptr;
        email->removeSelf();
    }
    if (platform::TextBox* message = message_.get()) {
        keptMessage_ = message->text();
        message->onUserInput = nullptr;
        message->removeSelf();
    }
    email_ = {};
    message_ = {};
}

// The fields' text must be read while they still exist, so this precedes the base class's release.
// The button pointer is dropped too, since onSetSubmitButton relies on null to mean that there is
// no button.
void CustomerService::onReleaseUI() {
    removeCommentsEditField();
    submitButton = nullptr;
    Screen::onReleaseUI();
}

void CustomerService::submit() {
    platform::TextBox* message = message_.get();
    // The button's state is not relied on: a submit while a composer is open, or without a
    // message, ends here.
    if (composing_ || !message || message->text().empty()) return;
    removeKeyboard();
    const platform::TextField* email = email_.get();
    platform::MailOptions mail = supportMail(email ? email->text() : "", message->text());
    // The guarded callback takes no argument, so the composer's result reaches onMailClosed
    // through this shared value, written just before the call. It starts as Failed, so nothing but
    // a reported result can read as sent.
    auto result = std::make_shared<platform::ComposerResult>(platform::ComposerResult::Failed);
    auto closed = guarded([this, result] { onMailClosed(*result); });
    mail.onComplete = [result, closed](platform::ComposerResult r) {
        *result = r;
        closed();
    };
    // When the composer cannot be shown, the composing flag stays unset and the form intact, so
    // the user can submit again.
    if (!guide().sys().native().showMailPopup(mail)) {
        notSent("support.noMail");
        return;
    }
    composing_ = true;
}

void CustomerService::onMailClosed(platform::ComposerResult result) {
    // Cleared before the result is looked at, so that a cancelled or failed mail can be submitted
    // again.
    composing_ = false;
    if (result != platform::ComposerResult::Sent) {
        platform::consoleLog(std::string("customerService: the message was not sent: ") + platform::composerResultName(result));
        notSent("support.notSent");
        return;
    }
    // Both arguments are null: neither the address nor the message is passed on.
    guide().statistics->logCustomerSupport(nullptr, nullptr);
    UiWidget::OverMsgParams thanks;
    thanks.msg = text("app.customerSupport");
    guide().uiWidget->displayOverMsg(thanks);
    // What was sent is not kept for a later visit.
    keptEmail_.clear();
    keptMessage_.clear();
    backStep();
}

void CustomerService::notSent(const std::string& key) {
    guide().sys().native().showAlert(text("menu.customerSupport"), text(key), {text("app.ok")});
}

void CustomerService::beforeLeaving() { removeKeyboard(); }

}  // namespace valdoria
