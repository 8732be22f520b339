// The item page over generated content: its blocks, the user-choice bar that writes
// user.db and myTrip.db (and shows them again after a restart), the contact bar's
// calls, the booking bar and its address, the member logo, and the edit-mode
// removal of the list builders.
#include "tests/unit/app/screens/BrowserFixture.h"

#include "app/database/contentFields.h"
#include "app/libs/UiButton.h"
#include "app/libs/strLib.h"
#include "app/render/itemBars.h"
#include "platform/storage/SqliteDatabase.h"
#include "tests/support/TempDir.h"

namespace browser_test {
namespace {

namespace fs = std::filesystem;

// The tests draw an item page directly with page() and then find its parts by object name, without
// going through the browser. Only one page exists at a time, so a name found by onPage() belongs
// to the latest drawing, and pointers taken from an earlier one must not be used after the next
// call.
class ItemPageTest : public BrowserTest {
protected:
    // The page of item, drawn on top of everything in a group of its own.
    platform::Group& page(const valdoria::PoiRow& item, std::optional<std::string> filter = std::nullopt,
                          std::optional<std::string> addToTrip = std::nullopt) {
        // The former page goes first, or its objects would lie under the new one with the same
        // names. The reference is weak, so a group that has already gone is simply not removed
        // again.
        if (page_) page_->removeSelf();
        auto& display = sys().display();
        const valdoria::UiLib& ui = *guide().uiLib;
        page_ = platform::WeakRef<platform::Group>(display.newGroup(nullptr));
        valdoria::ItemPageParams p;
        // The page keeps 2 free at the top and at the bottom: with viewY 60 and a screen 480 high,
        // it starts at 62, is 416 high and ends at 478.
        p.top = ui.viewY + 2;
        p.width = display.contentWidth();
        p.height = display.contentHeight() - ui.viewY - 4;
        p.group = page_.get();
        p.item = item;
        p.filterUserChoice = std::move(filter);
        p.addToTrip = std::move(addToTrip);
        guide().renderItems->POI(p);
        return *page_.get();
    }
    const platform::DisplayObject* onPage(const std::string& name) { return page_ ? find(*page_.get(), name) : nullptr; }
    // Null means either that the object is missing or that it is something other than a UiButton,
    // so this suits checks on buttons only.
    const valdoria::UiButton* button(const std::string& name) {
        return dynamic_cast<const valdoria::UiButton*>(onPage(name));
    }
    // Scrolls the page so that the named object of its scroll view stands near the top.
    void reveal(const std::string& name) {
        const platform::DisplayObject* obj = onPage(name);
        platform::ScrollView* view = guide().renderItems->lastScrollView();
        // A failed ASSERT leaves only this helper and not the test that called it, so callers
        // carry on after it.
        ASSERT_TRUE(obj && view) << name;
        // Only direct children of the scrolled content are moved, since y counts from the parent.
        // An object at y = 400 gives -380 and so stands 20 below the top edge; an object
        // elsewhere, such as in a bar of its own, leaves the scroll position alone.
        if (obj->parent() == view->content()) view->setContentPosition({0, -obj->y + 20});
    }
    void tapOnPage(const std::string& name) {
        reveal(name);
        const platform::DisplayObject* obj = onPage(name);
        // Checked again because a failure inside reveal does not stop this method.
        ASSERT_NE(obj, nullptr) << name;
        driver->tap(*obj);
        driver->idle();
    }
    // A place of the content with what the test asks for.
    valdoria::PoiRow place(const std::function<bool(const valdoria::PoiRow&)>& wanted) {
        // Searches four themes of one region and returns the first whole row that meets the wish.
        // Tests describe the item they need in this way, so they do not depend on ids of the
        // generated content.
        valdoria::ThematicQuery q;
        q.eType = "h";
        q.queryWhere = "region";
        q.regId = 1;
        for (const char* theme : {"h", "v", "r", "a"}) {
            q.eType = theme;
            // The lists' rows hold only the list's columns: the test looks at whole rows.
            for (auto& row : guide().query->queryThematic(q).rows) {
                // The details are read before the wish is asked, because fields such as the
                // address may be absent from a list row and would make a fitting place look unfit.
                auto whole = guide().query->itemDetails(row);
                if (whole && wanted(*whole)) return *whole;
            }
        }
        // An ASSERT cannot be used in a function that returns a value. This marks the test as
        // failed and still hands back a row, an empty one.
        ADD_FAILURE() << "no such place in the content";
        return {};
    }
    // The addresses handed to the system so far, oldest first; the list grows through a test, so
    // checks look at its size or its last entry.
    std::vector<json> opened() { return sys().recorder().callsOf("openURL"); }

