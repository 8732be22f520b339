/*
 * Checks the description of a device: its presets, rotation, simulator rule, status bar and
 * language. The preset, rotation and language cases compare returned values with fixed
 * expectations. The status bar case shares one DeviceInfo and one Recorder with the bar and reads
 * the effects back from both. The environment case changes variables of the whole process and puts
 * them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/DeviceInfo.h"
#include "platform/device/DevicePresets.h"
#include "platform/device/Locale.h"
#include "platform/device/StatusBar.h"

using namespace platform;

namespace {

// The app's own device-class rule: a side of 5 inches or "iPad" in the model
// makes a tablet; 1536 x 2048 pixels (as held at start) a high-resolution one.
std::string deviceClass(const DeviceInfo& d) {
    // An unknown side counts as 3 inches, below the limit of 5, so a device without sizes is a
    // phone unless its model says otherwise. One long side is enough, which makes the rule
    // independent of rotation.
    bool tablet = d.inchesWidth.value_or(3) >= 5 || d.inchesHeight.value_or(3) >= 5 ||
                  d.model.find("iPad") != std::string::npos;
    if (!tablet) return "phone";
    // Picks the axis that must hold the 2048 pixels, so 2048 x 1536 held wide ranks the same as
    // 1536 x 2048 held upright.
    bool wide = d.contentWidth > d.contentHeight;
    bool highRes = wide ? (d.pixelWidth >= 2048 && d.pixelHeight >= 1536) : (d.pixelWidth >= 1536 && d.pixelHeight >= 2048);
    return highRes ? "tabletHighRes" : "tablet";
}

}  // namespace

TEST(DevicePresets, EachPresetIsTheClassItIsNamedFor) {
    struct Case {
        const char* preset;
        double contentW, contentH;
        int pixelW, pixelH;
        const char* expectedClass;
    };
    // Sizes are given for portrait; the loop swaps them for landscape.
    const Case cases[] = {
        {"phone", 320, 568, 640, 1136, "phone"},
        {"tablet", 768, 1024, 1536, 2048, "tabletHighRes"},
        {"tabletLow", 768, 1024, 768, 1024, "tablet"},
    };
    for (const auto& c : cases) {
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(std::string(c.preset) + (landscape ? " landscape" : " portrait"));
            auto d = presetByName(c.preset, landscape);
            // An assertion, because the result is dereferenced below.
            ASSERT_TRUE(d);
            EXPECT_EQ(d->platformName, "Android");
            // With no "iPad" in the model, the tablet presets can reach their class only through
            // their size in inches.
            EXPECT_EQ(d->model.find("iPad"), std::string::npos);
            EXPECT_FALSE(d->isSimulator());
            EXPECT_EQ(d->contentWidth, landscape ? c.contentH : c.contentW);
            EXPECT_EQ(d->contentHeight, landscape ? c.contentW : c.contentH);
            EXPECT_EQ(d->pixelWidth, landscape ? c.pixelH : c.pixelW);
            EXPECT_EQ(d->pixelHeight, landscape ? c.pixelW : c.pixelH);
            // The scale does not depend on rotation: the phone gives 640 / 320 = 2 upright and
            // 1136 / 568 = 2 on its side.
            EXPECT_DOUBLE_EQ(d->pixelScale, c.pixelW / c.contentW);
            EXPECT_EQ(d->orientation, landscape ? Orientation::LandscapeRight : Orientation::Portrait);
            EXPECT_EQ(deviceClass(*d), c.expectedClass);
        }
    }
    EXPECT_FALSE(presetByName("watch"));
    EXPECT_EQ(devicePresets().size(), 3u);
}

TEST(DeviceInfo, RotatingSwapsTheScreenAndTurnsBack) {
    DeviceInfo phone = *presetByName("phone");
    // rotated() returns a new value and leaves the original as it was, so the two can be compared.
    DeviceInfo turned = phone.rotated();
    EXPECT_EQ(turned.orientation, Orientation::LandscapeRight);
    EXPECT_TRUE(turned.isLandscape());
    EXPECT_EQ(turned.contentWidth, 568);
    EXPECT_EQ(turned.pixelHeight, 640);
    EXPECT_EQ(turned.inchesWidth, phone.inchesHeight);
    EXPECT_EQ(turned.model, phone.model);

    // A second turn leads back to portrait, not on to another orientation.
    DeviceInfo back = turned.rotated();
    EXPECT_EQ(back.orientation, Orientation::Portrait);
    EXPECT_EQ(back.contentWidth, phone.contentWidth);
    EXPECT_EQ(back.pixelWidth, phone.pixelWidth);
    EXPECT_EQ(back.inchesHeight, phone.inchesHeight);

    // A device that reports no inch size keeps reporting none.
    DeviceInfo unknown;
    EXPECT_FALSE(unknown.rotated().inchesWidth.has_value());
}

TEST(DeviceInfo, OnlyTheDesktopSimulatorsAreSimulators) {
    const std::pair<const char*, bool> cases[] = {
        {"Android", false}, {"iPhone OS", false}, {"Win", true}, {"Mac OS X", true}, {"", false}};
    for (auto [name, simulator] : cases) {
        DeviceInfo d;
        d.platformName = name;
        EXPECT_EQ(d.isSimulator(), simulator) << name;
    }
}

TEST(StatusBar, ModeIsKeptOnTheDeviceAndRecorded) {
    DeviceInfo d;
    Recorder rec;
    // The bar works on this same device object, so a mode set through it shows up in d.
    StatusBar bar(d, rec);
    bar.setMode(StatusBarMode::Translucent);
    EXPECT_EQ(d.statusBar, StatusBarMode::Translucent);
    // A translucent bar still takes its full height; only the hidden one measures zero.
    EXPECT_EQ(bar.visibleHeight(), d.statusBarHeight);
    bar.setMode(StatusBarMode::Hidden);
    EXPECT_EQ(bar.visibleHeight(), 0);
    auto calls = rec.callsOf("statusBar");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["mode"], "translucent");
    EXPECT_EQ(calls[1]["mode"], "hidden");
}

TEST(Locale, LanguageIsTheLocalesTwoLetters) {
    // The result is in lower case, so "FR_fr" gives "fr". A three-letter code such as "fil" is not
    // cut down to "fi" but falls back to "en", as do "C", "POSIX", an empty name and null.
    const std::pair<const char*, const char*> cases[] = {
        {"en_CA.UTF-8", "en"}, {"en_US", "en"},   {"en", "en"},      {"fr_FR", "fr"},  {"fr_CA.UTF-8", "fr"},
        {"FR_fr", "fr"},       {"de_DE", "de"},   {"es", "es"},      {"C", "en"},      {"C.UTF-8", "en"},
        {"POSIX", "en"},       {"", "en"},        {nullptr, "en"},   {"fil_PH", "en"}, {"1x", "en"},
    };
    for (auto [locale, lang] : cases) {
        EXPECT_EQ(languageFromLocale(locale), lang) << (locale ? locale : "(null)");
    }
}

TEST(Locale, EnvironmentIsReadInPosixPrecedence) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (auto& s : saved) {
        // The text is copied because a later setenv() may invalidate the pointer. A variable that
        // was not set keeps an empty optional, which differs from one set to an empty string.
        if (const char* v = std::getenv(s.name)) s.value = v;
    }

    // Each variable names a different language, so the answer tells which one was read.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(languageFromEnvironment(), "fr");  // an empty LC_ALL does not count
    setenv("LC_ALL", "en_GB", 1);
    EXPECT_EQ(languageFromEnvironment(), "en");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(languageFromEnvironment(), "de");
    unsetenv("LANG");
    EXPECT_EQ(languageFromEnvironment(), "en");

    // The checks above do not stop the test when they fail, so this restore is still reached and
    // later tests see the old environment.
    for (auto& s : saved) {
        if (s.value) {
            setenv(s.name, s.value->c_str(), 1);
        } else {
            unsetenv(s.name);
        }
    }
}
