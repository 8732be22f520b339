/*
 * Checks when a scene is destroyed and in what order its events arrive around a change or a
 * removal. The tests drive scenes with gotoScene and removeScene, then compare the text log that
 * the fixture gathers; takeLog also empties it, so each comparison covers what happened since the
 * last one. Hooks run code inside a named event, which is how removals and changes are started
 * from within a handler. The destructed count and weak references to views tell a destroyed scene
 * from one that is merely no longer found by name.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

using namespace platform;
using namespace platform::test;

using SceneLifetime = SceneFixture;

TEST_F(SceneLifetime, ARemovedSceneIsCreatedAnewWithNewParams) {
    scenes.gotoScene("A", {"", 0, {{"page", 1}}});
    scenes.gotoScene("B");
    ASSERT_NE(scene("A"), nullptr);
    // A weak reference does not keep the view alive, so it turns false once the scene and its view
    // are gone.
    WeakRef<Group> aView(&scene("A")->view());
    takeLog();

    scenes.removeScene("A");
    EXPECT_EQ(takeLog(), (Log{"A destroy"}));
    EXPECT_EQ(scenes.getScene("A"), nullptr);
    EXPECT_EQ(destructed, 1);
    EXPECT_FALSE(aView);
    EXPECT_EQ(scenes.currentSceneName(), "B");

    scenes.gotoScene("A", {"", 0, {{"page", 2}}});
    EXPECT_EQ(takeLog(), (Log{"B hide will", "A create", "A show will", "B hide did", "A show did"}));
    ASSERT_NE(scene("A"), nullptr);
    // The first event of the new scene is its create, so page 2 here shows that nothing of the
    // first visit's params was kept.
    EXPECT_EQ(scene("A")->events.front().params["page"], 2);

    scenes.removeScene("nowhere");  // quietly nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneLifetime, RemovingTheCurrentSceneLeavesNothingShown) {
    scenes.gotoScene("A");
    takeLog();
    scenes.removeScene("A");
    EXPECT_EQ(takeLog(), (Log{"A destroy"}));
    EXPECT_EQ(scenes.currentSceneName(), "");
    EXPECT_TRUE(visibleViews().empty());

    // The next change has nothing to hide.
    scenes.gotoScene("B", {"slideLeft", 200, {}});
    settle();
    EXPECT_EQ(takeLog(), (Log{"B create", "B show will", "B show did"}));
    EXPECT_EQ(visibleViews(), (Log{"B"}));
}

TEST_F(SceneLifetime, ASceneMayRemoveItselfFromItsHideDid) {
    scenes.gotoScene("A");
    takeLog();
    Scene* a = scenes.getScene("A");
    WeakRef<Group> aView(&a->view());
    hooks["A hide did"] = [&](RecordingScene& self, const SceneEvent&) {
        scenes.removeScene(self.name());
        // The destroy waits until this handler returns: the scene is still whole here.
        EXPECT_EQ(destructed, 0);
        EXPECT_TRUE(aView);
        self.view().alpha = 0.5;
        // The name is given up at once although the object lives on until the handler returns.
        EXPECT_EQ(scenes.getScene("A"), nullptr);
    };

    scenes.gotoScene("B", {"slideLeft", 200, {}});
    settle();
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "A destroy", "B show did"}));
    EXPECT_EQ(destructed, 1);
    EXPECT_FALSE(aView);

    // The same without an effect, where the whole change runs inside gotoScene.
    hooks.clear();
    hooks["B hide did"] = [&](RecordingScene& self, const SceneEvent&) { scenes.removeScene(self.name()); };
    scenes.gotoScene("A");
    EXPECT_EQ(takeLog(), (Log{"B hide will", "A create", "A show will", "B hide did", "B destroy", "A show did"}));
    EXPECT_EQ(scenes.getScene("B"), nullptr);
}

TEST_F(SceneLifetime, RemovingAScenePartOfTheRunningChangeWaitsForIt) {
    scenes.gotoScene("A");
    takeLog();
    scenes.gotoScene("B", {"slideLeft", 200, {}});
    // Stops before the effect's 200 have passed, so A is still part of the change when it is
    // removed.
    runUntil(100);
    scenes.removeScene("A");  // still sliding out
    EXPECT_EQ(scenes.getScene("A"), nullptr);
    EXPECT_EQ(destructed, 0);
    settle();
    // A still gets its hide did, and its destroy comes last, after B show did.
    EXPECT_EQ(takeLog(), (Log{"A hide will", "B create", "B show will", "A hide did", "B show did", "A destroy"}));
}

TEST_F(SceneLifetime, AGotoFromADestroyHandlerRunsAfterTheRemoval) {
    scenes.gotoScene("A");
    scenes.gotoScene("B");
    takeLog();
    hooks["A destroy"] = [&](RecordingScene&, const SceneEvent&) { scenes.gotoScene("A"); };
    scenes.removeScene("A");
    // The goto made inside the handler starts after A destroy, so it creates a second A and does
    // not find the one being removed.
    EXPECT_EQ(takeLog(), (Log{"A destroy", "B hide will", "A create", "A show will", "B hide did", "A show did"}));
}

TEST_F(SceneLifetime, VariablesKeepJsonValuesApart) {
    EXPECT_TRUE(scenes.getVariable("appProps").is_null());
    EXPECT_FALSE(scenes.hasVariable("appProps"));
    scenes.setVariable("zero", 0);
    scenes.setVariable("empty", "");
    scenes.setVariable("nothing", nullptr);
    EXPECT_EQ(scenes.getVariable("zero"), 0);
    EXPECT_EQ(scenes.getVariable("empty"), "");
    // getVariable gives null both for a missing name and for a stored null; hasVariable is what
    // tells them apart.
    EXPECT_TRUE(scenes.hasVariable("nothing"));
    EXPECT_TRUE(scenes.getVariable("nothing").is_null());
}