    platform::WeakRef<platform::Group> page_;
};

TEST_F(ItemPageTest, APageShowsTheBlocksItsItemHas) {
    boot(Boot().in("en"));
    // The wish names each field behind a block checked below, so a missing block is the page's
    // doing and not a gap in the item.
    const auto full = place([](const auto& r) {
        return r.img && r.hStars && r.address && r.eBHour && r.reservable == "1";
    });
    page(full);
    EXPECT_NE(onPage("item.picture"), nullptr);
    EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(*full.name)));
    EXPECT_NE(onPage("item.stars"), nullptr);
    EXPECT_NE(onPage("item.address"), nullptr);
    // The address has to be scrolled into view before its text can be expected on the screen.
    reveal("item.address");
    EXPECT_TRUE(driver->shows(*full.address));
    EXPECT_TRUE(driver->shows(text("poi.address")));
    for (const char* choice : {"choice.favorite", "choice.toSee", "choice.visited", "choice.trip"})
        EXPECT_NE(button(choice), nullptr) << choice;
    // The content turns weather, reviews and booking on: three buttons and the booking bar.
    for (const char* name : {"item.weather", "item.share", "item.reviews", "item.booking"})
        EXPECT_NE(onPage(name), nullptr) << name;
    EXPECT_EQ(analytics("VisitItem").size(), 1u);
    // A list's row, which holds only what the list shows, opens the same page: it reads the rest.
    page(valdoria::contentFields::listColumnsOf(full));
    reveal("item.address");
    EXPECT_TRUE(driver->shows(*full.address));
    EXPECT_NE(onPage("item.booking"), nullptr);
    EXPECT_NE(onPage("item.stars"), nullptr);

    // The counterpart: an item with no picture that cannot be booked, while the content still has
    // booking turned on. The bar therefore needs both the flag and the item.
    const auto bare = place([](const auto& r) { return !r.img && r.reservable != "1"; });
    page(bare);
    EXPECT_EQ(onPage("item.picture"), nullptr);
    EXPECT_EQ(onPage("item.booking"), nullptr) << "not bookable";
    // Three drawings by now: the full row, the same item from its list columns, and the bare one.
    EXPECT_EQ(analytics("VisitItem").size(), 3u) << "every drawing logs one";

    // With the flags off: one share button across the page and no booking bar.
    guide().updateApp->info->showMeteo = 0;
    guide().updateApp->info->showComments = 0;
    guide().updateApp->info->showHotelReservation = 0;
    // The flags are read when the page is drawn, so the same item has to be drawn again to show
    // their effect.
    page(full);
    EXPECT_EQ(onPage("item.booking"), nullptr);
    EXPECT_EQ(onPage("item.weather"), nullptr);
    EXPECT_EQ(onPage("item.reviews"), nullptr);
    ASSERT_NE(button("item.share"), nullptr);
    // With weather and reviews gone, the share button takes their room as well and spans the full
    // width.
    EXPECT_DOUBLE_EQ(button("item.share")->rect->width(), sys().display().contentWidth());
}

TEST_F(ItemPageTest, OfflineTheReviewsAskFirst) {
    boot(Boot().in("en").withSettings({{"offlineMode", "yes"}}));
    const auto item = place([](const auto&) { return true; });
    page(item);
    tapOnPage("item.reviews");
    auto asked = sys().native().currentAlert();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, text("update.offlineMode"));
    // The order of the buttons gives the numbers used below: 1 is no and 2 is yes.
    EXPECT_EQ(asked->buttons, (std::vector<std::string>{text("app.no"), text("app.yes")}));
    ASSERT_TRUE(driver->pressAlert(1));
    settle();
    // Refusing opens no screen, so the page is still there and the same button can be tapped once
    // more.
    EXPECT_EQ(current(), home_test::kHome);
    tapOnPage("item.reviews");
    ASSERT_TRUE(driver->pressAlert(2));
    settle();
    EXPECT_EQ(current(), "screens.ratePOI");
    EXPECT_EQ(screen(current())->params, json({{"itemId", item.id}}));
}

