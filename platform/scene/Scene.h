#pragma once
// One named screen of the app. The app subclasses Scene and overrides the
// handlers it needs; the scene manager creates it through a registered factory,
// gives it a view in its layer and sends it the four events.
#include <string>

#include "platform/display/Group.h"
#include "platform/scene/SceneEvent.h"

namespace platform {

class SceneManager;

class Scene {
public:
    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The name the scene was registered under.
    const std::string& name() const { return name_; }
    // The group that holds everything the scene draws. It exists from the create
    // event until the scene is destroyed (not yet in the constructor); the manager
    // owns it, moves it during effects and removes it after the destroy event.
    Group& view() const { return *view_; }
    SceneManager& manager() const { return *manager_; }

    // Once per life of the scene, before its first show; the only event with the
    // params of the change that created it.
    virtual void onCreate(const SceneEvent&) {}
    // "will" before the change's effect, "did" after it.
    virtual void onShow(const SceneEvent&) {}
    virtual void onHide(const SceneEvent&) {}
    // Last event; the view is still there while it runs.
    virtual void onDestroy(const SceneEvent&) {}

private:
    friend class SceneManager;
    std::string name_;
    Group* view_ = nullptr;
    SceneManager* manager_ = nullptr;
};

}  // namespace platform
