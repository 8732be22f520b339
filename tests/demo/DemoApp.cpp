/*
 * Registers two scenes by name, opens the home one, and lets each scene move to the other through
 * the scene manager by that name. The home scene passes a "from" parameter, which the second
 * prints. Home draws its whole view in one build step, run at creation and on each resize while it
 * is showing, whereas its native text field lives only from show to hide. Handles kept as members
 * hold the connections, the alert and the tween, so that they can be cancelled.
 */
#include "tests/demo/DemoApp.h"

#include <string>

#include "platform/host/System.h"

namespace demo {

using namespace platform;

namespace {

constexpr Color kBackground{0.12, 0.14, 0.18, 1};
constexpr Color kAccent{0.16, 0.55, 0.85, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr int kRows = 20;
constexpr double kRowHeight = 44;

// Draws a scene's background and title; both scenes start the same way.
Text* drawFrame(Display& d, Group& view, const std::string& title) {
    // Shapes are placed by their centre: the rectangle at (w / 2, h / 2) covers the whole content
    // area, and the bar at y = 30, 60 high, spans 0 to 60 with the title on its middle line.
    double w = d.contentWidth(), h = d.contentHeight();
    d.newRect(&view, w / 2, h / 2, w, h)->setFillColor(kBackground);
    auto* bar = d.newRect(&view, w / 2, 30, w, 60);
    bar->setFillGradient(kAccent, {0.1, 0.3, 0.6, 1});
    auto* t = d.newText(&view, TextOptions{title, "Roboto Medium", 20, 0, 0, TextAlign::Center, w / 2, 30});
    t->setFillColor(kWhite);
    return t;
}

class HomeScene : public Scene {
public:
    explicit HomeScene(System& sys) : sys_(sys) {}

    void onCreate(const SceneEvent&) override { build(); }

    void onShow(const SceneEvent& e) override {
        if (e.phase == "will") {
            // Connected only while the scene shows, so a resize that comes while it is hidden does
            // not rebuild it.
            resize_ = sys_.runtime().resize.connect([this] { build(); });
            if (!field_) makeField();
        }
    }

    void onHide(const SceneEvent& e) override {
        if (e.phase == "will") {
            resize_.cancel();
            // A native field floats above every scene: it goes with the scene's showing.
            if (field_) field_->removeSelf();
            // onShow makes a field only when this is null, so clearing it is what brings the field
            // back on the next showing.
            field_ = nullptr;
        }
    }

private:
    // Starts from an empty view, so it can run any number of times. The old status text goes with
    // the old contents, which is why status_ is set again below; the status returns to "Ready".
    void build() {
        view().removeAll();
        Display& d = sys_.display();
        double w = d.contentWidth();
        drawFrame(d, view(), "Device layer demo");

        auto& widgets = sys_.widgets();
        ButtonOptions next;
        next.left = 20;
        next.top = 76;
        // Two buttons share the row with margins and a gap of 20: at w = 320 this one runs from 20
        // to 150 and the next from 170 to 300.
        next.width = w / 2 - 30;
        next.height = 40;
        next.label = "Next screen";
        next.fillColor = kAccent;
        widgets.newButton(&view(), next)->onRelease = [this](Button&) {
            sys_.scenes().gotoScene("demo.second", SceneOptions{"slideLeft", 400, {{"from", "home"}}});
        };

        ButtonOptions alert = next;
        alert.left = w / 2 + 10;
        alert.label = "Show alert";
        widgets.newButton(&view(), alert)->onRelease = [this](Button&) {
            // Button indexes count from 1, so 2 is "OK"; any other index is shown as Cancel.
            alert_ = sys_.native().showAlert("Demo alert", "Pick one of the two buttons.", {"Cancel", "OK"},
                                             [this](int index) { setStatus(index == 2 ? "Answer: OK" : "Answer: Cancel"); });
        };

        status_ = d.newText(&view(), TextOptions{"Ready", "Roboto", 15, w - 40, 0, TextAlign::Left, w / 2, 140});
        status_->setFillColor(kWhite);

        double top = 210;
        ScrollViewOptions so;
        so.left = 20;
        so.top = top;
        so.width = w - 40;
        // Stops 20 above the bottom edge: a content height of 568 gives 568 - 210 - 20 = 338.
        so.height = d.contentHeight() - top - 20;
        so.backgroundColor = Color{0.18, 0.2, 0.25, 1};
        ScrollView* list = widgets.newScrollView(&view(), so);
        for (int i = 1; i <= kRows; ++i) {
            ButtonOptions row;
            row.left = 0;
            // Measured from the top of the list's content, not the screen: row 16 starts at 15 *
            // 44 = 660. The height of 42 leaves a gap of 2 between rows.
            row.top = (i - 1) * kRowHeight;
            row.width = so.width;
            row.height = kRowHeight - 2;
            row.cornerRadius = 0;
            row.label = "Row " + std::to_string(i);
            row.fillColor = {0.22, 0.25, 0.31, 1};
            row.scrollParent = list;
            auto* b = widgets.newButton(list->content(), row);
            // The row number is captured by value because the loop is long over when a tap comes.
            b->onRelease = [this, i](Button&) { setStatus("Tapped row " + std::to_string(i)); };
        }
    }

    void makeField() {
        double w = sys_.display().contentWidth();
        field_ = sys_.native().newTextField(w / 2, 180, w - 40, 34);
        field_->setPlaceholder("Your name");
        field_->onUserInput = [this](const UserInputEvent& e) {
            if (e.phase == "submitted") setStatus("Hello, " + e.text);
        };
    }

    // Reads status_ at call time, so an alert answered after a rebuild writes to the new text and
    // not to the removed one.
    void setStatus(const std::string& text) {
        if (status_) status_->setText(text);
    }

    System& sys_;
    Text* status_ = nullptr;
    TextField* field_ = nullptr;
    Handle resize_;
    Handle alert_;
};

class SecondScene : public Scene {
public:
    explicit SecondScene(System& sys) : sys_(sys) {}

    void onCreate(const SceneEvent& e) override {
        Display& d = sys_.display();
        double w = d.contentWidth(), h = d.contentHeight();
        drawFrame(d, view(), "Second screen");
        // value() throws on JSON that is not an object, so the kind is checked first; a scene
        // opened without parameters gets an empty name.
        std::string from = e.params.is_object() ? e.params.value("from", "") : "";
        auto* info = d.newText(&view(), TextOptions{"Opened from " + from, "Roboto", 15, 0, 0, TextAlign::Center, w / 2, 100});
        info->setFillColor(kWhite);
        ball_ = d.newCircle(&view(), 40, h / 2, 20);
        ball_->setFillColor({0.95, 0.6, 0.2, 1});
        ButtonOptions back;
        back.left = w / 2 - 60;
        back.top = h - 80;
        back.width = 120;
        back.height = 40;
        back.label = "Back";
        back.fillColor = kAccent;
        sys_.widgets().newButton(&view(), back)->onRelease = [this](Button&) { goBack(); };
    }

    void onShow(const SceneEvent& e) override {
        // Waits for the end of the scene change, so the ball does not roll while the screen is
        // still sliding in.
        if (e.phase == "did") {
            double w = sys_.display().contentWidth();
            TweenParams roll;
            roll.x = w - 40;
            roll.rotation = 360;
            roll.timeMs = 800;
            roll.easing = Easing::InOutQuad;
            move_ = sys_.transitions().scoped(sys_.transitions().to(ball_, roll));
        }
    }

    void onHide(const SceneEvent& e) override {
        if (e.phase == "will") move_.cancel();
    }

    // Public because the app's back key handler calls it as well as the Back button.
    void goBack() { sys_.scenes().gotoScene("demo.home", SceneOptions{"slideRight", 400, {}}); }

private:
    System& sys_;
    Circle* ball_ = nullptr;
    Handle move_;
};

class DemoApp : public App {
public:
    // The factories and the key listener hold sys by reference, so it must outlive them. Both
    // scenes are registered before the first gotoScene, which finds its scene by name.
    void start(System& sys) override {
        sys.scenes().registerScene("demo.home", [&sys] { return std::make_unique<HomeScene>(sys); });
        sys.scenes().registerScene("demo.second", [&sys] { return std::make_unique<SecondScene>(sys); });
        back_ = sys.runtime().key.connect([&sys](const KeyEvent& k) {
            if (k.keyName != "back") return false;
            auto* second = dynamic_cast<SecondScene*>(sys.scenes().getScene("demo.second"));
            // The scene may exist without being the current one, so both are checked; false leaves
            // the key to the system.
            if (!second || sys.scenes().currentSceneName() != "demo.second") return false;
            // Only the release navigates, but the press is claimed too, so the system does not act
            // on half of a key the app handles.
            if (k.phase == KeyPhase::Up) second->goBack();
            return true;
        });
        sys.scenes().gotoScene("demo.home");
    }

private:
    Handle back_;
};

}  // namespace

std::unique_ptr<App> makeDemoApp() { return std::make_unique<DemoApp>(); }

}  // namespace demo
