#pragma once
// Local pictures as full-screen pages: a carousel paged by swipes, a bullet per
// page that lights the page shown, and a close button. The pictures are files of a
// folder of the documents folder, named by a comma-separated list; each is scaled
// to fit the screen and centred, and one that is not a plain file name or does not
// load leaves its page empty. The screen is removed at every hide.
#include <memory>
#include <string>
#include <vector>

#include "app/screens/Screen.h"
#include "app/screens/pageControls.h"

namespace valdoria {

class Carousel;

class ShowImgCarousel : public Screen {
public:
    static constexpr const char* kSceneName = "screens.showImgCarousel";
    static constexpr double kPageTimeMs = 200;

    explicit ShowImgCarousel(Guide& guide);

    std::string localImgList, localImgPath;
    nlohmann::json urlImgList;  // kept, never shown
    Carousel* board = nullptr;
    const PageBullets* bullets() const { return bullets_.get(); }

    // The names of a list, split at commas, empty pieces left out.
    static std::vector<std::string> namesOf(const std::string& list);

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;

private:
    std::unique_ptr<PageBullets> bullets_;
};

}  // namespace valdoria
