// The support form: its message goes through the mail composer to the support
// address, thanks only once sent, stays in the form otherwise, and analytics hears
// neither the address nor the text.
#include "app/screens/customerService.h"
#include "tests/unit/app/screens/PagesFixture.h"

namespace home_test {
namespace {

using valdoria::CustomerService;

constexpr const char* kEmail = "ana@example.org";
constexpr const char* kMessage = "The castle page gives the wrong hours & price?";

// Each test opens the form from the menu, types through the on-screen fields and submits; the
// native recorder then tells which mails were composed. form() is asked again at each use and is
// null once the scene is gone.
class SupportTest : public PagesTest {
protected:
    CustomerService* form() {
        return dynamic_cast<CustomerService*>(scenes().getScene(CustomerService::kSceneName));
    }
    void openFromMenu() {
        guide().slidePanelLib->showMainMenu();
        driver->idle();
        ASSERT_TRUE(driver->tapText(text("menu.customerSupport")));
        settle();
        ASSERT_EQ(current(), CustomerService::kSceneName);
    }
    // The tap gives the field the focus, and the typed words go to whichever field has it. Typing
    // adds to the field, it does not clear it first.
    void typeInto(platform::TextField* field, const std::string& words) {
        ASSERT_NE(field, nullptr);
        driver->tap(*field);
        driver->idle();
        ASSERT_TRUE(driver->type(words));
        driver->idle();
    }
    bool submitEnabled() { return !form()->submitButton->isDisable; }
    // Runs on until the driver is idle, so anything shown for a limited time may be over when this
    // returns.
    void submit() {
        driver->tap(*form()->submitButton);
        driver->idle();
    }
    // One entry per composer that opened, oldest first; an attempt without a composer leaves none.
    std::vector<json> mails() { return sys().recorder().callsOf("mail"); }
};

TEST_F(SupportTest, ASentMessageGoesToTheSupportAddressThanksAndLeavesAndAnalyticsHearsOnlyThatItWent) {
    boot(Boot().in("en").withScheme("white"));
    openFromMenu();
    EXPECT_FALSE(submitEnabled());
    typeInto(form()->eFieldTitle(), kEmail);
    EXPECT_FALSE(submitEnabled()) << "the address alone does not do";
    // One letter is enough to enable the button, and deleting it again disables it: the state
    // follows the text in both directions.
    typeInto(form()->eFieldMore(), "x");
    EXPECT_TRUE(submitEnabled());
    ASSERT_TRUE(sys().native().deleteBackward());
    driver->idle();
    EXPECT_FALSE(submitEnabled());
    // Typed without a new tap, since the message field still has the focus after the deletion.
    ASSERT_TRUE(driver->type(kMessage));
    driver->idle();
    takeSnapshot("support.png");
    expectLikeReference("support.png", "customerService", runName(Boot().in("en").withScheme("white")));

    // Tapped directly and not through submit(), whose wait for idle would outlast the thanks.
    driver->tap(*form()->submitButton);
    // The thanks lasts five seconds: it is looked for while it is up.
    driver->advance(kPastEffectMs);
    EXPECT_EQ(current(), kHome);
    EXPECT_TRUE(driver->shows(text("app.customerSupport"))) << "the thanks over the screen returned to";
    driver->idle();
    ASSERT_EQ(mails().size(), 1u);
    const json mail = mails().front();
    EXPECT_EQ(mail["to"], json::array({guide().config.supportAddress}));
    EXPECT_EQ(mail["subject"], "Customer Support");
    // The sender's address is added after an empty line, so whoever reads the mail can answer it.
    EXPECT_EQ(mail["body"], std::string(kMessage) + "\n\nReply to: " + kEmail);
    // The message holds a space, an ampersand and a question mark for this check. In a mail URL a
    // bare & would start the next parameter and cut the text there; escaped they read %20, %26 and
    // %3F.
    EXPECT_NE(mail["url"].get<std::string>().find("hours%20%26%20price%3F"), std::string::npos);
    ASSERT_EQ(analytics("Support").size(), 1u);
    // The whole event is searched as text, so a leak is found in a key as well as in a value,
    // however deep it lies.
    const std::string event = analytics("Support").front().dump();
    // The address itself, a word of the message, and two key names that would give away a field
    // sent along.
    for (const char* secret : {kEmail, "castle", "email", "msg"}) {
        EXPECT_EQ(event.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SupportTest, AMessageThatWasNotSentStaysInTheFormAndIsNotThanked) {
    boot(Boot().in("fr"));
    struct Case {
        const char* step;
        platform::ComposerResult answer;
        bool available;
        const char* reason;
    };
    // The last case keeps the answer Sent but has no composer available, so the alert must come
    // from the missing composer and not from the answer.
    const std::vector<Case> cases = {
        {"cancelled", platform::ComposerResult::Cancelled, true, "support.notSent"},
        {"failed", platform::ComposerResult::Failed, true, "support.notSent"},
        {"no mail on the device", platform::ComposerResult::Sent, false, "support.noMail"},
    };
    // Opened and filled once, before the loop: each case submits what the case before left in the
    // form, so a lost text shows up at once.
    openFromMenu();
    typeInto(form()->eFieldTitle(), kEmail);
    typeInto(form()->eFieldMore(), kMessage);
    takeSnapshot("support.png");
    expectLikeReference("support.png", "customerService", runName(Boot().in("fr")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        sys().native().setComposerAnswer(c.answer);
        sys().native().setComposersAvailable(c.available);
        submit();
        settle();
        EXPECT_EQ(current(), CustomerService::kSceneName);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message, text(c.reason));
        // The alert is closed before the next attempt, which needs the form free to be tapped.
        ASSERT_TRUE(driver->pressAlert(1));
        driver->idle();
        EXPECT_EQ(form()->eFieldMore()->text(), kMessage);
        EXPECT_EQ(form()->eFieldTitle()->text(), kEmail);
        EXPECT_TRUE(submitEnabled());
    }
    EXPECT_TRUE(analytics("Support").empty());

    // Turned while typing, the form keeps what was typed.
    sys().rotate();
    driver->idle();
    EXPECT_EQ(form()->eFieldMore()->text(), kMessage);
    EXPECT_EQ(form()->eFieldTitle()->text(), kEmail);
    EXPECT_TRUE(submitEnabled());

    // The last case left the composers unavailable, so both settings are put back before the
    // attempt that succeeds.
    sys().native().setComposersAvailable(true);
    sys().native().setComposerAnswer(platform::ComposerResult::Sent);
    submit();
    settle();
    EXPECT_EQ(current(), kHome);
    // Cancelled, failed and sent make three; the attempt without mail on the device opened no
    // composer.
    EXPECT_EQ(mails().size(), 3u) << "one per composer that opened";
    EXPECT_EQ(analytics("Support").size(), 1u);
}

TEST_F(SupportTest, TheReturnKeyLeadsFromTheAddressToTheMessageAndAnEmptyAddressSendsTheMessageAlone) {
    boot(Boot().in("en"));
    openFromMenu();
    driver->tap(*form()->eFieldTitle());
    driver->idle();
    // Return is pressed with the address still empty, and it stays empty to the end of the test.
    ASSERT_TRUE(sys().native().pressReturn());
    driver->idle();
    EXPECT_EQ(sys().native().focusedField(), form()->eFieldMore());
    ASSERT_TRUE(driver->type("   "));
    driver->idle();
    EXPECT_TRUE(submitEnabled()) << "spaces are a message";
    submit();
    settle();
    ASSERT_EQ(mails().size(), 1u);
    // Exactly the typed spaces: without an address no reply line is added, and the message is not
    // trimmed.
    EXPECT_EQ(mails().front()["body"], "   ");
    EXPECT_EQ(sys().native().focusedField(), nullptr);
}

}  // namespace
}  // namespace home_test
