#pragma once
// Sharing a place on two social networks: the first network's link-share dialog, and
// a post on the second with the place's picture when the app has already shown it
// (the remote image pool keeps it in the temporary folder). Each share is logged;
// the user is logged in first when needed; a share that went through is confirmed
// with an over-message. Refused or cancelled log-ins end a share silently.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/libs/MainParams.h"

namespace platform {
class System;
}

namespace valdoria {

class Statistics;
class UiLib;
class UiWidget;

struct SocialShareContext {
    platform::System& sys;        // the networks, the temporary folder
    const MainParams& mainParams;  // doFacebook, read at init
    Statistics& statistics;
    const UiLib& uiLib;            // the confirmation texts
    UiWidget& uiWidget;            // the confirmation over-message
    std::string twitterConsumerKey, twitterConsumerSecret;
};

// What the sharing screen passes.
struct ShareRequest {
    std::string id;      // logged with the share
    std::string title;   // link share: the place's name; post: the whole text
    std::string info;    // link share: the description
    std::string link;    // link share: the address the post links to
    std::string name;    // link share: the title of the shared link
    std::string imgUrl;  // picture addresses separated by commas; only the first is used
};

class SocialShare {
public:
    static constexpr const char* kFacebook = "facebook";
    static constexpr const char* kTwitter = "twitter";
    static constexpr const char* kShareLinkDialog = "shareLinkDialog";

    explicit SocialShare(SocialShareContext context);

    // With the link-share network: the install notice. The post network is set up with the
    // consumer key and secret.
    void init();
    void facebookPublish(const ShareRequest& request);
    void twitterPublish(const ShareRequest& request);
    void facebookProcessCommand();
    // The first non-empty element of a comma-separated list; nothing for an empty list.
    static std::optional<std::string> getImageIfAny(const std::string& list);

    // Whether init found the link-share network usable.
    bool useFacebook = false;
    // The command waiting for a log-in, and its dialog parameters.
    std::optional<std::string> facebookCommand;
    nlohmann::json facebookCommandParams;

private:
    void post(const ShareRequest& request);
    void confirm(const std::string& key);

    SocialShareContext ctx_;
};

}  // namespace valdoria
