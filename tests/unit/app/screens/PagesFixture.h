#pragma once
// The guide's plain pages (calculator, budget, about, support, sharing, practical
// information, travel offers, survey) on the whole guide over generated content:
// reaching a page's named objects, tapping them as a finger does, and reading the
// texts a page draws with their colours.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/display/Text.h"
#include "tests/unit/app/screens/HomeFixture.h"

namespace home_test {

// The contrast ratio of two colours, as the web's accessibility guidelines measure it.
inline double contrast(const platform::Color& a, const platform::Color& b) {
    auto luminance = [](const platform::Color& c) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class PagesTest : public HomeTest {
protected:
    // The named object of the screen shown now (or of the named screen), or nullptr.
    const platform::DisplayObject* onScreen(const std::string& objectName, const std::string& sceneName = "") {
        valdoria::Screen* s = screen(sceneName.empty() ? current() : sceneName);
        return s && s->sceneGroup ? find(*s->sceneGroup, objectName) : nullptr;
    }
    // Taps it and lets what it starts run to its end.
    void tapOn(const std::string& objectName) {
        const platform::DisplayObject* obj = onScreen(objectName);
        ASSERT_NE(obj, nullptr) << objectName << " on " << current();
        driver->tap(*obj);
        settle();
    }
    // Opens a tile of the useful-information pane of the home screen.
    void openUsefulInfoTile(const std::string& name) {
        const platform::DisplayObject* tab = named("home.tab.home.usefulInfo");
        ASSERT_NE(tab, nullptr);
        driver->tap(*tab);
        driver->idle();
        tapInPane("home.tile." + name, false);
        settle();
    }
    static void collectTexts(const platform::Group& group, std::vector<const platform::Text*>& out) {
        for (const auto& child : group.children()) {
            if (auto* t = dynamic_cast<const platform::Text*>(child.get())) out.push_back(t);
            if (auto* inner = dynamic_cast<const platform::Group*>(child.get())) collectTexts(*inner, out);
        }
    }
    // Every non-empty text the shown screen draws.
    std::vector<const platform::Text*> screenTexts() {
        std::vector<const platform::Text*> out;
        if (valdoria::Screen* s = screen(current()); s && s->sceneGroup) collectTexts(*s->sceneGroup, out);
        out.erase(std::remove_if(out.begin(), out.end(), [](const platform::Text* t) { return t->text().empty(); }),
                  out.end());
        return out;
    }
    const platform::Text* textObject(const std::string& shown) {
        for (const platform::Text* t : screenTexts()) {
            if (t->text() == shown) return t;
        }
        return nullptr;
    }
};

}  // namespace home_test
