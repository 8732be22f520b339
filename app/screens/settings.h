#pragma once
// The settings screen: the language (confirmed, then every content package is fetched
// again in it), the distance unit, the map kind, the colour scheme and quick
// transitions. Each change goes into the settings store in memory and to the module
// that uses it at once; the store reaches its file at the app's next save. Removed at
// every hide, so each visit reads the stored values again.
#include <memory>
#include <string>

#include "app/libs/RadioSet.h"
#include "app/screens/Screen.h"

namespace valdoria {

class Settings : public Screen {
public:
    static constexpr const char* kSceneName = "screens.settings";
    static constexpr double kRowHeight = 44;
    static constexpr int kAlertYes = 2;

    explicit Settings(Guide& guide);

    void onReleaseUI() override;

    // What a tap on each choice does, also for tests.
    void chooseLanguage(const std::string& language);
    void chooseUnit(const std::string& unit);
    void chooseMap(const std::string& kind);
    void chooseScheme(const std::string& scheme);
    void toggleQuickTransition();

    const RadioSet* languages() const { return language_.get(); }

protected:
    void buildUI(platform::Group& group) override;

private:
    std::unique_ptr<RadioSet> language_, unit_, map_, scheme_;
    UiButton* quick_ = nullptr;
    bool quickTransition_ = false;
};

}  // namespace valdoria
