#pragma once
// The trip screens on the whole guide over generated content: the trip list opened
// from the home screen, trips and days stored the way the screens store them, and the
// rows, buttons and overlays reached the way a finger reaches them.
#include <string>
#include <vector>

#include "app/libs/UiButton.h"
#include "app/screens/overlayAddToTrip.h"
#include "app/screens/overlayEditBox.h"
#include "app/screens/userTrip.h"
#include "app/screens/userTripList.h"
#include "platform/storage/SqliteDatabase.h"
#include "tests/unit/app/screens/BrowserFixture.h"

namespace trip_test {

using browser_test::kLat;
using browser_test::kLon;
using home_test::Boot;
using nlohmann::json;
using valdoria::TripDayRow;

inline constexpr const char* kList = "screens.userTripList";
inline constexpr const char* kTrip = "screens.userTrip";

class TripTest : public browser_test::BrowserTest {
protected:
    valdoria::UserTripList* tripList() { return dynamic_cast<valdoria::UserTripList*>(scenes().getScene(kList)); }
    valdoria::UserTrip* trip() { return dynamic_cast<valdoria::UserTrip*>(scenes().getScene(kTrip)); }
    valdoria::UserDB& db() { return *guide().userDB; }

    // The object of that name in the shown overlay, else in the shown screen.
    const platform::DisplayObject* shown(const std::string& name) {
        for (platform::Scene* scene : {scenes().overlay(), scenes().getScene(current())}) {
            auto* screen = dynamic_cast<valdoria::Screen*>(scene);
            if (!screen || !screen->sceneGroup) continue;
            if (auto* found = find(*screen->sceneGroup, name)) return found;
        }
        return nullptr;
    }
    const valdoria::UiButton* shownButton(const std::string& name) {
        return dynamic_cast<const valdoria::UiButton*>(shown(name));
    }
    void tapShown(const std::string& name) {
        const platform::DisplayObject* obj = shown(name);
        ASSERT_NE(obj, nullptr) << name << " on " << current() << " / " << scenes().overlayName();
        driver->tap(*obj);
        settle();
    }
    // Presses the alert's button (1 the first) and lets what it starts end.
    void answer(int button) {
        ASSERT_TRUE(alert().has_value());
        ASSERT_TRUE(sys().native().pressAlertButton(button));
        settle();
    }

    // From the home screen to the trip list, as its tile does.
    void openList() {
        valdoria::goToScreen(scenes(), kList, platform::SceneOptions{"", 0, nullptr});
        settle();
        ASSERT_EQ(current(), kList);
    }
    void openTrip(std::int64_t tripId) {
        valdoria::goToScreen(scenes(), kTrip, platform::SceneOptions{"", 0, {{"itemID", tripId}}});
        settle();
        ASSERT_EQ(current(), kTrip);
    }
    // Names a trip through the list's "+" and its text entry.
    void createThroughList(const std::string& name) {
        tapShown("tripList.add");
        ASSERT_EQ(scenes().overlayName(), valdoria::OverlayEditBox::kSceneName);
        driver->type(name);
        tapShown("editBox.action");
    }

    // The list view of the shown trip: each row as "HEADER" or the item's id.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        valdoria::UserTrip* t = trip();
        platform::TableView* view = t ? t->listView() : nullptr;
        for (size_t i = 1; view && i <= view->getNumRows(); ++i) {
            const json& p = view->rowParams(i)->params;
            if (p.contains("index")) {
                out.push_back(t->itemTable[p["index"].get<size_t>() - 1].id);
            } else {
                out.push_back(p.value("periodName", ""));
            }
        }
        return out;
    }
    // Taps a button drawn in row index of the trip's list (scrolled into view first).
    void tapInRow(size_t index, const std::string& name) {
        platform::TableView* view = trip()->listView();
        ASSERT_NE(view, nullptr);
        view->scrollToIndex(index);
        driver->idle();
        platform::Group* row = view->row(index);
        ASSERT_NE(row, nullptr) << index;
        const platform::DisplayObject* button = find(*row, name);
        ASSERT_NE(button, nullptr) << name << " in row " << index;
        driver->tap(*button);
        settle();
    }
    void tapRowOf(size_t index) {
        platform::TableView* view = trip()->listView();
        view->scrollToIndex(index);
        driver->idle();
        platform::Group* row = view->row(index);
        ASSERT_NE(row, nullptr) << index;
        const auto bounds = row->contentBounds();
        driver->tapAt((bounds.xMin + bounds.xMax) / 2 - 60, (bounds.yMin + bounds.yMax) / 2);
        settle();
    }
    // The first row index (from 1) of the trip list showing the item, or 0.
    size_t rowOf(const std::string& id, size_t from = 1) {
        const auto r = rows();
        for (size_t i = from; i <= r.size(); ++i) {
            if (r[i - 1] == id) return i;
        }
        return 0;
    }

    TripDayRow storedDay(std::int64_t tripId, std::int64_t position) {
        auto days = db().getTripDayListTable(tripId);
        EXPECT_GE(static_cast<std::int64_t>(days.size()), position);
        return days.at(static_cast<size_t>(position - 1));
    }
    // The first ids of the content's places or events.
    std::vector<std::string> contentIds(const char* file, const char* table, int count) {
        auto content = platform::Database::openReadOnly(sys().folders().documents / file);
        std::vector<std::string> ids;
        if (!content) return ids;
        auto st = content->prepare(std::string("SELECT id FROM ") + table + " ORDER BY id LIMIT :n");
        if (st) st->bind("n", static_cast<std::int64_t>(count));
        while (st && st->step()) ids.push_back(st->text(0).value_or(""));
        return ids;
    }
    std::vector<std::string> places(int count) { return contentIds("data.db", "poi", count); }
    std::vector<std::string> events(int count) { return contentIds("events.db", "events", count); }
};

}  // namespace trip_test
