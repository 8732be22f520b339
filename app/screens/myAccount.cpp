/*
 * Shows one account view at a time and turns user input into calls on the cloud client. buildUI
 * picks the first view through displayZenlioRegistration, and newView clears the old view before
 * the next is built, so view_, fields_, submit_ and reset_ describe the view on screen. Forms pass
 * through createZenlioUser, which checks the input, swaps the form for the waiting view and starts
 * the request. Results come back as optional values on the client, which onCloudNotification reads
 * on a timer that runs from didShow until willHide or beforeLeaving. It empties the value it
 * handles, then moves to the next view or steps back.
 */
#include "app/screens/myAccount.h"

#include <regex>

#include "app/Guide.h"
#include "app/libs/ProgressWaiting.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/screens/showFeatures.h"
#include "platform/native/NativeUI.h"

namespace valdoria {

namespace {

// Log-in and password reset write the lower-case address under this setting, and the log-in form
// reads it back to fill its e-mail field.
constexpr const char* kUserNameKey = "accountUserName";

// One row of a form: role is the name by which field() finds the input, placeholder is a text key
// and not the text itself, and secure goes to the field's setSecure.
struct FieldSpec {
    const char* role;
    const char* placeholder;
    bool secure;
};

// List order is screen order from the top, and the last entry gets the Done key. The chain in
// onFieldInput names the same roles in the same order, so a change here needs one there too.
const std::vector<FieldSpec>& signUpFields() {
    static const std::vector<FieldSpec> specs = {
        {"email", "account.emailHint", false},  {"pswd", "account.pswdHint", true},
        {"fullName", "account.userNameHint", false}, {"country", "account.hintCountry", false},
        {"city", "account.hintCity", false},
    };
    return specs;
}

const std::vector<FieldSpec>& logInFields() {
    static const std::vector<FieldSpec> specs = {{"email", "account.emailHint", false},
                                                 {"pswd", "account.pswdHint", true}};
    return specs;
}

}  // namespace

// The base class needs its traits before this object's body runs, so a lambda called on the spot
// fills them in the initialiser list.
MyAccount::MyAccount(Guide& guide) : Screen(guide, [] {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Stamp;
    traits.back = BackStepStyle{"crossFade", kBackMs, true};
    return traits;
}()) {}

bool MyAccount::passesEmailRule(const std::string& address) {
    // Being static, the pattern is compiled on the first call and reused afterwards. regex_search
    // accepts a match inside longer text, where regex_match would need the whole text to fit.
    static const std::regex rule("[A-Za-z0-9.%+-]+@[A-Za-z0-9.%+-]+\\.[A-Za-z0-9]{2,4}");
    return std::regex_search(address, rule);
}

void MyAccount::onCreateData(const nlohmann::json&) { guide().cloud->resetNotification(); }

void MyAccount::buildUI(platform::Group& group) {
    view_ = View::None;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("menu.userAccount");
    bar.upperTitle = true;
    bar.backButtonImg = "closeScreen";
    bar.onBackButton = [this](UiButton&) { backStep(); };
    UiLib& ui = *guide().uiLib;
    ui.displayTitleBar(bar);
    // Must be set before the first view is built, because the intro, the forms, the spinner and
    // the panel all take their top position from it.
    viewTop_ = ui.viewY + 2 * ui.yMargin;
    displayZenlioRegistration(false);
}

// The view goes first, so that the native fields and the pointers into the view group are dropped
// before the base class does its own release.
void MyAccount::onReleaseUI() {
    clearView();
    Screen::onReleaseUI();
}

void MyAccount::didShow() {
    // The handle is kept in poll_ so that stopPolling can cancel the timer, whose callback uses
    // this screen.
    poll_ = guide().sys().loop().setInterval(kPollMs, [this] { onCloudNotification(); });
}

void MyAccount::willHide() {
    stopPolling();
    // Native fields float above every scene: they go with the screen.
    for (Field& f : fields_) f.view->isVisible = false;
}

void MyAccount::beforeLeaving() {
    // Nothing of this screen may act after its back step: the poll stops first, and
    // the hour-glass of a backup (which only the poll takes down) goes with it.
    stopPolling();
    if (hourGlassShown_) {
        guide().uiLib->displayHourGlass({UiLib::HourGlassParams::kHide, 1, "", ""});
        hourGlassShown_ = false;
    }
    guide().sys().native().setKeyboardFocus(nullptr);
    // When the screen was reached from ShowFeatures, the previous scene is replaced by the home
    // scene before leaving.
    if (prevScene == ShowFeatures::kSceneName) prevScene = kHomeScene;
}

void MyAccount::stopPolling() { poll_.cancel(); }

// ---- views

void MyAccount::clearView() {
    // Native fields are created without a group, so removing viewGroup_ would leave them on
    // screen. They are removed one by one.
    for (Field& f : fields_) f.view->removeSelf();
    fields_.clear();
    // Both buttons belong to the view group removed next. Null pointers let updateButtons skip
    // them in views that have no such button.
    submit_ = reset_ = nullptr;
    if (viewGroup_) viewGroup_->removeSelf();
    viewGroup_ = nullptr;
    view_ = View::None;
}

// Clearing comes before view_ is set because clearView puts it back to None. The group returned is
// empty, and the caller fills it.
platform::Group* MyAccount::newView(View view) {
    clearView();
    view_ = view;
    viewGroup_ = guide().sys().display().newGroup(sceneGroup);
    return viewGroup_;
}

// Creates a centred button, y being its top edge. The text key doubles as the button's name.
UiButton* MyAccount::addButton(platform::Group& group, const std::string& key, double y, std::function<void()> onTap) {
    UiLib& ui = *guide().uiLib;
    UiButtonParams p;
    p.group = &group;
    // The width is capped by the room between the margins. With a screen of 320, a margin of 10
    // and a ratio of 1, it is min(300, 260) = 260, and x becomes (320 - 260) / 2 = 30.
    p.w = std::min(ui.screenW - 2 * ui.xMargin, kButtonWidth * ui.sizeRatio);
    p.h = kButtonHeight * ui.sizeRatio;
    p.x = (ui.screenW - p.w) / 2;
    p.y = y;
    p.text = text(key);
    p.fontSize = ui.fontButtonSize;
    guide().uiWidget->useButtonColours(p);
    p.callBack = [this, onTap = std::move(onTap)](UiButton& b) {
        // A tap is dropped while the button is disabled or once the screen has ended, so the
        // actions passed in need no such check of their own.
        if (!b.isDisable && !ended()) onTap();
    };
    UiButton* button = guide().uiWidget->createButton(std::move(p));
    button->name = key;
    return button;
}

// With force the intro shows even when the client knows a user. Without it, a known user leads to
// the waiting view and a log-in check, whose answer arrives later through userLogInState in the
// poll.
void MyAccount::displayZenlioRegistration(bool force) {
    Cloud& cloud = *guide().cloud;
    if (force || !cloud.doesUserExist()) {
        displayIntro();
        return;
    }
    displayWaiting(std::nullopt);
    cloud.isUserLogIn();
}

void MyAccount::displayIntro() {
    UiLib& ui = *guide().uiLib;
    platform::Group* group = newView(View::Intro);
    const double width = ui.screenW - 2 * ui.xMargin;
    platform::TextOptions o;
    o.text = text("account.whyCreate");
    o.font = ui.fontText;
    o.fontSize = ui.fontNormalSize;
    o.width = width;
    o.align = platform::TextAlign::Center;
    platform::Text* why = guide().sys().display().newText(group, o);
    why->anchorX = why->anchorY = 0;
    why->x = ui.xMargin;
    why->y = viewTop_;
    why->setFillColor(ui.accentTextColor);
    // The first button is placed from the measured height of the text, since a translation may
    // wrap to more or fewer lines.
    double y = viewTop_ + why->height() + 2 * ui.ySpace;
    addButton(*group, "account.signUp", y, [this] { displayForm(false); });
    // One button height plus a gap of 16, both scaled: 44 + 16 = 60 at a ratio of 1.
    y += (kButtonHeight + 16) * ui.sizeRatio;
    addButton(*group, "account.logIn", y, [this] {
        guide().statistics->logAccountOperation("logIn");
        displayForm(true);
    });
}

// Builds either form from its field list. Fields must be in fields_ and the buttons in submit_ and
// reset_ before the closing updateButtons call, which sets the first enabled state.
void MyAccount::displayForm(bool isLogIn) {
    UiLib& ui = *guide().uiLib;
    platform::Group* group = newView(isLogIn ? View::LogIn : View::SignUp);
    const auto& specs = isLogIn ? logInFields() : signUpFields();
    const double r = ui.sizeRatio, width = ui.screenW - 2 * ui.xMargin, h = kFieldHeight * r;
    // One white block lies behind all rows: five sign-up fields of 40 give a height of 200 at a
    // ratio of 1, two log-in fields give 80.
    platform::Rect* block = guide().sys().display().newRect(group, ui.xMargin, viewTop_, width,
                                                           h * static_cast<double>(specs.size()));
    block->anchorX = block->anchorY = 0;
    block->setFillColor({1, 1, 1, 1});
    platform::NativeUI& native = guide().sys().native();
    double y = viewTop_;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const FieldSpec& spec = specs[i];
        // The field is placed by its centre, hence y + h / 2, and is 2 smaller than its row both
        // ways, which leaves a white edge of 1 around it.
        platform::TextField* f = native.newTextField(ui.screenW / 2, y + h / 2, width - 2, h - 2);
        f->setPlaceholder(text(spec.placeholder));
        f->setSecure(spec.secure);
        f->setFontSize(ui.fontNormalSize);
        const bool last = i + 1 == specs.size();
        f->setReturnKey(last ? platform::ReturnKey::Done : platform::ReturnKey::Next);
        f->name = std::string("account.field.") + spec.role;
        // The handler keeps its own copy of the role as a string, and onFieldInput compares roles
        // by content.
        std::string role = spec.role;
        f->onUserInput = [this, role](const platform::UserInputEvent& ev) {
            if (!ended()) onFieldInput(role, ev.phase);
        };
        fields_.push_back({role, f});
        y += h;
        if (!last) {
            // A hairline of height 1 set half a unit up, so that it straddles the border between
            // two rows. The last row has none below it.
            platform::Rect* line = guide().sys().display().newRect(group, ui.xMargin, y - 0.5, width, 1);
            line->anchorX = line->anchorY = 0;
            line->setFillColor({0.8, 0.8, 0.8, 1});
        }
    }
    y += 2 * ui.ySpace;
    if (isLogIn) {
        // The stored value is untyped JSON, and get<std::string>() throws on another type, so
        // anything that isn't a string counts as empty.
        std::string stored = guide().appProps->get(kUserNameKey, "").is_string()
                                 ? guide().appProps->get(kUserNameKey, "").get<std::string>()
                                 : std::string();
        // Filled before updateButtons runs, so that a remembered address enables the reset button
        // as soon as the form opens.
        field("email")->setText(stored);
        submit_ = addButton(*group, "account.logIn", y, [this] {
            guide().statistics->logAccountOperation("logIn");
            createZenlioUser(true);
        });
        y += (kButtonHeight + 16) * r;
        reset_ = addButton(*group, "account.resetPswd", y, [this] { requestPasswordReset(); });
    } else {
        submit_ = addButton(*group, "account.create", y, [this] {
            guide().statistics->logAccountOperation("Create");
            createZenlioUser(false);
        });
    }
    updateButtons();
}

