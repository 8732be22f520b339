#pragma once
// The update screen, reached from the main menu: the date of the newest installed
// content, the button that looks for new content and downloads it at once, and the
// offline-mode choice (in offline mode no remote picture is fetched and the review
// button asks first). It is closed by its title bar's close button or the back key,
// is removed at every hide, and a download sends the app through the
// re-initialisation, which removes it too.
#include <memory>
#include <string>

#include "app/libs/RadioSet.h"
#include "app/screens/Screen.h"

namespace platform {
class Text;
}

namespace valdoria {

class PropertyMgr;

class Update : public Screen {
public:
    static constexpr const char* kSceneName = "screens.update";
    static constexpr double kButtonCornerRadius = 4;
    static constexpr double kRowHeight = 44;
    static constexpr double kButtonWidth = 240;

    explicit Update(Guide& guide);

    // The newest stamp of the installed content packages (the "dbFile-" keys of the
    // settings store), compared as text; "" when no package is installed.
    static std::string lastUpdateDate(const PropertyMgr& appProps);
    std::string getLastUpdateDate() const;

    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;

private:
    void chooseOfflineMode(const std::string& value);

    std::unique_ptr<RadioSet> offlineMode_;
    platform::Text* offlineInfo_ = nullptr;
};

}  // namespace valdoria
