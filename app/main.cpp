// Entry of the guide. Until its start-up module exists it shows its name, so a
// window opened by scripts/run says where it is.
#include "platform/host/RunHost.h"
#include "platform/host/System.h"

namespace {

class WelcomeScene : public platform::Scene {
public:
    explicit WelcomeScene(platform::System& sys) : sys_(sys) {}
    void onCreate(const platform::SceneEvent&) override {
        auto& d = sys_.display();
        double w = d.contentWidth(), h = d.contentHeight();
        auto* bg = d.newRect(&view(), w / 2, h / 2, w, h);
        bg->setFillColor({0.13, 0.15, 0.19, 1});
        platform::TextOptions title{"Valdoria Guide", "Roboto Medium", 26, 0, 0, platform::TextAlign::Center, w / 2, h / 2};
        d.newText(&view(), title)->setFillColor({1, 1, 1, 1});
    }

private:
    platform::System& sys_;
};

class GuideApp : public platform::App {
public:
    void start(platform::System& sys) override {
        sys.scenes().registerScene("main", [&sys] { return std::make_unique<WelcomeScene>(sys); });
        sys.scenes().gotoScene("main");
    }
};

}  // namespace

int main(int argc, char** argv) {
    return platform::runHost(argc, argv, [] { return std::make_unique<GuideApp>(); });
}