// The key is optional: the first log-in check shows the spinner without a label, while log-in and
// sign-up pass a text key.
void MyAccount::displayWaiting(const std::optional<std::string>& key) {
    UiLib& ui = *guide().uiLib;
    platform::Group* group = newView(View::Waiting);
    std::optional<std::string> label;
    if (key) label = text(*key);
    ui.displayProgressWaiting(group, ui.screenW / 2, viewTop_ + 60 * ui.sizeRatio, ui.screenW - 2 * ui.xMargin, label);
}

// The view of a logged-in user, reached from the poll after a log-in or a new account.
void MyAccount::displayNormalPanel() {
    UiLib& ui = *guide().uiLib;
    platform::Group* group = newView(View::Panel);
    Cloud& cloud = *guide().cloud;
    const double r = ui.sizeRatio;
    double y = viewTop_;
    UiButton* restore = addButton(*group, "account.sync", y, [this] {
        guide().statistics->logAccountOperation("Restore");
        ask(text("menu.userAccount"), text("account.restoreWarning"), {text("app.no"), text("app.yes")},
            [this](int button) {
                // Buttons count from 1 in the order given, so 2 is "yes". Another answer leaves
                // the data alone.
                if (button != 2) return;
                guide().uiLib->displayHourGlass({UiLib::HourGlassParams::kShow, 1, "", text("account.syncing")});
                guide().cloud->downloadUserData();
            });
    });
    // Without a userDataUrl on the client there is no backup to fetch, so restore is disabled.
    // This is read once, when the panel is built.
    restore->disable(!cloud.userDataUrl);
    y += (kButtonHeight + 16) * r;
    addButton(*group, "account.upload", y, [this] {
        guide().statistics->logAccountOperation("Save");
        guide().uiLib->displayHourGlass({UiLib::HourGlassParams::kShow, 1, "", text("account.uploading")});
        // Records that the hour-glass is up, so that beforeLeaving can take it down if the user
        // leaves before the poll sees a result.
        hourGlassShown_ = true;
        guide().cloud->uploadUserData();
        // No request started (nothing to pack, no account id): nothing will answer.
        if (!guide().cloud->uploadingUserData) {
            guide().uiLib->displayHourGlass({UiLib::HourGlassParams::kHide, 1, "", ""});
            hourGlassShown_ = false;
        }
    });
    // The gap before log-out is 40 instead of 16, which sets it apart from the two data buttons.
    y += (kButtonHeight + kLogOutGap) * r;
    addButton(*group, "account.logOut", y, [this] {
        guide().statistics->logAccountOperation("logOut");
        guide().cloud->logOut();
        displayIntro();
    });
}

