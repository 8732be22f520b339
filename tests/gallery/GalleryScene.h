#pragma once
// A test-only scene that draws every part of the UI toolkit the screens build
// with (title bar, bottom bar, backgrounds, paragraphs, bullets, opening hours,
// category blocks and every kind of button) on two pages, in the scheme of the
// moment, so a flow can take reference snapshots on each device and orientation.
#include "platform/core/Handle.h"
#include "platform/scene/Scene.h"
#include "tests/support/UiTestApp.h"

namespace gallery {

class GalleryScene : public platform::Scene {
public:
    explicit GalleryScene(valdoria::testing::UiTestApp& app) : app_(app) {}

    void onCreate(const platform::SceneEvent&) override;

private:
    void build();
    void drawButtonsPage(platform::Group& g);
    void drawTextsPage(platform::Group& g);
    // The category block, circuit hours, accessibility icons and stars, from y in pane.
    void drawMore(platform::Group& pane, double y);
    void drawBottomBar(platform::Group& g);

    valdoria::testing::UiTestApp& app_;
    enum class Page { Buttons, Texts, More };
    Page page_ = Page::Buttons;
    bool white_ = false;
    platform::Handle resize_;
};

}  // namespace gallery