// The row is made by hand, since the test needs exact dates. The same event is drawn twice, and
// the end date alone decides between the period and the notice for the last day.
TEST_F(ItemPageTest, AnEventShowsItsDatesOrTheLastDayOnItsLastDay) {
    boot(Boot().in("fr"));
    valdoria::PoiRow event;
    event.id = "e1";
    event.name = "Concert";
    event.isEvent = true;
    event.bDate = "2026-06-01";
    event.eDate = "2026-06-30";
    page(event);
    EXPECT_TRUE(driver->shows("Du 2026-06-01 au 2026-06-30"));
    // Today's date comes from the app's own clock, so the last day is met whatever date the app
    // was booted with.
    event.eDate = guide().dateLib->getCurrentDate();
    page(event);
    EXPECT_TRUE(driver->shows(valdoria::StrLib::utf8Upper(text("events.lastDayToday"))));
}

// Each button is pressed twice, on and off, and checked in three places: the stored state, the
// look of the button and the raw rows of its list. The second half carries the database files into
// a new run.
TEST_F(ItemPageTest, TheListButtonsWriteAndClearTheirRowsAndAreShownAgainAfterARestart) {
    boot(Boot().in("en"));
    const auto item = place([](const auto& r) { return r.id.size() > 2; });
    page(item);
    struct Case {
        const char* button;
        const char* list;
        // A pointer to the flag that belongs to the button, which lets one loop check all three
        // choices.
        bool valdoria::UserChoiceState::*state;
    };
    const Case cases[] = {{"choice.favorite", "favorite", &valdoria::UserChoiceState::favorite},
                          {"choice.toSee", "toSee", &valdoria::UserChoiceState::toSee},
                          {"choice.visited", "visited", &valdoria::UserChoiceState::visited}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        tapOnPage(c.button);
        EXPECT_TRUE(guide().userDB->getUserChoiceState(item.id).*c.state);
        EXPECT_TRUE(button(c.button)->isSelected());
        auto rows = guide().userDB->queryRawUserchoiceItems(c.list);
        // Exactly one row: each turn of the loop clears its mark, so nothing of an earlier choice
        // is left over.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].type, 0);
        tapOnPage(c.button);
        EXPECT_FALSE(guide().userDB->getUserChoiceState(item.id).*c.state);
        EXPECT_FALSE(button(c.button)->isSelected());
        EXPECT_TRUE(guide().userDB->queryRawUserchoiceItems(c.list).empty());
    }
    const auto added = analytics("AddItemTo");
    // Six taps have been made by now, three on and three off, and three events were logged.
    ASSERT_EQ(added.size(), 3u) << "only turning a choice on logs";
    EXPECT_EQ(added[0]["params"]["ref"], "favorite");
    EXPECT_EQ(added[0]["params"]["itemId"], item.id);

    // Kept across a restart: marked favourite and visited, the next run shows them so.
    tapOnPage("choice.favorite");
    tapOnPage("choice.visited");
    test_support::TempDir saved;
    const auto docs = sys().folders().documents;
    // The files are set aside in a folder of the test's own before the next boot, which then
    // receives them from there.
    fs::copy_file(docs / "user.db", saved.path() / "user.db");
    fs::copy_file(docs / "myTrip.db", saved.path() / "myTrip.db");
    boot(Boot().in("en").carrying({saved.path() / "user.db", saved.path() / "myTrip.db"}));
    page(item);
    EXPECT_TRUE(button("choice.favorite")->isSelected());
    // The choice that was switched on and off again must come back unmarked, which shows that
    // clearing lasts as well.
    EXPECT_FALSE(button("choice.toSee")->isSelected());
    EXPECT_TRUE(button("choice.visited")->isSelected());
}

// With no trip stored, the button first creates one named after the current date and then opens
// the overlay to place the item in it. With a trip present it skips the creation.
TEST_F(ItemPageTest, TheTripButtonMakesAFirstTripAndOpensTheOverlay) {
    boot(Boot().in("en"));
    const auto item = place([](const auto&) { return true; });
    page(item);
    // The count of one below proves a creation only if there was nothing before.
    ASSERT_TRUE(guide().userDB->getAllMyTrip().empty());
    tapOnPage("choice.trip");
    auto trips = guide().userDB->getAllMyTrip();
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].name, text("trip.autoName") + " " + guide().dateLib->getCurrentDate());
    EXPECT_EQ(scenes().overlayName(), "screens.overlayAddToTrip");
    EXPECT_EQ(dynamic_cast<valdoria::Screen*>(scenes().overlay())->params,
              json({{"itemID", item.id}, {"itemType", 0}, {"setMode", "auto"}}));
    ASSERT_EQ(analytics("Trip").size(), 1u);
    EXPECT_EQ(analytics("Trip")[0]["params"]["action"], "create");
    // The overlay has to be closed first, as it would otherwise still cover the page for the
    // second press.
    ASSERT_TRUE(driver->back());
    driver->idle();
    // A second press with a trip present makes none.
    page(item);
    tapOnPage("choice.trip");
    EXPECT_EQ(guide().userDB->getAllMyTrip().size(), 1u);
}

