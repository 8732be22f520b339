#include "app/Guide.h"

namespace valdoria {

namespace {

// Until start-up exists the guide shows its name, so a window says where it is.
class WelcomeScene : public platform::Scene {
public:
    explicit WelcomeScene(platform::System& sys) : sys_(sys) {}
    void onCreate(const platform::SceneEvent&) override {
        auto& d = sys_.display();
        double w = d.contentWidth(), h = d.contentHeight();
        d.newRect(&view(), w / 2, h / 2, w, h)->setFillColor({0.13, 0.15, 0.19, 1});
        platform::TextOptions title{"Valdoria Guide", "Roboto Medium", 26, 0, 0, platform::TextAlign::Center, w / 2, h / 2};
        d.newText(&view(), title)->setFillColor({1, 1, 1, 1});
    }

private:
    platform::System& sys_;
};

}  // namespace

Guide::Guide() = default;
Guide::~Guide() = default;

void Guide::start(platform::System& system) {
    sys_ = &system;
    system.scenes().registerScene("main", [&system] { return std::make_unique<WelcomeScene>(system); });
    system.scenes().gotoScene("main");
}

std::unique_ptr<platform::App> makeGuide() { return std::make_unique<Guide>(); }

}  // namespace valdoria
