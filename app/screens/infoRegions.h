#pragma once
// The page of one tourist region, opened from the home screen's region icon: its
// contact actions on the title-bar line, its framed picture, its name and its text.
// A turn of the device, shown or hidden meanwhile, lays the page out again.
#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace platform {
class ScrollView;
}

namespace valdoria {

class InfoRegions : public Screen {
public:
    static constexpr const char* kSceneName = "screens.infoRegions";
    static constexpr double kPictureW = 720, kPictureH = 350;
    static constexpr double kBackMs = 250;

    explicit InfoRegions(Guide& guide);

    RegionRow regionItem;

    platform::ScrollView* page() const { return page_.get(); }
    // The drawn picture's width, 0 without a picture.
    double pictureWidth() const { return pictureWidth_; }

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;

protected:
    void buildUI(platform::Group& group) override;

private:
    void onBuildScreen2();
    // Draws the framed picture at the top of the page; returns where the text starts.
    double displayImg(platform::ScrollView* view, double width);

    platform::WeakRef<platform::ScrollView> page_;
    double pictureWidth_ = 0;
};

}  // namespace valdoria