// Opened with addToTrip, the browser serves to pick one item: the trip button then adds it, logs
// that and returns to the trip, where it would otherwise open the overlay.
TEST_F(ItemPageTest, PickingForATripSlotLeavesTheBrowserWithOneAddEvent) {
    boot(Boot().in("en"));
    fix();
    // The trip screen is opened first so that the browser has it as the place to return to.
    valdoria::goToScreen(scenes(), "screens.userTrip", platform::SceneOptions{"", 0, {}});
    settle();
    valdoria::goToScreen(scenes(), valdoria::WhatToDo::kSceneName,
                         platform::SceneOptions{"", 0, {{"catId", "h"}, {"titleId", "home.hotel"}, {"addToTrip", "trip.noon"}}});
    settle();
    tapCategory("wtd.all");
    tapRow(1);
    // Page 3 is the item page; the trip button tapped next belongs to it.
    ASSERT_EQ(browser()->displayPage, 3);
    // The id is copied before the tap, because the browser is left by it and its table should not
    // be read afterwards.
    const std::string id = (*browser()->itemTable)[0].id;
    tapNamed("choice.trip");
    settle();
    EXPECT_EQ(current(), "screens.userTrip");
    EXPECT_EQ(scenes().overlayName(), "") << "no overlay in this mode";
    const auto trip = analytics("Trip");
    ASSERT_EQ(trip.size(), 2u);
    // The add event is the second of the two. Its slot is the value passed in as addToTrip, and
    // its position is the one that fix() has set.
    EXPECT_EQ(trip[1]["params"], json({{"action", "add"}, {"id", id}, {"subId", 0}, {"other", "trip.noon"}, {"user", "n/a"},
                                       {"lat", kLat}, {"lon", kLon}}));
}

TEST_F(ItemPageTest, TheDisabledListButtonIsTheOneOfTheListShown) {
    boot(Boot().in("en"));
    const auto item = place([](const auto&) { return true; });
    // The filter names the list the page was opened from. The button of that list is disabled, and
    // a tap on it must leave the database unchanged.
    page(item, "favorite");
    EXPECT_TRUE(button("choice.favorite")->isDisable);
    tapOnPage("choice.favorite");
    EXPECT_FALSE(guide().userDB->getUserChoiceState(item.id).favorite);
    page(item, "fromTrip");
    EXPECT_TRUE(button("choice.trip")->isDisable);
    EXPECT_FALSE(button("choice.favorite")->isDisable);
}

// Directions, phone and mail hand an address to the system, while the web page opens on a screen
// inside the app. The steps build on each other, since the recorded addresses and events add up
// through the test.
TEST_F(ItemPageTest, TheContactBarOpensDirectionsPhoneMailAndTheWebPage) {
    boot(Boot().in("fr"));
    valdoria::PoiRow item;
    item.id = "h-77";
    item.name = "Auberge";
    item.lat = 46.1;
    item.lon = -73.5;
    item.phone = "+1 450 555 0100";
    item.email = "accueil+sejour@auberge.example";
    item.web = "https://auberge.example/ici?x=1";
    page(item);
    const std::string base = valdoria::HelperLib::kDefaultWebMap;

    tapOnPage("contact.directions");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0]["url"], base + "/maps?daddr=46.1,-73.5") << "no start without a fix";
    // From here on a position is known, so the same button also sends the start as saddr, latitude
    // before longitude.
    fix();
    tapOnPage("contact.directions");
    EXPECT_EQ(opened()[1]["url"], base + "/maps?saddr=45.99,-73.27&daddr=46.1,-73.5");

    tapOnPage("contact.phone");
    auto shown = sys().native().currentAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, *item.phone);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Annuler", "Appeler"}));
    ASSERT_TRUE(driver->pressAlert(1));
    EXPECT_EQ(opened().size(), 2u) << "cancel calls nobody";
    tapOnPage("contact.phone");
    ASSERT_TRUE(driver->pressAlert(2));
    // The number is encoded for use in an address: the plus becomes %2B and each space %20.
    EXPECT_EQ(opened().back()["url"], "tel:%2B1%20450%20555%200100");

    tapOnPage("contact.mail");
    // The plus of the name is encoded as %2B, while the @ between name and host has to stay as it
    // is.
    EXPECT_EQ(opened().back()["url"], "mailto:accueil%2Bsejour@auberge.example");

    std::vector<std::string> refs;
    for (const auto& e : analytics("ActionOnItem")) refs.push_back(e["params"]["ref"]);
    // Two phone taps give a single phone event: the cancelled one is not logged.
    EXPECT_EQ(refs, (std::vector<std::string>{"carDirection", "carDirection", "phone", "email"}));

    tapOnPage("contact.web");
    settle();
    EXPECT_EQ(current(), "screens.embedWebsite");
    EXPECT_EQ(screen(current())->params, json({{"url", *item.web}}));
}

