#pragma once
// The account screen: the intro, the sign-up and log-in forms, the waiting view and
// the logged-in panel (restore, backup, log-out). All backend work is done by the
// backend client; the screen starts a request, shows a spinner or the hour-glass,
// and learns the outcome by polling the client's state every 200 ms while shown.
// The password lives only in its field until the request is sent.
#include <optional>
#include <string>
#include <vector>

#include "app/screens/Screen.h"

namespace platform {
class TextField;
}

namespace valdoria {

class UiButton;

class MyAccount : public Screen {
public:
    static constexpr const char* kSceneName = "screens.myAccount";
    static constexpr double kPollMs = 200;
    static constexpr double kBackMs = 500;
    static constexpr std::size_t kMinPasswordBytes = 6;
    static constexpr double kFieldHeight = 40, kButtonWidth = 260, kButtonHeight = 44, kLogOutGap = 40;

    enum class View { None, Intro, SignUp, LogIn, Waiting, Panel };

    explicit MyAccount(Guide& guide);

    // The e-mail rule: somewhere in the text, a name of letters, digits and ".%+-",
    // "@", a domain of the same, "." and two to four letters or digits.
    static bool passesEmailRule(const std::string& address);

    void displayZenlioRegistration(bool force);
    void createZenlioUser(bool isLogIn);
    bool valideEmail(const std::string& address);
    void displayNormalPanel();
    void onCloudNotification();

    View view() const { return view_; }
    // The field of that role ("email", "pswd", "fullName", "country", "city") in the form shown.
    platform::TextField* field(const std::string& role) const;

    void onReleaseUI() override;

protected:
    void onCreateData(const nlohmann::json& createParams) override;
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void willHide() override;
    void beforeLeaving() override;

private:
    struct Field {
        std::string role;
        platform::TextField* view;
    };

    void clearView();
    platform::Group* newView(View view);
    UiButton* addButton(platform::Group& group, const std::string& key, double y, std::function<void()> onTap);
    void displayIntro();
    void displayForm(bool isLogIn);
    void displayWaiting(const std::optional<std::string>& key);
    void onFieldInput(const std::string& role, const std::string& phase);
    void updateButtons();
    void focus(const std::string& role);
    void requestPasswordReset();
    void alert(const std::string& titleKey, const std::string& messageKey);
    void stopPolling();

    View view_ = View::None;
    platform::Group* viewGroup_ = nullptr;
    double viewTop_ = 0;
    std::vector<Field> fields_;
    UiButton* submit_ = nullptr;
    UiButton* reset_ = nullptr;
    bool hourGlassShown_ = false;
    platform::Handle poll_;
};

}  // namespace valdoria
