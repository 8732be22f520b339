/*
 * Keeps the item and sharing type passed at creation, draws one icon button per entry of kWays
 * and, on a tap, builds the texts for all four ways and sends the one chosen. The button's
 * callback carries the way's name, and share picks the service or composer by that name. The icon
 * sheet is loaded in onCreateData, ahead of the buttons that use it, and released in destroyed.
 */
#include "app/screens/socialSharing.h"

#include "app/Guide.h"
#include "app/screens/pageFrame.h"
#include "app/icons/IconSheet.h"
#include "app/libs/UiButton.h"

namespace valdoria {

using nlohmann::json;

namespace {

// frame selects the icon in the sheet; name is the key that share compares, so a name changed here
// must change there too.
struct Way {
    const char* frame;
    const char* name;
};
constexpr Way kWays[] = {{"shareFB", "facebook"}, {"shareTW", "twitter"}, {"shareSMS", "sms"}, {"shareEmail", "mail"}};

// Gives "" for a non-object item, a missing key or a value of another type, because
// get<std::string> would throw on a non-string.
std::string member(const json& item, const char* key) {
    if (!item.is_object()) return "";
    auto found = item.find(key);
    return found != item.end() && found->is_string() ? found->get<std::string>() : "";
}

// Ids may be strings or numbers: 42 becomes "42" through dump. A string is read with get instead,
// as dump would put quotes around it.
std::string id(const json& item) {
    if (!item.is_object()) return "";
    auto found = item.find("id");
    if (found == item.end() || found->is_null()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

SocialSharing::SocialSharing(Guide& guide) : Screen(guide, removedAtEveryHide("crossFade")) {}

// For name N, web address W, Twitter text T and publisher address P the Twitter title is "N : W ;
// T P". The separators stay when a part is empty. The mail reuses the SMS body and adds the name
// as its subject.
ShareTexts SocialSharing::shareTexts(const json& item, const std::string& facebookText, const std::string& twitterText,
                                     const std::string& publisherWebAddress) {
    const std::string name = member(item, "name"), web = member(item, "web"), img = member(item, "img");
    ShareTexts t;
    t.facebook.info = facebookText;
    t.facebook.imgUrl = img;
    t.facebook.title = name;
    t.facebook.link = web;
    t.facebook.id = id(item);
    t.twitter.imgUrl = img;
    t.twitter.title = name + " : " + web + " ; " + twitterText + " " + publisherWebAddress;
    t.twitter.id = t.facebook.id;
    t.smsBody = name + " : " + web + "\n\n" + facebookText + "\n" + publisherWebAddress;
    t.mailSubject = name;
    t.mailBody = t.smsBody;
    return t;
}

void SocialSharing::onCreateData(const json& createParams) {
    item = createParams.is_object() ? createParams.value("item", json()) : json();
    sharingType = textParam(createParams, "sharingType");
    // A sheet already held is kept. If the module name is not found, both sheet members stay null
    // and buildUI still creates the buttons.
    if (!sheet_) {
        sheetRef_ = IconSheet::named(kSheetModule);
        if (sheetRef_) {
            sheet_ = guide().sys().display().newImageSheet(sheetRef_->imageFile(), platform::BaseDir::Resource,
                                                          sheetRef_->getSheet());
        }
    }
}

void SocialSharing::destroyed() {
    item = json();
    // Drops this screen's share of the sheet; the image itself lives until the last shared_ptr to
    // it is gone.
    sheet_.reset();
    sheetRef_ = nullptr;
}

void SocialSharing::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    drawPageTitleBar(guide(), *this, group, text("poi.share"), true, "closeScreen");

    const double size = kButtonSize * ui.sizeRatio;
    const double count = static_cast<double>(std::size(kWays));
    const double pitch = size + ui.xMargin;
    // Centres the row: four buttons of 50 with margins of 10 take 230, so on a screen 320 wide the
    // first starts at 45 and the next at 105.
    double x = (ui.screenW - (count * size + (count - 1) * ui.xMargin)) / 2;
    for (const Way& way : kWays) {
        UiButtonParams b;
        b.group = &group;
        b.x = x;
        b.y = ui.viewY + 3 * ui.ySpace;
        b.w = b.h = size;
        b.vAlign = "center";
        // Clear, but the whole square takes touches.
        b.rcBkColor = platform::Color{0, 0, 0, 0.005};
        b.rcSelBkColor = platform::Color{0, 0, 0, 0.005};
        b.iconNormal = way.frame;
        b.iconW = b.iconH = size;
        b.iconSheet = sheet_;
        b.iconSheetRef = sheetRef_;
        b.iconColor = ui.radioCheckColorButton;
        b.iconSelColor = ui.accentIconColor;
        // A copy the callback captures by value, because this local is gone by the time of a tap.
        const std::string name = way.name;
        b.callBack = [this, name](UiButton&) { share(name); };
        guide().uiWidget->createButton(std::move(b))->name = "socialSharing." + name;
        x += pitch;
    }
}

void SocialSharing::share(const std::string& way) {
    // With any other sharing type a tap does nothing.
    if (sharingType != kSharePoi) return;
    // The content info may be absent, and so may each text in it; both cases fall back to an empty
    // string.
    const auto& content = guide().updateApp->info;
    const ShareTexts t = shareTexts(item, content ? content->facebookSharePoi.value_or("") : "",
                                    content ? content->twitterSharePoi.value_or("") : "",
                                    guide().config.publisherWebAddress);
    platform::NativeUI& native = guide().sys().native();
    if (way == "facebook") {
        guide().socialShare->facebookPublish(t.facebook);
    } else if (way == "twitter") {
        guide().socialShare->twitterPublish(t.twitter);
    } else if (way == "sms") {
        platform::SmsOptions sms;
        sms.body = t.smsBody;
        native.showSmsPopup(sms);
    } else if (way == "mail") {
        platform::MailOptions mail;
        mail.subject = t.mailSubject;
        mail.body = t.mailBody;
        native.showMailPopup(mail);
    }
}

}  // namespace valdoria