TEST_F(ItemPageTest, OnlyWebAddressesGetAWebButtonAndAnItemWithoutContactsGetsNone) {
    boot(Boot().in("en"));
    valdoria::PoiRow item;
    item.id = "x1";
    // Three addresses with another scheme and one with none at all: each must leave the button
    // out, and not merely make it do nothing.
    for (const char* web : {"javascript:alert(1)", "file:///etc/passwd", "ftp://host/x", "auberge.example"}) {
        SCOPED_TRACE(web);
        item.web = web;
        page(item);
        EXPECT_EQ(onPage("contact.web"), nullptr);
    }
    item.web = "http://auberge.example";
    page(item);
    const auto* web = onPage("contact.web");
    ASSERT_NE(web, nullptr);
    // One button, centred on the page.
    const auto bounds = web->contentBounds();
    // With one contact the button stands in the middle; the tolerance of 1 allows for rounding in
    // the layout.
    EXPECT_NEAR((bounds.xMin + bounds.xMax) / 2, sys().display().contentWidth() / 2, 1);

    item.web.reset();
    page(item);
    const auto* bar = dynamic_cast<const platform::Group*>(onPage("contactBar"));
    ASSERT_NE(bar, nullptr);
    // The bar itself is still made for an item without contacts, only with nothing in it.
    EXPECT_EQ(bar->numChildren(), 0u);
    EXPECT_EQ(guide().itemBars->displayContactBar(page_.get(), {}, 40, 300), 78);
}

// The reference is the part of the id after the dash: h-123 gives 123, h-9 & co gives
// 9%20%26%20co, and h1, without a dash, gives an empty value. The first added parameter follows &
// if the base address already has a query and ? if it has none.
TEST_F(ItemPageTest, TheBookingAddressEncodesItsValuesAfterTheBaseQuery) {
    struct Case {
        std::string now, target, id, expected;
    };
    // The stay runs from today to tomorrow by the calendar, so 2026-12-31 leads into 2027. Adding
    // 24 hours would not do: when the clocks go back, 00:30 on 1 November plus 24 hours is 23:30
    // on the same day.
    const std::vector<Case> cases = {
        {"2026-06-15 10:00", "https://book.example/sejour?lang=fr", "h-123",
         "https://book.example/sejour?lang=fr&dateFrom=2026-06-15&dateTo=2026-06-16&NbAdultes1=2&NbEnfants1=0&Reference=123"},
        {"2026-12-31 22:00", "https://book.example/sejour", "h-9 & co",
         "https://book.example/sejour?dateFrom=2026-12-31&dateTo=2027-01-01&NbAdultes1=2&NbEnfants1=0&Reference=9%20%26%20co"},
        // The night the clocks go back is still one night.
        {"2026-11-01 00:30", "https://book.example/s", "h-5",
         "https://book.example/s?dateFrom=2026-11-01&dateTo=2026-11-02&NbAdultes1=2&NbEnfants1=0&Reference=5"},
        {"2026-06-15 10:00", "https://book.example/s?a=b", "h1",
         "https://book.example/s?a=b&dateFrom=2026-06-15&dateTo=2026-06-16&NbAdultes1=2&NbEnfants1=0&Reference="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now + " " + c.id);
        // Each case boots anew because the start date comes from the clock of the app.
        boot(Boot().in("en").at(c.now));
        EXPECT_EQ(guide().renderItems->bookingAddress(c.target, c.id), c.expected);
    }
    // The bar itself opens the web page with the content's address.
    const auto bookable = place([](const auto& r) { return r.reservable == "1"; });
    page(bookable);
    tapOnPage("item.booking");
    settle();
    ASSERT_EQ(current(), "screens.embedWebsite");
    // The expected address is computed by the method checked above, under the same boot and thus
    // for the same day; what is tested here is that the bar passes it on.
    EXPECT_EQ(screen(current())->params["url"],
              guide().renderItems->bookingAddress(*guide().updateApp->info->hotelReservationTargetUrl, bookable.id));
    EXPECT_EQ(analytics("Buy").size(), 1u);
}

