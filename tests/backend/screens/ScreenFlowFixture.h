#pragma once
// The whole guide over installed content (served by the test run's content server)
// and signed in to the test run's local backend, driven the way a person would:
// taps on texts, typing into the focused field, alert buttons, the back key.
#include <chrono>
#include <string>
#include <thread>

#include "app/screens/myAccount.h"
#include "platform/storage/AtomicFile.h"
#include "tests/backend/BackendFixture.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace screen_flow_test {

using nlohmann::json;
namespace fs = std::filesystem;
using home_test::Boot;

class ScreenFlowTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        if (backend_test::server().serverUrl.empty()) GTEST_SKIP() << "no backend (VALDORIA_BACKEND_INFO)";
        HomeTest::SetUp();
    }

    // A boot that reaches the test run's backend.
    static Boot online(Boot b = Boot().in("en")) {
        const auto& s = backend_test::server();
        return b.launching({{"backendUrl", s.serverUrl}, {"backendAppId", s.appId}, {"backendRestKey", s.restKey}});
    }

    valdoria::Cloud& cloud() { return *guide().cloud; }
    valdoria::MyAccount* account() {
        return dynamic_cast<valdoria::MyAccount*>(scenes().getScene(valdoria::MyAccount::kSceneName));
    }
    json prop(const std::string& key) { return guide().appProps->get(key); }
    // The settings file as the guide saved it.
    json savedSettings() {
        auto text = platform::readFile(sys().folders().documents / "appSettings.params");
        return text ? json::parse(*text, nullptr, false) : json();
    }

    void open(const std::string& scene, json params = nullptr) {
        scenes().gotoScene(scene, platform::SceneOptions{"", 0, std::move(params)});
        driver->idle();
    }
    void tap(const std::string& shown) {
        ASSERT_TRUE(driver->tapText(shown)) << "no \"" << shown << "\" on " << current();
        driver->idle();
    }
    // Puts text into the field showing placeholder (or its current text), as typed.
    void fill(const std::string& shown, const std::string& typed) {
        ASSERT_TRUE(driver->tapText(shown)) << "no field \"" << shown << "\"";
        driver->idle();
        auto& native = sys().native();
        ASSERT_NE(native.focusedField(), nullptr);
        while (!native.focusedField()->text().empty()) native.deleteBackward();
        ASSERT_TRUE(driver->type(typed));
        driver->idle();
    }
    // Lets the backend answer and the screens' polls run until shown appears (20 s at most).
    bool waitFor(const std::string& shown) {
        return until([&] { return driver->shows(shown); });
    }
    // Lets real time and the virtual clock pass in small steps until done() holds (the
    // backend has ten seconds of real time): an over-message, which lives a few seconds of
    // the virtual clock, is seen while it shows.
    bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver->advance(kStepMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static constexpr double kStepMs = 20;
    // The message of the alert on top, "" when none.
    std::string alertMessage() {
        auto a = alert();
        return a ? a->message : std::string();
    }
    // Presses the alert's button n once it is the one with that message.
    void answerAlert(const std::string& messageKey, int button = 1) {
        ASSERT_TRUE(until([&] { return alertMessage() == text(messageKey); }))
            << "no alert " << messageKey << " on " << current() << " (alert: " << alertMessage() << ")";
        ASSERT_TRUE(driver->pressAlert(button));
        driver->idle();
    }
    // Signs up through the account screen; the screen shows the logged-in panel after it.
    void signUpOnScreen(const std::string& address, const std::string& password = "secret1") {
        tap(text("account.signUp"));
        fill(text("account.emailHint"), address);
        fill(text("account.pswdHint"), password);
        fill(text("account.userNameHint"), "Anne Roy");
        fill(text("account.hintCountry"), "CA");
        fill(text("account.hintCity"), "Rivebourg");
        tap(text("account.create"));
    }
    // Leaves the over-message behind (it closes itself) and lets the change end.
    void settleMessages() {
        driver->advance(7000);
        driver->idle();
    }
};

}  // namespace screen_flow_test