// Searches the form on screen only. A role it lacks gives null, such as "fullName" in the log-in
// form, and so does every role in views without fields.
platform::TextField* MyAccount::field(const std::string& role) const {
    for (const Field& f : fields_) {
        if (f.role == role) return f.view;
    }
    return nullptr;
}

// ---- the forms

void MyAccount::updateButtons() {
    auto filled = [this](const char* role) {
        platform::TextField* f = field(role);
        return f && !f->text().empty();
    };
    // The full name matters in the sign-up form only, since the log-in form has no such field.
    bool complete = filled("email") && filled("pswd") && (view_ == View::LogIn || filled("fullName"));
    if (submit_) submit_->disable(!complete);
    if (reset_) reset_->disable(!filled("email"));
}

// A role missing from the form passes null, the same value used elsewhere to take the focus away.
void MyAccount::focus(const std::string& role) { guide().sys().native().setKeyboardFocus(field(role)); }

// "editing" refreshes the buttons, and "submitted" is the return key, which moves to the next
// field or sends the form. Log-in sends from the password. Sign-up goes email, pswd, fullName,
// country, city and then sends.
void MyAccount::onFieldInput(const std::string& role, const std::string& phase) {
    if (phase == "editing") {
        updateButtons();
        return;
    }
    if (phase != "submitted") return;
    const bool logIn = view_ == View::LogIn;
    if (role == "email") {
        focus("pswd");
    } else if (role == "pswd") {
        if (logIn) {
            createZenlioUser(true);
        } else {
            focus("fullName");
        }
    } else if (role == "fullName") {
        focus("country");
    } else if (role == "country") {
        focus("city");
    } else if (role == "city") {
        guide().sys().native().setKeyboardFocus(nullptr);
        createZenlioUser(false);
    }
}

