/*
 * Answers share, log-in and post calls before they return. They share answer(), which applies the
 * failure set by failWith() or, for a log-in, remembers the network, then records the call and
 * runs the callback. publishInstall() only records, whatever failure is set.
 */
#include "platform/services/SocialService.h"

#include <algorithm>

namespace platform {

void SocialService::answer(const std::string& call, nlohmann::json fields, const Callback& done, bool isLogin,
                           const std::string& network) {
    SocialResult result;
    if (failure_) {
        result.success = false;
        result.error = *failure_;
        fields["failed"] = true;
    } else if (isLogin) {
        result.accessToken = kStandInToken;
        if (!isLoggedIn(network)) loggedIn_.push_back(network);
    }
    // Recorded before the callback runs, so calls made from inside it come later in the record.
    recorder_.record(call, std::move(fields));
    if (done) done(result);
}

void SocialService::publishInstall() { recorder_.record("social.publishInstall", nlohmann::json::object()); }

void SocialService::showShareDialog(const ShareDialogRequest& request, Callback done) {
    // value_or evaluates its argument even when a response is set, so posts_ rises with each
    // dialog, failed ones included.
    std::string response = dialogResponse_.value_or(kPostedPrefix + std::to_string(++posts_));
    answer("social.shareDialog",
           {{"link", request.link},
            {"name", request.name},
            {"title", request.title},
            {"description", request.description},
            {"pictureUrl", request.pictureUrl}},
           [response, done](SocialResult result) {
               // A failed dialog reaches the caller with an empty response.
               if (result.success) result.response = response;
               if (done) done(result);
           });
}

void SocialService::login(const std::string& network, const std::vector<std::string>& permissions, Callback done) {
    answer("social.login", {{"network", network}, {"permissions", permissions}}, done, true, network);
}

void SocialService::post(const SocialPost& post, Callback done) {
    answer("social.post", {{"network", post.network}, {"message", post.message}, {"imagePath", post.imagePath}},
           done);
}

bool SocialService::isLoggedIn(const std::string& network) const {
    return std::find(loggedIn_.begin(), loggedIn_.end(), network) != loggedIn_.end();
}

}  // namespace platform