// The logo name comes from the content database and becomes part of a path. A plain name is looked
// up under members/, while one that contains a folder, a step upwards or an absolute path is
// dropped and the button is drawn without a picture.
TEST_F(ItemPageTest, AMemberLogoIsOnePlainNameOfTheMembersFolder) {
    boot(Boot().in("en"));
    const auto member = place([](const auto& r) { return r.member.has_value(); });
    page(member);
    const auto* logo = button("item.member");
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->params().iconNormal);
    EXPECT_EQ(logo->params().iconNormal->rfind("members/", 0), 0u);

    // The database the app reads is changed through a second connection, so the page meets the new
    // names as ordinary content.
    auto db = platform::Database::openReadWrite(sys().folders().documents / "data.db", false);
    ASSERT_TRUE(db);
    auto update = db->prepare("UPDATE members SET logo = ? WHERE eCat = ?");
    ASSERT_TRUE(update);
    for (const char* bad : {"../appSettings.params", "sub/x.png", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        // A statement that has been stepped must be reset before new values can be bound to it.
        update->reset();
        update->bind(1, std::string(bad));
        update->bind(2, *member.member);
        update->step();
        // The logo is read again with each drawing, so the page has to be redrawn after the
        // update.
        page(member);
        ASSERT_NE(button("item.member"), nullptr);
        EXPECT_FALSE(button("item.member")->params().iconNormal) << "treated as no logo";
    }
    // The button works without a picture too and still leads to the member.
    tapOnPage("item.member");
    settle();
    EXPECT_EQ(current(), "screens.displayMember");
}

// One removal has to change the list's rows, the stored mark and the table shared with the caller.
// The rows that remain must still lead to their own items, both in this list and in one built
// later from the same table.
TEST_F(ItemPageTest, EditModeRemovalsDeleteTheRowTheMarkAndTheItemOfTheSharedTable) {
    boot(Boot().in("en"));
    auto table = std::make_shared<valdoria::ItemTable>();
    for (int i = 1; i <= 50; ++i) {
        valdoria::PoiRow row;
        row.id = "p" + std::to_string(i);
        row.name = "Place " + std::to_string(i);
        row.eCat = "h10,";
        table->push_back(row);
        // Each place is marked as a favourite first, so that the removal has a stored mark to
        // clear.
        guide().userDB->updateFavorite(row.id, true, 0);
    }
    platform::Group* group = sys().display().newGroup(nullptr);
    valdoria::ItemListParams p;
    p.width = sys().display().contentWidth();
    p.top = 80;
    p.height = 500;
    p.group = group;
    p.itemTable = table;
    std::vector<size_t> touched;
    p.onRowTouch = [&](size_t pos) { touched.push_back(pos); };
    valdoria::ItemListView* list = guide().renderLists->managePOIList(p);
    // These 50 rows are not the 50 places: the first 49 places are listed, and the last row offers
    // to show more.
    ASSERT_EQ(list->getNumRows(), 50u);
    // Both values are set on a list already built, so the rows have to be loaded again to get
    // their remove buttons. The value of viewing names the mark that a removal clears.
    list->inEditMode = 1;
    list->viewing = "favorite";
    list->reloadData();
    driver->idle();

    auto removeRow = [&](size_t index) {
        // The row is fetched by its index at each call, as the rows move up after a removal.
        platform::Group* row = list->row(index);
        ASSERT_NE(row, nullptr);
        const platform::DisplayObject* remove = find(*row, "list.remove");
        ASSERT_NE(remove, nullptr);
        driver->tap(*remove);
        driver->idle();
    };
    removeRow(2);
    EXPECT_EQ(list->getNumRows(), 49u);
    EXPECT_EQ(table->size(), 49u);
    EXPECT_FALSE(guide().userDB->getUserChoiceState("p2").favorite);
    EXPECT_TRUE(guide().userDB->getUserChoiceState("p3").favorite);
    EXPECT_TRUE(touched.empty()) << "the remove button opens nothing";
    // The rows after the removed one still open their own item.
    driver->tap(*list->row(2));
    driver->idle();
    ASSERT_EQ(touched.size(), 1u);
    // Positions handed to onRowTouch count from 1. After p2 has gone, p3 is second in the table,
    // so position 2 is read at index 1.
    EXPECT_EQ((*table)[touched[0] - 1].id, "p3");
    // The show-more row brings the 50th place, which now stands 49th in the table.
    ASSERT_TRUE(list->isShowMore(49));
    // The last row lies far below the visible part and has to be scrolled into view before it can
    // be tapped.
    list->scrollToIndex(49);
    driver->idle();
    driver->tap(*list->row(49));
    driver->idle();
    // The number stays the same: 48 places and the show-more row before the tap, 49 places and no
    // such row after it.
    EXPECT_EQ(list->getNumRows(), 49u);
    EXPECT_EQ((*table)[*list->itemAt(49) - 1].id, "p50");

    // A list built again from the shared table does not show the removed place.
    group->removeSelf();
    group = sys().display().newGroup(nullptr);
    p.group = group;
    valdoria::ItemListView* again = guide().renderLists->managePOIList(p);
    for (size_t i = 1; i <= again->getNumRows(); ++i) {
        // A row need not stand for an item, so an empty position is passed over.
        if (auto pos = again->itemAt(i)) {
            EXPECT_NE((*table)[*pos - 1].id, "p2");
        }
    }
    group->removeSelf();
}

