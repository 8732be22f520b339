/*
 * Exercises the web view, map, video player, mail and message composers and URL checks without a
 * real device behind them. A call is noted in the recorder at once, while loads, marker taps,
 * composer answers and video ends reach their callbacks through the loop. Tests therefore make a
 * call, read the record, then move the clock or run the loop and look at what arrived. The last
 * test builds its own objects, so that it can end the native layer before the stage and loop.
 */
#include <string>
#include <vector>

#include "NativeFixture.h"
#include "platform/native/UrlSchemes.h"

using namespace platform;
using platform::testing_support::NativeFixture;

namespace {

struct Views : NativeFixture {
    // The clock moves first, so that what falls due within the step is run by this same call.
    void advance(double ms) {
        clock.advance(ms);
        loop.runDue();
    }
};

}  // namespace

TEST_F(Views, WebViewRecordsLoadsReportsThemAndWalksItsHistory) {
    WebView* web = ui.newWebView(160, 300, 320, 400);
    std::vector<WebUrlEvent> events;
    web->onUrlEvent = [&](const WebUrlEvent& e) { events.push_back(e); };

    web->request("https://valdoria.example/a");
    EXPECT_EQ(recorder.callsOf("webView.load").at(0)["url"], "https://valdoria.example/a");
    EXPECT_TRUE(web->isLoading());
    // Stopping one millisecond short and then adding it pins the moment of the report to exactly
    // kLoadTimeMs.
    advance(WebView::kLoadTimeMs - 1);
    EXPECT_TRUE(events.empty());
    advance(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "loaded");
    EXPECT_EQ(events[0].errorCode, 0);

    web->request("https://valdoria.example/b");
    // The stopped address still has its place in the history: back() below goes from /b to /a, and
    // forward() returns to /b.
    web->stop();  // still loading: it never reports
    advance(WebView::kLoadTimeMs);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(recorder.callsOf("webView.stop").size(), 1u);

    EXPECT_FALSE(web->canGoForward());
    ASSERT_TRUE(web->back());
    EXPECT_EQ(web->url(), "https://valdoria.example/a");
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());
    ASSERT_TRUE(web->forward());
    EXPECT_EQ(web->url(), "https://valdoria.example/b");
    EXPECT_FALSE(web->forward());
    // The record holds the address arrived at, not the one that was left.
    EXPECT_EQ(recorder.callsOf("webView.back").at(0)["url"], "https://valdoria.example/a");

    // The address is what the panel shows.
    auto texts = ui.visibleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "https://valdoria.example/b"), texts.end());

    // An address of an unsupported kind is not dropped silently: the listener gets an event with
    // an error code once the load time has passed.
    web->request("file:///etc/passwd");
    advance(WebView::kLoadTimeMs);
    EXPECT_EQ(events.back().errorCode, WebView::kUnsupportedUrlError);
}

TEST_F(Views, AWebViewReportsEachFollowedLinkFirstAndAListenerThatStopsItStaysOnThePage) {
    WebView* web = ui.newWebView(160, 300, 320, 400);
    std::vector<WebUrlEvent> events;
    std::string refused;
    // The listener calls stop() from inside the event, which must work while followLink() is still
    // running.
    web->onUrlEvent = [&](const WebUrlEvent& e) {
        events.push_back(e);
        if (e.type == "link" && e.url == refused) web->stop();
    };
    web->request("https://valdoria.example/a");
    advance(WebView::kLoadTimeMs);

    web->followLink("https://valdoria.example/b");
    // The loop has not run since followLink(), so the "link" event came from inside that call: one
    // "loaded" from before plus one "link" makes two. This is what lets the listener refuse the
    // page before it loads.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, "link");
    EXPECT_EQ(events[1].url, "https://valdoria.example/b");
    advance(WebView::kLoadTimeMs);
    EXPECT_EQ(events.back().type, "loaded");
    EXPECT_EQ(web->url(), "https://valdoria.example/b");
    EXPECT_TRUE(web->canGoBack());

    // Must be set before followLink(), as the listener compares against it during the call.
    refused = "intent://valdoria.example/c";
    web->followLink(refused);
    advance(WebView::kLoadTimeMs);
    EXPECT_EQ(web->url(), "https://valdoria.example/b") << "a refused link is not shown";
    EXPECT_EQ(events.back().type, "link");
    ASSERT_TRUE(web->back());
    EXPECT_EQ(web->url(), "https://valdoria.example/a");
    ASSERT_TRUE(web->forward());
    EXPECT_EQ(web->url(), "https://valdoria.example/b") << "the refused link is not in the history";
    EXPECT_FALSE(web->canGoForward());

    // A host that never answers reports an error without the "loaded" type.
    web->request("https://nowhere.invalid/");
    advance(WebView::kLoadTimeMs);
    EXPECT_EQ(events.back().type, "");
    EXPECT_EQ(events.back().errorCode, WebView::kHostNotFoundError);
    // Both followed links are recorded, the refused one too; the addresses given to request() are
    // not counted as links.
    EXPECT_EQ(recorder.callsOf("webView.link").size(), 2u);
}

