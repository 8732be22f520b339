#pragma once
// Passes one place or event on to other people: a link-share dialog and a post on
// the two social networks (through the sharing service), an SMS and a mail (through
// the device's composers, with no recipient). The screen only builds the texts;
// nothing on it changes after a tap. Removed at every hide.
#include <memory>
#include <string>

#include "app/plugIns/socialShare.h"
#include "app/screens/Screen.h"
#include "platform/display/Image.h"

namespace valdoria {

class IconSheet;

// What the four ways send for an item, from its name, web address, pictures and id
// and the content's share texts.
struct ShareTexts {
    ShareRequest facebook, twitter;
    std::string smsBody, mailSubject, mailBody;
};

class SocialSharing : public Screen {
public:
    static constexpr const char* kSceneName = "screens.socialSharing";
    static constexpr const char* kSheetModule = "icons.iconsSocials";
    static constexpr const char* kSharePoi = "sharePOI";
    static constexpr double kButtonSize = 50;

    explicit SocialSharing(Guide& guide);

    static ShareTexts shareTexts(const nlohmann::json& item, const std::string& facebookText,
                                 const std::string& twitterText, const std::string& publisherWebAddress);

    nlohmann::json item;
    std::string sharingType;
    // The social icons, loaded at creation and dropped at destruction.
    const std::shared_ptr<platform::ImageSheet>& iconSheet() const { return sheet_; }

    void onCreateData(const nlohmann::json& createParams) override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override;

private:
    void share(const std::string& way);

    const IconSheet* sheetRef_ = nullptr;
    std::shared_ptr<platform::ImageSheet> sheet_;
};

}  // namespace valdoria
