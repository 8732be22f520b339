/*
 * Each share is logged first, before any log-in or dialog, so the statistics count attempts and
 * not successes. A link share is parked in facebookCommand and facebookCommandParams, and
 * facebookProcessCommand consumes it, either at once or when the log-in succeeds. A post on the
 * other network parks nothing: its log-in callback carries its own copy of the request. The
 * callbacks hold a bare this, so the object has to outlive every answer still pending.
 */
#include "app/plugIns/socialShare.h"

#include "app/libs/imgLib.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"
#include "app/plugIns/statistics.h"
#include "platform/core/Console.h"
#include "platform/host/System.h"

namespace valdoria {

using nlohmann::json;
namespace fs = std::filesystem;

SocialShare::SocialShare(SocialShareContext context) : ctx_(std::move(context)) {}

void SocialShare::init() {
    // Until this runs useFacebook is false, and a link share is logged and parked but goes no
    // further.
    useFacebook = ctx_.mainParams.doFacebook;
    if (useFacebook) ctx_.sys.social().publishInstall();
    // The post network's client is the device's stand-in, which takes no keys: they stay
    // settings of the build for a real client.
}

std::optional<std::string> SocialShare::getImageIfAny(const std::string& list) {
    // Empty elements are stepped over: in ",a.jpg,b.jpg" the first comma is at 0, so start moves
    // to 1, the next comma is at 6 and "a.jpg" is returned. An empty list makes one pass and ends
    // with nothing.
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) return list.substr(start, end - start);
        start = end + 1;
    }
    return std::nullopt;
}

void SocialShare::confirm(const std::string& key) {
    UiWidget::OverMsgParams params;
    params.msg = ctx_.uiLib.text(key);
    ctx_.uiWidget.displayOverMsg(params);
}

void SocialShare::facebookPublish(const ShareRequest& request) {
    ctx_.statistics.logSocialSharing(request.id, "FB");
    // This replaces a command still waiting for its log-in, so only the latest link share can
    // reach the dialog.
    facebookCommand = kShareLinkDialog;
    facebookCommandParams = {{"title", request.name}, {"description", request.info}, {"name", request.title},
                             {"link", request.link}};
    if (auto picture = getImageIfAny(request.imgUrl)) facebookCommandParams["picture"] = *picture;
    if (!useFacebook) return;
    platform::SocialService& social = ctx_.sys.social();
    if (social.isLoggedIn(kFacebook)) {
        facebookProcessCommand();
        return;
    }
    social.login(kFacebook, {"publish_actions"}, [this](const platform::SocialResult& result) {
        // A refused log-in keeps the command for the next share.
        if (result.success) facebookProcessCommand();
    });
}

void SocialShare::facebookProcessCommand() {
    // When two log-ins were pending, the first success consumes the command and the second stops
    // here.
    if (facebookCommand != std::optional<std::string>(kShareLinkDialog)) return;
    const json& p = facebookCommandParams;
    platform::ShareDialogRequest dialog;
    dialog.link = p.value("link", "");
    dialog.name = p.value("name", "");
    dialog.title = p.value("title", "");
    dialog.description = p.value("description", "");
    dialog.pictureUrl = p.value("picture", "");
    // Cleared before the dialog opens, which works from its own copies, so a repeated call cannot
    // show the same share twice.
    facebookCommand.reset();
    facebookCommandParams = json();
    ctx_.sys.social().showShareDialog(dialog, [this](const platform::SocialResult& result) {
        const std::string prefix = platform::SocialService::kPostedPrefix;
        // Posted only when the answer names the new post.
        if (result.response.rfind(prefix, 0) == 0 && result.response.size() > prefix.size()) {
            confirm("share.facebookSuccessMsg");
        }
    });
}

void SocialShare::twitterPublish(const ShareRequest& request) {
    ctx_.statistics.logSocialSharing(request.id, "Twitter");
    platform::SocialService& social = ctx_.sys.social();
    if (social.isLoggedIn(kTwitter)) {
        post(request);
        return;
    }
    // The request is captured by value because the caller's object may be gone when the log-in
    // answers.
    social.login(kTwitter, {}, [this, request](const platform::SocialResult& result) {
        if (!result.success) {
            platform::consoleLog("Twitter login attempt failed or was cancelled by user.");
            return;
        }
        post(request);
    });
}

void SocialShare::post(const ShareRequest& request) {
    platform::SocialPost message{kTwitter, request.title, ""};
    // The picture goes with the post when the image pool has it, under the name the
    // pool gives that address.
    if (auto address = getImageIfAny(request.imgUrl)) {
        if (auto name = ImgLib::cacheNameOf(*address)) {
            fs::path file = ctx_.sys.folders().temporary / *name;
            std::error_code ec;
            // symlink_status does not follow links, so a link is not taken as a picture. With ec a
            // file error does not throw, and the post goes out with its text alone.
            if (fs::is_regular_file(fs::symlink_status(file, ec))) message.imagePath = file.string();
        }
    }
    ctx_.sys.social().post(message, [this](const platform::SocialResult& result) {
        if (result.success) confirm("share.twitterSuccessMsg");
    });
}

}  // namespace valdoria
