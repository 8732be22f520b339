// The language module: which language a first start picks, that a stored choice
// wins, that switching stores the choice in memory only, and lookups through
// the current table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/libs/languageSetting.h"
#include "app/localization/localization.h"
#include "platform/core/Console.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using valdoria::Localization;

// Each test gets its own temporary folder, property store and list of console lines, so a language
// stored by one test cannot reach another.
class LanguageModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tmp_.path();
        ASSERT_FALSE(root_.empty());
        folders_ = platform::Folders::underRoot(root_, root_ / "resources");
        appProps_ = valdoria::initNewPropertyMgr(folders_, "appSettings.params");
        // The sink captures this fixture, so it must be replaced before the fixture is destroyed.
        // The previous sink is kept for that and put back in TearDown.
        previousSink_ = platform::setConsoleSink([this](const std::string& line) { console_.push_back(line); });
    }
    void TearDown() override {
        platform::setConsoleSink(previousSink_);
    }

    test_support::TempDir tmp_;
    fs::path root_;
    platform::Folders folders_;
    std::unique_ptr<valdoria::PropertyMgr> appProps_;
    std::vector<std::string> console_;
    platform::ConsoleSink previousSink_;
};

// Names that begin like "en" or "English" give English in these cases; German, Spanish and an
// empty device language give French.
TEST_F(LanguageModuleTest, AFirstStartTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        std::string device;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{{"en", "en"}, {"English", "en"}, {"fr", "fr"}, {"de", "fr"},
                                           {"es", "fr"}, {"", "fr"}}) {
        SCOPED_TRACE("device language \"" + c.device + "\"");
        // The store is initialised anew for each case. Otherwise the "en" stored by the "English"
        // case would win over the device language "fr" in the case after it.
        appProps_->init("appSettings.params");
        Localization localization(valdoria::storedLanguageIn(*appProps_), c.device);
        localization.init();
        EXPECT_EQ(localization.getLanguage(), c.expected);
        EXPECT_EQ(appProps_->get("language"), json(c.expected));
        ASSERT_NE(localization.langTable(), nullptr);
        EXPECT_EQ(localization.langTable()->code, c.expected);
    }
    EXPECT_FALSE(fs::exists(folders_.documents / "appSettings.params")) << "the choice is stored in memory only";
}

// In both halves the device language is the opposite of the stored one, so the result can only
// come from the store.
TEST_F(LanguageModuleTest, AStoredLanguageWinsOverTheDevice) {
    appProps_->set("language", "fr");
    Localization french(valdoria::storedLanguageIn(*appProps_), "en");
    french.init();
    EXPECT_EQ(french.getLanguage(), "fr");

    appProps_->set("language", "en");
    Localization english(valdoria::storedLanguageIn(*appProps_), "fr");
    english.init();
    EXPECT_EQ(english.getLanguage(), "en");
}

TEST_F(LanguageModuleTest, SettingTheCurrentLanguageChangesAndStoresNothing) {
    Localization localization(valdoria::storedLanguageIn(*appProps_), "en");
    localization.init();
    // The stored value is removed behind the module's back. If setting the same language wrote
    // anything, the property would be there again; it stays null.
    appProps_->removeProp("language");
    localization.setLanguage("en");
    EXPECT_TRUE(appProps_->get("language").is_null());

    localization.setLanguage("fr");
    EXPECT_EQ(localization.getLanguage(), "fr");
    // The addresses are compared: the module points at the shared French table and holds no copy
    // of it.
    EXPECT_EQ(localization.langTable(), &valdoria::frenchTable());
    EXPECT_EQ(appProps_->get("language"), json("fr"));
}

TEST_F(LanguageModuleTest, AnUnknownLanguageIsRefusedAndTheCurrentOneStays) {
    Localization localization(valdoria::storedLanguageIn(*appProps_), "en");
    localization.init();
    localization.setLanguage("de");
    EXPECT_EQ(localization.getLanguage(), "en");
    EXPECT_EQ(appProps_->get("language"), json("en"));
    // The refusal writes exactly one console line, and the init before it writes none. A new
    // message in either place would change this count.
    ASSERT_EQ(console_.size(), 1u);
}

// The object is usable before init, but lookups give nothing and the language is the empty string.
// The same object is then switched, which shows that lookups go to the current table each time.
TEST_F(LanguageModuleTest, LookupsFollowTheCurrentLanguageWithoutFallback) {
    Localization localization(valdoria::storedLanguageIn(*appProps_), "en");
    EXPECT_EQ(localization.get("app.ok"), std::nullopt) << "nothing before init";
    EXPECT_EQ(localization.getDay(1), std::nullopt);
    EXPECT_EQ(localization.getLanguage(), "");

    localization.init();
    EXPECT_EQ(localization.get("app.ok"), "Ok");
    EXPECT_EQ(localization.get("app.yes"), "Yes");
    EXPECT_EQ(localization.getDay(1), "Sunday");
    EXPECT_EQ(localization.getDay(7), "Saturday");
    // The month tables are indexed from 0, so index 8 is September, whereas getDay counts from 1
    // with Sunday as day 1.
    EXPECT_EQ(localization.langTable()->monthTable[8], "Sept.");
    EXPECT_EQ(localization.langTable()->fullMonthTable[8], "September");

    localization.setLanguage("fr");
    EXPECT_EQ(localization.get("app.ok"), "Ok");
    EXPECT_EQ(localization.get("app.yes"), "Oui");
    EXPECT_EQ(localization.get("app.no"), "Non");
    EXPECT_EQ(localization.getDay(1), "Dimanche");
    EXPECT_EQ(localization.getDay(7), "Samedi");
    EXPECT_EQ(localization.langTable()->monthTable[8], "sept.");
    EXPECT_EQ(localization.langTable()->fullMonthTable[8], "Septembre");

    // Days run from 1 to 7. The values just outside, and a negative one, give nothing and do not
    // wrap round to a valid day.
    for (int outside : {0, 8, -1}) EXPECT_EQ(localization.getDay(outside), std::nullopt) << outside;
    EXPECT_EQ(localization.get("no.suchKey"), std::nullopt);
    EXPECT_EQ(localization.get(""), std::nullopt);
}

}  // namespace