TEST_F(Views, AWebViewRemovedWhileLoadingStaysQuiet) {
    WebView* web = ui.newWebView(160, 300, 320, 400);
    int events = 0;
    web->onUrlEvent = [&](const WebUrlEvent&) { ++events; };
    web->request("https://valdoria.example/");
    web->removeSelf();
    // Twice the load time leaves room for a late report, so a count of zero means that the load
    // was really dropped.
    advance(WebView::kLoadTimeMs * 2);
    EXPECT_EQ(events, 0);
}

TEST_F(Views, MapMarkersAreRecordedDrawnWhereTheRegionPutsThemAndTappable) {
    MapView* map = ui.newMapView(160, 300, 320, 400);
    map->setRegion(45.0, -73.0, 0.1, 0.1);
    auto region = recorder.callsOf("mapView.setRegion");
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0]["latitudeDelta"], 0.1);

    std::vector<MarkerEvent> taps;
    MarkerOptions opts;
    opts.title = "Castle";
    opts.subtitle = "Open today";
    opts.listener = [&](const MarkerEvent& e) { taps.push_back(e); };
    int centre = map->addMarker(45.0, -73.0, opts);
    // The marker is 0.04 off the centre both ways, less than half of the 0.1 span, so it is in
    // view. The next one is a full degree north and gets no position.
    int corner = map->addMarker(45.04, -72.96, {"Lake", "", "", BaseDir::Resource, {}});
    int away = map->addMarker(46.0, -73.0, {"Far away", "", "", BaseDir::Resource, {}});
    EXPECT_NE(centre, corner);
    auto added = recorder.callsOf("mapView.addMarker");
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0]["title"], "Castle");
    EXPECT_EQ(added[0]["id"], centre);

    auto centreAt = map->markerContentPosition(centre);
    ASSERT_TRUE(centreAt);
    // The marker at the centre of the region must land on the centre of the view, (160, 300).
    EXPECT_NEAR(centreAt->x, 160, 1e-9);
    EXPECT_NEAR(centreAt->y, 300, 1e-9);
    auto cornerAt = map->markerContentPosition(corner);
    ASSERT_TRUE(cornerAt);
    EXPECT_GT(cornerAt->x, 160);  // east is right
    EXPECT_LT(cornerAt->y, 300);  // north is up
    EXPECT_FALSE(map->markerContentPosition(away));

    // The tap only queues the listener's call, hence the empty list until the loop has run.
    tapAt(*centreAt);
    EXPECT_TRUE(taps.empty());
    loop.runDue();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].markerId, centre);
    EXPECT_EQ(taps[0].title, "Castle");

    EXPECT_TRUE(map->removeMarker(centre));
    // Removing an id a second time is harmless and reports false.
    EXPECT_FALSE(map->removeMarker(centre));
    tapAt(*centreAt);
    loop.runDue();
    EXPECT_EQ(taps.size(), 1u);
    map->removeAllMarkers();
    EXPECT_EQ(map->markerCount(), 0u);
    // The marker added last was away, so the next id is one higher, although the map has been
    // emptied in between.
    EXPECT_EQ(map->addMarker(45, -73), away + 1);  // ids are not reused

    // The view can be moved like any display object; its pins go with it.
    map->removeAllMarkers();
    int again = map->addMarker(45.0, -73.0);
    // The centre marker was at x 160, so moving the view by 50 puts it at 210.
    map->x += 50;
    EXPECT_NEAR(map->markerContentPosition(again)->x, 210, 1e-9);
}

