#pragma once
// A test-only scene that draws every part of the UI toolkit the screens build
// with (title bar, bottom bar, backgrounds, paragraphs, bullets, opening hours,
// category blocks, every kind of button, the star rating and the distance slider)
// on four pages, in the scheme of the
// moment, so a flow can take reference snapshots on each device and orientation.
#include <memory>
#include <string>

#include "app/libs/StarRating.h"
#include "app/libs/gpsLib.h"
#include "platform/core/Handle.h"
#include "platform/scene/Scene.h"
#include "tests/support/UiTestApp.h"

namespace gallery {

class GalleryScene : public platform::Scene {
public:
    GalleryScene(valdoria::testing::UiTestApp& app, valdoria::GpsLib& gpsLib) : app_(app), gpsLib_(gpsLib) {}

    void onCreate(const platform::SceneEvent&) override;

private:
    void build();
    void drawButtonsPage(platform::Group& g);
    void drawTextsPage(platform::Group& g);
    // The category block, circuit hours, accessibility icons and stars, from y in pane.
    void drawMore(platform::Group& pane, double y);
    // The star rating and the distance slider, with a line that tells what their
    // callbacks received. They stand at the same place on every device, so that one
    // flow can tap a star and drag the slider on all of them.
    void drawInputs(platform::Group& g);
    static constexpr double kInputsX = 20, kStarsY = 90, kSliderTop = 160, kSliderWidth = 280, kSeenY = 215;
    void drawBottomBar(platform::Group& g);

    valdoria::testing::UiTestApp& app_;
    valdoria::GpsLib& gpsLib_;
    std::unique_ptr<valdoria::StarRating> rating_;
    // What the inputs' callbacks received, kept across rebuilds.
    std::string ratingSeen_ = "no pick yet";
    double radiusKm_ = 25;
    int downs_ = 0, lifts_ = 0;
    platform::Text* seen_ = nullptr;
    std::string seenLine() const;
    enum class Page { Buttons, Texts, More, Inputs };
    Page page_ = Page::Buttons;
    bool white_ = false;
    platform::Handle resize_;
};

}  // namespace gallery