void MyAccount::alert(const std::string& titleKey, const std::string& messageKey) {
    guide().sys().native().showAlert(text(titleKey), text(messageKey), {text("app.ok")});
}

bool MyAccount::valideEmail(const std::string& address) {
    if (passesEmailRule(address)) return true;
    alert("account.emailHint", "account.emailError");
    return false;
}

// Shared by the submit buttons and the return key. Checks run from cheap to strict and leave the
// form in place on failure. The form is replaced once they have passed.
void MyAccount::createZenlioUser(bool isLogIn) {
    // The view must match the form. After a first submit the view is Waiting, so a second one
    // stops here, before field() would return null.
    if (view_ != (isLogIn ? View::LogIn : View::SignUp)) return;
    platform::TextField* email = field("email");
    email->setText(StrLib::trimSpace(email->text()));
    const std::string address = StrLib::utf8Lower(email->text());
    // Copied into strings now because displayWaiting, further down, removes the fields.
    const std::string password = field("pswd")->text();
    std::string fullName, country, city;
    if (!isLogIn) {
        fullName = field("fullName")->text();
        country = field("country")->text();
        city = field("city")->text();
        if (fullName.empty() || country.empty() || city.empty()) return;
    }
    if (address.empty() || password.empty()) return;
    if (!valideEmail(address)) return;
    // size() counts bytes and not letters, so an accented letter that takes two bytes in UTF-8
    // counts as two.
    if (password.size() < kMinPasswordBytes) {
        alert("account.pswdHint", "account.pswdError");
        return;
    }
    guide().sys().native().setKeyboardFocus(nullptr);
    Cloud& cloud = *guide().cloud;
    if (isLogIn) {
        displayWaiting("account.logInTry");
        // Stored before the call, since doUserLogIn is given the password alone. createUser takes
        // the address as an argument instead.
        guide().appProps->set(kUserNameKey, address);
        cloud.doUserLogIn(password);
    } else {
        displayWaiting("account.creatingAccount");
        cloud.createUser(address, password, fullName, country, city);
    }
}

