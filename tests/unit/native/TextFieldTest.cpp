/*
 * Checks text entry from focus to callback: a tap or setKeyboardFocus picks a field, the typing
 * calls change its text at once, and the matching events wait in the loop until it is run. The
 * tests therefore look at the text and focus directly, then call runDue() before they compare the
 * events. They also cover what shows for secure and empty fields, and which fields refuse the
 * focus.
 */
#include <string>
#include <vector>

#include "NativeFixture.h"

using namespace platform;
using platform::testing_support::NativeFixture;

namespace {

// Copies the events in order of arrival, so they can be examined after the loop has run. The
// callback captures this, so the fixture must outlive its use.
struct TextEntry : NativeFixture {
    std::vector<UserInputEvent> events;
    void listen(TextField* f) {
        f->onUserInput = [this](const UserInputEvent& e) { events.push_back(e); };
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.phase);
        return out;
    }
};

}  // namespace

TEST_F(TextEntry, ATouchFocusesAndTypingSendsOneEditingEventPerCharacter) {
    TextField* field = ui.newTextField(160, 100, 200, 30);
    listen(field);
    field->setReturnKey(ReturnKey::Search);
    EXPECT_FALSE(ui.typeText("x"));  // no focus yet

    tapAt({160, 100});
    EXPECT_EQ(ui.focusedField(), field);
    // The é is two bytes in UTF-8 but one code point, so this call makes two editing events, and
    // the deletion below makes the third.
    EXPECT_TRUE(ui.typeText("Ré"));
    EXPECT_EQ(field->text(), "Ré");
    EXPECT_TRUE(events.empty());  // delivered by the loop
    EXPECT_TRUE(ui.deleteBackward());
    EXPECT_TRUE(ui.pressReturn());
    ui.setKeyboardFocus(nullptr);
    loop.runDue();

    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "editing", "editing", "editing", "submitted", "ended"}));
    EXPECT_EQ(events[1].newCharacters, "R");
    EXPECT_EQ(events[2].newCharacters, "é");  // whole code points, never half of one
    EXPECT_EQ(events[2].oldText, "R");
    EXPECT_EQ(events[2].text, "Ré");
    // A deletion is an editing event with no new characters; its text is already the shortened
    // one.
    EXPECT_EQ(events[3].newCharacters, "");
    EXPECT_EQ(events[3].text, "R");
    EXPECT_EQ(events[4].text, "R");
    EXPECT_EQ(events[4].target, field);
    EXPECT_EQ(field->returnKey(), ReturnKey::Search);
    EXPECT_EQ(ui.focusedField(), nullptr);
}

TEST_F(TextEntry, FocusMovesBetweenFieldsWithEndedThenBegan) {
    TextField* a = ui.newTextField(160, 100, 200, 30);
    TextField* b = ui.newTextField(160, 200, 200, 30);
    std::vector<std::string> log;
    // Both fields write to one log, so the order between the two fields is checked as well as the
    // order within one.
    a->onUserInput = [&](const UserInputEvent& e) { log.push_back("a " + e.phase); };
    b->onUserInput = [&](const UserInputEvent& e) { log.push_back("b " + e.phase); };
    ui.setKeyboardFocus(a);
    ui.setKeyboardFocus(a);  // already focused: nothing
    ui.setKeyboardFocus(b);
    loop.runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a ended", "b began"}));
}

TEST_F(TextEntry, ATextBoxTakesNewLinesWhereAFieldSubmits) {
    TextBox* box = ui.newTextBox(160, 300, 280, 120);
    listen(box);
    ui.setKeyboardFocus(box);
    // Three characters give three editing events, the line break among them, and pressReturn()
    // adds a fourth with another "\n".
    ui.typeText("a\nb");
    ui.pressReturn();
    loop.runDue();
    EXPECT_EQ(box->text(), "a\nb\n");
    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "editing", "editing", "editing", "editing"}));

    events.clear();
    box->onUserInput = nullptr;  // its "ended" is not what this part checks
    TextField* field = ui.newTextField(160, 100, 200, 30);
    listen(field);
    ui.setKeyboardFocus(field);
    // In a single-line field the "\n" submits and is not stored: one editing event for "a", then
    // "submitted".
    ui.typeText("a\n");
    loop.runDue();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "editing", "submitted"}));
}

TEST_F(TextEntry, SecureEntryIsDrawnAsBulletsAndAnEmptyFieldShowsItsPlaceholder) {
    TextField* user = ui.newTextField(160, 100, 200, 30);
    user->setPlaceholder("E-mail");
    TextField* password = ui.newTextField(160, 150, 200, 30);
    password->setSecure(true);
    // Three code points in four bytes: the three bullets expected below show that code points are
    // counted.
    password->setText("pé!");
    EXPECT_TRUE(user->showsPlaceholder());
    EXPECT_EQ(password->shownText(), "\u2022\u2022\u2022");

    auto texts = ui.visibleTexts();
    EXPECT_EQ(texts, (std::vector<std::string>{"E-mail", "\u2022\u2022\u2022"}));
    password->isVisible = false;
    EXPECT_EQ(ui.visibleTexts(), (std::vector<std::string>{"E-mail"}));
}

TEST_F(TextEntry, ARemovedFieldLosesTheFocusAndItsQueuedEvents) {
    TextField* field = ui.newTextField(160, 100, 200, 30);
    int got = 0;
    field->onUserInput = [&](const UserInputEvent&) { ++got; };
    ui.setKeyboardFocus(field);
    ui.typeText("abc");
    // The "began" and editing events are still waiting in the loop here, since it has not run yet.
    // Removal has to drop them, or the count would rise in runDue().
    field->removeSelf();
    EXPECT_EQ(ui.focusedField(), nullptr);
    EXPECT_FALSE(ui.typeText("d"));
    loop.runDue();
    EXPECT_EQ(got, 0);
}

TEST_F(TextEntry, AFieldCanBeMovedHiddenAndResizedLikeADisplayObject) {
    TextField* field = ui.newTextField(160, 100, 200, 30);
    // With the anchor at 0, 0 the position is the top left corner, so the bounds run from 10 to
    // 110 across and from 20 to 60 down.
    field->setAnchor(0, 0);
    field->x = 10;
    field->y = 20;
    field->setSize(100, 40);
    Bounds b = field->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 10);
    EXPECT_DOUBLE_EQ(b.yMax, 60);
    // This point lies near the new bottom right corner and well above the field's first place, so
    // a hit proves that touches follow the move and the resize.
    tapAt({105, 55});
    EXPECT_EQ(ui.focusedField(), field);

    // The focus is cleared first, or the checks below would see the focus left by the earlier tap.
    ui.setKeyboardFocus(nullptr);
    field->isVisible = false;
    tapAt({50, 40});
    EXPECT_EQ(ui.focusedField(), nullptr);

    field->isVisible = true;
    // The same point is inside the visible field, so it is the editable flag that refuses the
    // focus here, not a missed tap.
    field->setEditable(false);
    tapAt({50, 40});
    EXPECT_EQ(ui.focusedField(), nullptr);
}

TEST(ReturnKeys, NamesRoundTrip) {
    for (auto key : {ReturnKey::Default, ReturnKey::Done, ReturnKey::Next, ReturnKey::Search, ReturnKey::Go,
                     ReturnKey::Send}) {
        EXPECT_EQ(returnKeyByName(returnKeyName(key)), key);
    }
    // An unknown name gives an empty result and does not fall back to Default.
    EXPECT_FALSE(returnKeyByName("enter"));
}
