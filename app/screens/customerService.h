#pragma once
// The support form: an address for the answer and a message, mailed through the
// device's mail composer to the support address (a setting of the build). Only a
// message the composer reports as sent thanks the user and leaves; cancelled,
// failed or impossible, it stays in the form with a word on why. Analytics hears
// only that a message was sent, never its address or its text. A rebuild (a turn
// of the device) keeps what was typed.
#include <string>

#include "app/screens/Screen.h"
#include "platform/native/Composers.h"
#include "platform/native/TextField.h"

namespace valdoria {

class UiButton;

class CustomerService : public Screen {
public:
    static constexpr const char* kSceneName = "screens.customerService";
    static constexpr const char* kMessagePlaceholder = "Message";
    static constexpr double kBackMs = 500;
    static constexpr double kFieldInset = 4;

    explicit CustomerService(Guide& guide);

    platform::TextField* eFieldTitle() const { return email_.get(); }
    platform::TextBox* eFieldMore() const { return message_.get(); }
    UiButton* submitButton = nullptr;
    // A mail composer is open with the message.
    bool composing() const { return composing_; }

    // The mail the form sends: to the support address, with the reply address under the message.
    platform::MailOptions supportMail(const std::string& email, const std::string& message) const;

    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;
    void beforeLeaving() override;
    void didHide() override { removeCommentsEditField(); }
    void destroyed() override { removeCommentsEditField(); }

private:
    void onBuildScreen1(platform::Group& group);
    // Returns the y below the two fields.
    double onBuildNativeObjects(platform::Group& group, double top);
    void onSetSubmitButton();
    void onTextListener(const platform::UserInputEvent& event);
    void removeKeyboard();
    void removeCommentsEditField();
    void submit();
    void onMailClosed(platform::ComposerResult result);
    void notSent(const std::string& key);

    platform::WeakRef<platform::TextField> email_, message_;
    // What the fields held when they were released, for the next build.
    std::string keptEmail_, keptMessage_;
    bool composing_ = false;
};

}  // namespace valdoria