// The filter is called directly on four sample rows, without drawing a list. Each case gives a
// kind, a key and a type, and the answers expected for the four rows.
TEST_F(ItemPageTest, TheListFiltersFollowTheirKindAndKey) {
    boot(Boot().in("en"));
    using Kind = valdoria::ItemListView::Kind;
    // The samples differ in where a key can match: the place holds two categories, the restaurant
    // also a food code, the event a category and the event flag, and the last row nothing.
    valdoria::PoiRow place, resto, event, bare;
    place.eCat = "h10,h12,";
    resto.eFood = "q11,";
    resto.eCat = "r10,";
    event.isEvent = true;
    event.eCat = "k12,";
    struct Case {
        Kind kind;
        std::optional<std::string> catKey, eType;
        bool showEvents;
        std::vector<bool> listed;  // place, resto, event, bare
    };
    // The key h12 is found in h10,h12, and the key q11 in the food codes. Without a key, a list of
    // places takes even the bare row. With type 1, showEvents swaps the place for the event,
    // although k12 does not contain h. A list of events takes only rows with the event flag, and
    // k13 excludes the event because its category is k12.
    const std::vector<Case> cases = {
        {Kind::Places, std::nullopt, std::nullopt, false, {true, true, true, true}},
        {Kind::Places, "h12", "h", false, {true, false, false, false}},
        {Kind::Places, "q11", "r", false, {false, true, false, false}},
        {Kind::Places, "h", "1", false, {true, false, false, false}},
        {Kind::Places, "h", "1", true, {false, false, true, false}},
        {Kind::Places, "", "h", false, {true, true, true, false}},
        {Kind::Events, "wtd.all", std::nullopt, false, {false, false, true, false}},
        {Kind::Events, "k12", std::nullopt, false, {false, false, true, false}},
        {Kind::Events, "", std::nullopt, false, {false, false, true, false}},
        {Kind::Events, "k13", std::nullopt, false, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catKey.value_or("(none)") + " " + c.eType.value_or("(none)"));
        valdoria::ItemListParams p;
        p.catKey = c.catKey;
        p.eType = c.eType;
        p.showEvents = c.showEvents;
        std::vector<bool> listed;
        // The rows are asked in the order in which the expected answers are written, so both have
        // to change together.
        for (const auto* row : {&place, &resto, &event, &bare})
            listed.push_back(valdoria::RenderLists::passesFilter(c.kind, p, *row));
        EXPECT_EQ(listed, c.listed);
    }
}

}  // namespace
}  // namespace browser_test
