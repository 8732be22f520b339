#pragma once
// The social-network stand-in: a link-share dialog, log-in and posts with a
// picture. Every call is recorded and answered at once through its callback,
// with success unless a test asked for failures.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Recorder.h"

namespace platform {

struct SocialResult {
    bool success = true;
    std::string error;        // why it failed; empty on success
    std::string accessToken;  // after a log-in
    // The share dialog's response text: "fbconnect://success?PostID=<id>" once posted.
    std::string response;
};

struct ShareDialogRequest {
    std::string link;
    std::string title;
    std::string description;
    std::string pictureUrl;
    std::string name;  // the title of the shared link
};

struct SocialPost {
    std::string network;  // which network the post goes to
    std::string message;
    std::string imagePath;  // empty: text only
};

class SocialService {
public:
    using Callback = std::function<void(const SocialResult&)>;
    static constexpr const char* kStandInToken = "stand-in-token";
    static constexpr const char* kPostedPrefix = "fbconnect://success?PostID=";

    explicit SocialService(Recorder& recorder) : recorder_(recorder) {}

    // Records {"call": "social.publishInstall"}: the app tells the network it was installed.
    void publishInstall();
    // Records {"call": "social.shareDialog", "link", "name", "title", "description", "pictureUrl"};
    // a dialog that posts answers kPostedPrefix and a post id (see respondToDialogs).
    void showShareDialog(const ShareDialogRequest& request, Callback done = {});
    // Records {"call": "social.login", "network", "permissions"}.
    void login(const std::string& network, const std::vector<std::string>& permissions, Callback done = {});
    // Records {"call": "social.post", "network", "message", "imagePath"}.
    void post(const SocialPost& post, Callback done = {});

    // Every later call fails with this error (recorded with "failed": true) until succeed().
    void failWith(std::string error) { failure_ = std::move(error); }
    void succeed() { failure_.reset(); }
    // The response text of later share dialogs; nothing restores the posted answer.
    void respondToDialogs(std::optional<std::string> response) { dialogResponse_ = std::move(response); }
    bool isLoggedIn(const std::string& network) const;

private:
    void answer(const std::string& call, nlohmann::json fields, const Callback& done, bool isLogin = false,
                const std::string& network = {});

    Recorder& recorder_;
    std::optional<std::string> failure_;
    std::optional<std::string> dialogResponse_;
    int posts_ = 0;
    std::vector<std::string> loggedIn_;
};

}  // namespace platform
