#pragma once
// The text entry overlay: a one-line field under the parent's title bar with a cancel
// and an action button over a dim veil. The action hands the field's text, as typed
// (it can be empty), to the parent's updateFromOverlayEditBox; cancel and the back key
// close it without a call. Only the two buttons answer: the keyboard's return key
// neither confirms nor cancels, and a touch on the veil does nothing.
#include <memory>
#include <string>

#include "app/screens/Screen.h"
#include "platform/native/TextField.h"

namespace valdoria {

class BlockingPanel;

class OverlayEditBox : public Screen {
public:
    static constexpr const char* kSceneName = "screens.overlayEditBox";
    static constexpr double kFieldHeight = 36, kFieldInset = 10, kFieldTop = 5, kPanelExtra = 10;
    static constexpr double kVeilAlpha = 0.2;

    explicit OverlayEditBox(Guide& guide);

    // The params: the placeholder's key, the starting text, the action button's key.
    std::string editHint, defaultName, actionName;

    void onCreateData(const nlohmann::json& createParams) override;
    void onReleaseUI() override;
    platform::TextField* field() const { return field_; }

protected:
    void buildUI(platform::Group& group) override;
    void didShow() override;
    void willHide() override;

private:
    void onAction();
    void removeKeyboard();

    std::shared_ptr<BlockingPanel> veil_;
    platform::TextField* field_ = nullptr;
};

}  // namespace valdoria