TEST(UrlSchemes, OnlyWhatAPhoneOpensLeavesTheApp) {
    const std::pair<const char*, bool> cases[] = {
        {"https://maps.example/dir/45.5,-73.6", true},
        {"http://valdoria.example", true},
        {"HTTPS://VALDORIA.EXAMPLE", true},
        {"tel:+15145550100", true},
        {"mailto:info@valdoria.example?subject=Hi", true},
        {"sms:+15145550100", true},
        {"geo:45.5,-73.6", true},
        {"maps:?daddr=45.5,-73.6", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;end", false},
        {"ftp://files.example", false},
        {"tel:", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:port//path", false},
        {"https://a b.example", false},
        {"https://valdoria.example/\nx", false},
        {"valdoria.example", false},
        {"", false},
        {":nothing", false},
    };
    for (auto [url, open] : cases) EXPECT_EQ(isOpenableOutside(url), open) << url;
    // The scheme comes back in lower case, and one that starts with a digit is not a scheme.
    EXPECT_EQ(urlScheme("Mailto:x"), "mailto");
    EXPECT_FALSE(urlScheme("1http://x"));
}

TEST_F(Views, OpenUrlComposersAndVideoAreRecorded) {
    EXPECT_TRUE(ui.openURL("tel:+15145550100"));
    EXPECT_FALSE(ui.openURL("javascript:alert(1)"));
    EXPECT_TRUE(ui.canOpenURL("geo:45,-73"));
    auto opened = recorder.callsOf("openURL");
    // Both openURL() calls are recorded, the refused one with opened set to false. canOpenURL()
    // only asks, so it leaves no third entry.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["opened"], true);
    EXPECT_EQ(opened[1]["opened"], false);
    EXPECT_EQ(opened[1]["url"], "javascript:alert(1)");

    MailOptions castleMail;
    castleMail.to = {"friend@example.org"};
    castleMail.subject = "Castle";
    castleMail.body = "<b>Visit</b>";
    castleMail.isBodyHtml = true;
    castleMail.attachments = {"/tmp/castle.jpg"};
    EXPECT_TRUE(ui.showMailPopup(castleMail));
    SmsOptions castleSms;
    castleSms.to = {"+15145550100"};
    castleSms.body = "See the castle";
    EXPECT_TRUE(ui.showSmsPopup(castleSms));
    auto mail = recorder.callsOf("mail").at(0);
    // Braces around a single string make a JSON array of one element, which is the shape of the
    // recorded recipients.
    EXPECT_EQ(mail["to"], (nlohmann::json{"friend@example.org"}));
    EXPECT_EQ(mail["isBodyHtml"], true);
    EXPECT_EQ(mail["attachments"].size(), 1u);
    EXPECT_EQ(recorder.callsOf("sms").at(0)["body"], "See the castle");

    int completed = 0;
    ui.playVideo("circuits/c1/en/intro.mp4", [&] { ++completed; });
    EXPECT_TRUE(ui.isPlayingVideo());
    // One millisecond short of the end nothing may complete; the next one finishes the video and
    // clears the playing state.
    advance(NativeUI::kVideoDurationMs - 1);
    EXPECT_EQ(completed, 0);
    advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ui.isPlayingVideo());
    EXPECT_EQ(recorder.callsOf("video.play").at(0)["source"], "circuits/c1/en/intro.mp4");

    // A second video replaces the first, which never completes.
    int first = 0, second = 0;
    ui.playVideo("a.mp4", [&] { ++first; });
    ui.playVideo("b.mp4", [&] { ++second; });
    // Both videos were started at the same clock time, so a completion left over from the first
    // would fall due in this step as well.
    advance(NativeUI::kVideoDurationMs);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Views, ComposersAnswerLaterAsToldAndEncodeEveryTextOfTheirAddress) {
    std::vector<std::string> answers;
    MailOptions mail;
    // A bare comma separates recipients, so the one inside the second address must become %2C,
    // while the one between the addresses stays. The plus sign becomes %2B, and the @ of an
    // address is kept.
    mail.to = {"help+desk@valdoria.example", "a,b@x.example"};
    // The â is two bytes in UTF-8 and becomes %C3%A2. The & becomes %26, so that it stays part of
    // the subject and does not begin another field; the same holds for "&to=" in the body.
    mail.subject = "Château & co?";
    mail.body = "Line one\nrm -rf / ; `x` $(y) &to=evil@x.example";
    mail.onComplete = [&](ComposerResult r) { answers.push_back(composerResultName(r)); };
    EXPECT_TRUE(ui.showMailPopup(mail));
    EXPECT_TRUE(answers.empty()) << "never from inside the call";
    loop.runDue();
    EXPECT_EQ(answers, (std::vector<std::string>{"sent"}));
    EXPECT_EQ(recorder.callsOf("mail").at(0)["url"],
              "mailto:help%2Bdesk@valdoria.example,a%2Cb@x.example?subject=Ch%C3%A2teau%20%26%20co%3F"
              "&body=Line%20one%0Arm%20-rf%20%2F%20%3B%20%60x%60%20%24%28y%29%20%26to%3Devil%40x.example");

    // Changes the answer that later composers give; the mail above was answered with "sent"
    // without any setting.
    ui.setComposerAnswer(ComposerResult::Cancelled);
    SmsOptions sms;
    // With no recipient the address starts "sms:?body=", and both line breaks are kept as %0A.
    sms.body = "Castle : \n\nSee you";
    sms.onComplete = [&](ComposerResult r) { answers.push_back(composerResultName(r)); };
    EXPECT_TRUE(ui.showSmsPopup(sms));
    loop.runDue();
    EXPECT_EQ(answers.back(), "cancelled");
    EXPECT_EQ(recorder.callsOf("sms").at(0)["url"], "sms:?body=Castle%20%3A%20%0A%0ASee%20you");

    // The calls now return false, queue no answer and leave no record, so there are still two
    // answers and one recorded mail.
    ui.setComposersAvailable(false);
    EXPECT_FALSE(ui.showMailPopup(mail));
    EXPECT_FALSE(ui.showSmsPopup(sms));
    loop.runDue();
    EXPECT_EQ(answers.size(), 2u) << "no composer, no answer";
    EXPECT_EQ(recorder.callsOf("mail").size(), 1u);
}

TEST(NativeUI, DestroyingItTakesItsViewsAndDropsQueuedAnswers) {
    // The host tears the native stand-ins down before the stage: the views and
    // alerts leave the native layer with them.
    platform::testing_support::StubTextEngine text;
    platform::testing_support::NoImages images;
    VirtualClock clock;
    EventLoop loop(clock);
    Recorder recorder;
    Stage stage(320, 568);
    Folders folders;
    Display display(stage, folders, text, images);
    {
        // The inner block ends the life of ui while the stage and loop live on, so both can still
        // be examined after it.
        NativeUI ui(display, loop, recorder);
        ui.newMapView(160, 284, 100, 100)->addMarker(0, 0);
        auto listening = ui.showAlert("t", "m", {"OK"}, [](int) {});
        ui.pressAlertButton(1);  // its answer is still queued
        TextField* f = ui.newTextField(10, 10, 10, 10);
        ui.setKeyboardFocus(f);
    }
    // The map, the alert and the text field were all in this layer; zero children means that none
    // stayed behind.
    EXPECT_EQ(stage.nativeLayer().numChildren(), 0u);
    loop.runDue();  // the queued answer and focus events are dropped
}