// The form stays open. The message appears as soon as the request has been handed over, without
// waiting for a result.
void MyAccount::requestPasswordReset() {
    guide().statistics->logAccountOperation("resetPswd");
    platform::TextField* email = field("email");
    if (!email) return;
    email->setText(StrLib::trimSpace(email->text()));
    // Accounts are named by the address in small letters, as sign-up and log-in send it.
    const std::string address = StrLib::utf8Lower(email->text());
    if (!valideEmail(address)) return;
    // pswdRequest takes no address, so the checked one is put in the settings before the call.
    guide().appProps->set(kUserNameKey, address);
    guide().cloud->pswdRequest();
    alert("menu.userAccount", "account.resetPswdMsg");
}

// ---- the poll

void MyAccount::onCloudNotification() {
    Cloud& cloud = *guide().cloud;
    UiLib& ui = *guide().uiLib;
    auto hideHourGlass = [&] {
        ui.displayHourGlass({UiLib::HourGlassParams::kHide, 1, "", ""});
        hourGlassShown_ = false;
    };
    if (cloud.networkError) {
        cloud.networkError.reset();
        hideHourGlass();
        alert("menu.userAccount", "app.networkError");
        // The back step stops the poll: nothing of this tick may run after it.
        backStep();
        return;
    }
    // The state is optional: true and false are answers, and an empty value equals neither, so a
    // pending log-in falls through both tests.
    if (cloud.userLogInState == true) {
        cloud.userLogInState.reset();
        displayNormalPanel();
        return;
    }
    if (cloud.uploadingUserData) {
        const int state = *cloud.uploadingUserData;
        // While an upload runs the tick ends here, so the results tested below wait for a later
        // one.
        if (state == CloudState::kRunning) return;
        cloud.uploadingUserData.reset();
        hideHourGlass();
        if (state == CloudState::kDone) {
            backStep();
            guide().uiWidget->displayOverMsg(text("account.saveSuccess"));
        }
        return;
    }
    if (cloud.userLogInState == false) {
        cloud.userLogInState.reset();
        alert("menu.userAccount", "account.unableLogIn");
        clearView();
        // Forced to the intro: without force, a user the client still knows would go back to the
        // waiting view and be checked again.
        displayZenlioRegistration(true);
        return;
    }
    if (cloud.userCreate) {
        // Copied out first because reset() destroys the string held in the optional.
        const std::string outcome = *cloud.userCreate;
        cloud.userCreate.reset();
        clearView();
        if (outcome == "ok") {
            displayNormalPanel();
            guide().uiWidget->displayOverMsg(text("account.successCreation"));
        } else {
            // An outcome other than "ok" is itself the text key of the message to show.
            alert("menu.userAccount", outcome);
            displayZenlioRegistration(false);
        }
        return;
    }
    if (cloud.downloadUserDataState) {
        const bool restored = *cloud.downloadUserDataState;
        cloud.downloadUserDataState.reset();
        if (!restored) {
            // The data stays as it was; the user hears of it and may try again.
            alert("menu.userAccount", "account.restoreError");
            return;
        }
        backStep();
        guide().uiWidget->displayOverMsg(text("account.restoreSuccess"));
    }
}

}  // namespace valdoria
