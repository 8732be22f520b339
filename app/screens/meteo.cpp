/*
 * Draws a page from the forecast JSON that the shared MeteoLib holds, and rebuilds it once the
 * pending request has ended. onCreateData sends the request, didShow starts the timer, and
 * onCloudNotification watches requestInProcess until a build can reach onBuildScreen1 with a
 * result. The JSON helpers at the top give nothing for a missing or mistyped value, so the drawing
 * steps leave that part out instead of failing. Drawing goes downwards with a running y: each step
 * places itself at y and adds the height it took.
 */
#include "app/screens/meteo.h"

#include <cmath>
#include <map>

#include "app/Guide.h"
#include "app/libs/ProgressWaiting.h"
#include "app/libs/strLib.h"

namespace valdoria {

using nlohmann::json;

namespace {

constexpr const char* kDegrees = "°c";
constexpr double kTempGap = 10;
constexpr double kColumnBox = 50;
// Taken off the width given to a description before it is shortened, so its text stays clear of
// the edges.
constexpr double kEllipsisRoom = 20;
constexpr double kNoForecastTop = 30;

// Sizes at scale 1, built on the first call. No height exceeds 100, so an icon drawn at half scale
// fits the 50 of kColumnBox.
const std::map<std::string, Meteo::IconSize>& iconSizes() {
    static const std::map<std::string, Meteo::IconSize> sizes = {
        {"01d", {84, 84}},  {"02d", {98, 66}}, {"03d", {98, 60}}, {"04d", {100, 60}}, {"09d", {98, 100}},
        {"10d", {94, 92}}, {"11d", {100, 100}}, {"13d", {100, 94}}, {"50d", {100, 100}},
    };
    return sizes;
}

// Accepts a JSON number or a string that is a number to its last character: "46.5" gives 46.5,
// "46.5N" gives nothing. The empty string needs its own test, because strtod stops at once on the
// terminator and would pass it off as 0. The isfinite test turns away "nan" and "inf", which
// strtod also reads.
std::optional<double> numberOf(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == '\0' && std::isfinite(v)) return v;
    }
    return std::nullopt;
}

// The key is tested before it is read, since operator[] on a const json object has no defined
// result for a missing key.
std::optional<double> field(const json& obj, const char* key) {
    if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
    return numberOf(obj[key]);
}

std::optional<double> temp(const json& day, const char* key) {
    return day.is_object() && day.contains("temp") ? field(day["temp"], key) : std::nullopt;
}

// The pointer leads into the caller's day, so it is good only as long as that JSON lives
// unchanged.
const json* firstWeather(const json& day) {
    if (!day.is_object() || !day.contains("weather") || !day["weather"].is_array() || day["weather"].empty()) {
        return nullptr;
    }
    return &day["weather"][0];
}

std::optional<std::string> iconCode(const json& day) {
    const json* w = firstWeather(day);
    if (!w || !w->is_object() || !w->contains("icon") || !(*w)["icon"].is_string()) return std::nullopt;
    return (*w)["icon"].get<std::string>();
}

std::string degrees(double value) { return std::to_string(Meteo::roundHalfUp(value)) + kDegrees; }

}  // namespace

Meteo::Meteo(Guide& guide) : Screen(guide, [] {
    ScreenTraits traits;
    traits.rebuild = RebuildAtShow::Never;
    traits.removal = Removal::Always;
    traits.back = BackStepStyle{"crossFade", std::nullopt, true};
    return traits;
}()) {}

std::optional<Meteo::IconSize> Meteo::iconSize(const std::string& code) {
    auto it = iconSizes().find(code);
    if (it == iconSizes().end()) return std::nullopt;
    return it->second;
}

// Uses floor because a plain cast cuts towards zero: -2.7 becomes floor(-2.2) = -3, where the cast
// alone would give -2.
long Meteo::roundHalfUp(double value) { return static_cast<long>(std::floor(value + 0.5)); }

// One subtraction is enough while w is 1 to 7 and k is 1 to 3, as the sum is at most 10. Friday
// (6) with column 3 gives 9, so 2, Monday.
int Meteo::columnDay(int w, int k) {
    int n = w + k;
    return n > 7 ? n - 7 : n;
}

// The result is empty when the day has none of the values, which drawColumn tests before it draws
// the line.
std::string Meteo::minMaxLine(const json& day, bool withHumidity) {
    std::string line;
    if (auto v = temp(day, "min")) line += "Min: " + degrees(*v) + "  ";
    if (auto v = temp(day, "max")) line += "Max: " + degrees(*v) + "  ";
    if (withHumidity) {
        if (auto v = field(day, "humidity")) line += "Hum: " + std::to_string(roundHalfUp(*v)) + "%";
    }
    return line;
}

std::string Meteo::description(const json& day) {
    const json* w = firstWeather(day);
    if (!w || !w->is_object() || !w->contains("description") || !(*w)["description"].is_string()) return "";
    std::string text = (*w)["description"].get<std::string>();
    // Looks at the first byte only, so a text opening with an accented letter in UTF-8 is left as
    // it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

void Meteo::onCreateData(const json& createParams) {
    // An empty or missing value is no value: a place without coordinates is asked by its city.
    city.reset();
    lat.reset();
    lon.reset();
    if (createParams.is_object()) {
        if (createParams.contains("city") && createParams["city"].is_string() &&
            !createParams["city"].get_ref<const std::string&>().empty()) {
            city = createParams["city"].get<std::string>();
        }
        if (createParams.contains("lat")) lat = numberOf(createParams["lat"]);
        if (createParams.contains("lon")) lon = numberOf(createParams["lon"]);
    }
    // Half a position is dropped whole: lat "46.2" with an empty lon leaves both unset, and the
    // request goes out with the city alone.
    if (!lat || !lon) lat.reset(), lon.reset();
    guide().meteoLib->requestMeteo(city, lat, lon);
}

void Meteo::didShow() {
    keepWhileShown(guide().sys().loop().setInterval(kPollMs, [this] { onCloudNotification(); }));
}

// Does nothing while the request still runs. The end state is reset so that the following ticks
// find neither value; otherwise the whole screen would be rebuilt every 200 ms.
void Meteo::onCloudNotification() {
    MeteoLib& meteo = *guide().meteoLib;
    if (meteo.requestInProcess == MeteoLib::kDone || meteo.requestInProcess == MeteoLib::kFailed) {
        meteo.requestInProcess.reset();
        onBuildUI();
    }
}

// May be called at any time and more than once, since the pointer is null whenever no spinner is
// held.
void Meteo::clearProgressWaiting() {
    if (!progressWaiting) return;
    progressWaiting->clearAnim();
    progressWaiting = nullptr;
}

void Meteo::onReleaseUI() {
    // The spinner is stopped and its pointer dropped before the base class releases the UI it was
    // drawn in.
    clearProgressWaiting();
    Screen::onReleaseUI();
}

void Meteo::buildUI(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    drawBackground();
    UiLib::TitleBarParams bar;
    bar.group = &group;
    bar.title = text("meteo.title");
    bar.upperTitle = true;
    bar.x = ui.screenWh;  // centred on the whole screen, in landscape too
    bar.backButtonImg = "closeScreen";
    bar.onBackButton = [this](UiButton&) { backStep(); };
    ui.displayTitleBar(bar);
    onBuildScreen1(group);
}

void Meteo::onBuildScreen1(platform::Group& group) {
    UiLib& ui = *guide().uiLib;
    MeteoLib& meteo = *guide().meteoLib;
    // Tested before the table, so a forecast still held from an earlier request is not drawn while
    // a new one runs.
    if (meteo.requestInProcess == MeteoLib::kRunning) {
        progressWaiting = ui.displayProgressWaiting(&group, ui.screenWh, ui.viewY + 4 * ui.ySpace, ui.wWidthMargin,
                                                    text("meteo.download"));
        return;
    }
    // Stays null unless "list" is an array with at least one entry, which is what makes reading
    // entry 0 below valid.
    const json* list = nullptr;
    if (meteo.day3Table && meteo.day3Table->is_object() && meteo.day3Table->contains("list") &&
        (*meteo.day3Table)["list"].is_array() && !(*meteo.day3Table)["list"].empty()) {
        list = &(*meteo.day3Table)["list"];
    }
    if (!list) {
        // No forecast to wait for: the request failed or could not be made.
        platform::TextOptions o{text("meteo.failed"), ui.fontTitle, ui.fontTitleSize, ui.wWidthMargin, 0,
                                platform::TextAlign::Center, ui.screenWh, ui.viewY + kNoForecastTop};
        platform::Text* t = guide().sys().display().newText(&group, o);
        t->anchorY = 0;
        t->setFillColor(ui.stdDisplayText);
        return;
    }
    std::string placeName;
    const json& fc = *meteo.day3Table;
    if (fc.contains("city") && fc["city"].is_object() && fc["city"].contains("name") && fc["city"]["name"].is_string()) {
        placeName = fc["city"]["name"].get<std::string>();
    }
    drawToday(group, (*list)[0], placeName);
    const bool small = ui.screenH <= kSmallScreenH;
    // The columns start just under the middle of the area below viewY: with viewY 50 and screenH
    // 480 that is 50 + 215 + 20 = 285.
    const double top = ui.viewY + (ui.screenH - ui.viewY) / 2 + (small ? 10 : 20);
    // Entry 0 is today, so column k shows entry k. A shorter list draws fewer columns: three
    // entries give columns 1 and 2.
    for (int k = 1; k <= 3 && k < static_cast<int>(list->size()); ++k) drawColumn(group, (*list)[k], k, top);
}

// The pair meets at cx: the icon ends there and the temperature starts 10 to its right. With an
// icon its height is returned, otherwise the text's height, or 0 when neither is drawn.
double Meteo::iconAndTemperature(platform::Group& group, const json& day, double cx, double top, double iconScale,
                                 double fontSize, bool withTemperature) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    double iconH = 0;
    double middle = top;
    std::optional<std::string> code = iconCode(day);
    std::optional<IconSize> size = code ? iconSize(*code) : std::nullopt;
    platform::Image* icon = nullptr;
    if (size) {
        icon = display.newImageRect(&group, std::string(kIconFolder) + *code + ".png", platform::BaseDir::Resource,
                                    size->w * iconScale, size->h * iconScale);
    }
    // A code without a known size and an image that could not be made end alike: the temperature
    // then stands alone with its top at top.
    if (icon) {
        icon->anchorX = 1;
        icon->anchorY = 0;
        icon->x = cx;
        icon->y = top;
        icon->setFillColor(ui.stdDisplayText);
        iconH = size->h * iconScale;
        middle = top + iconH / 2;
    }
    std::optional<double> t = temp(day, "day");
    if (!withTemperature || !t) return iconH;
    platform::TextOptions o{degrees(*t), ui.fontText, fontSize};
    platform::Text* text = display.newText(&group, o);
    text->setFillColor(ui.stdDisplayText);
    text->anchorX = 0;
    text->x = cx + kTempGap;
    if (icon) {
        text->y = middle;
        return iconH;
    }
    text->anchorY = 0;
    text->y = top;
    return text->height();
}

void Meteo::drawToday(platform::Group& group, const json& day, const std::string& placeName) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    const bool small = ui.screenH <= kSmallScreenH;
    const double gap = small ? 0 : 10;
    platform::Group* block = display.newGroup(&group);
    const double cx = ui.screenWh;
    double y = 0;
    // Captures y by reference, so each call draws at the current y; the caller must add the
    // returned text's height before the next line.
    auto line = [&](const std::string& s, const std::string& font, double size) {
        platform::TextOptions o{s, font, size, 0, 0, platform::TextAlign::Center, cx, y};
        platform::Text* t = display.newText(block, o);
        t->anchorY = 0;
        t->setFillColor(ui.stdDisplayText);
        return t;
    };
    y += line(placeName, ui.fontText, ui.fontHeaderSize)->height();
    y += gap;
    // True when the area below viewY is under 320 high. With viewY 50 and screenH 320 the quarter
    // is 67.5, so the icon is halved and the smaller font used.
    const bool shortView = (ui.screenH - ui.viewY) / 4 < 80;
    y += iconAndTemperature(*block, day, cx, y, shortView ? 0.5 : 1,
                            shortView ? ui.fontTitleSize : 2 * ui.fontNormalSize, true);
    y += gap;
    std::string desc = description(day);
    if (!desc.empty()) {
        platform::Text* t = line(desc, ui.fontText, small ? ui.fontButtonSize : ui.fontSeparatorSize);
        StrLib::formatTextEllipsis(*t, ui.screenW - kEllipsisRoom);
        y += t->height();
    }
    std::string minMax = minMaxLine(day, true);
    // Humidity alone does not bring up this line; it needs a minimum or a maximum.
    if (temp(day, "min") || temp(day, "max")) y += line(minMax, ui.fontText, ui.fontButtonSize)->height();
    // The block is built from 0 and moved once its height is known, centring it in the upper half.
    // With viewY 40, screenH 480 and y 160 it lands at 40 + 110 - 80 = 70.
    block->y = ui.viewY + (ui.screenH - ui.viewY) / 4 - y / 2;
}

void Meteo::drawColumn(platform::Group& group, const json& day, int k, double top) {
    UiLib& ui = *guide().uiLib;
    auto& display = guide().sys().display();
    // The centre of the k-th third: a width of 360 gives 60, 180 and 300.
    const double colW = ui.screenW / 3, cx = colW * (k - 1) + colW / 2;
    const bool wide = colW >= kWideColumnW;
    double y = top;
    double boxH = iconAndTemperature(group, day, cx, y, 0.5, ui.fontTitleSize, wide);
    const bool hasIcon = iconCode(day) && iconSize(*iconCode(day));
    // Icons differ in height, so a fixed box is taken to start the texts of the columns level. The
    // measured height counts only in a wide column that has a temperature but no known icon.
    y += (hasIcon || !(wide && temp(day, "day"))) ? kColumnBox : boxH;
    y += 5;
    auto line = [&](const std::string& s, const std::string& font, double size, double maxW = 0) {
        platform::TextOptions o{s, font, size, 0, 0, platform::TextAlign::Center, cx, y};
        platform::Text* t = display.newText(&group, o);
        t->anchorY = 0;
        t->setFillColor(ui.stdDisplayText);
        if (maxW > 0) StrLib::formatTextEllipsis(*t, maxW);
        return t;
    };
    // A narrow column has no room beside the icon, so iconAndTemperature was told to skip the
    // temperature and it gets its own line here.
    if (!wide) {
        if (auto t = temp(day, "day")) {
            y += 15;
            y += line(degrees(*t), ui.fontText, ui.fontTitleSize)->height() + 10;
        }
    }
    std::string desc = description(day);
    if (!desc.empty()) y += line(desc, ui.fontText, ui.fontButtonSize, colW - kEllipsisRoom)->height();
    if (wide) {
        std::string mm = minMaxLine(day, false);
        if (!mm.empty()) y += line(mm, ui.fontText, ui.fontButtonSize)->height();
    } else {
        // Minimum and maximum go on separate lines here. Each copy loses the other value so that
        // minMaxLine can be reused, and day itself stays unchanged.
        json minOnly = day, maxOnly = day;
        if (minOnly.contains("temp") && minOnly["temp"].is_object()) minOnly["temp"].erase("max");
        if (maxOnly.contains("temp") && maxOnly["temp"].is_object()) maxOnly["temp"].erase("min");
        if (temp(day, "min")) y += line(minMaxLine(minOnly, false), ui.fontText, ui.fontButtonSize)->height();
        if (temp(day, "max")) y += line(minMaxLine(maxOnly, false), ui.fontText, ui.fontButtonSize)->height();
    }
    y += 5;
    // The name is counted from the device's current day, not read from the forecast entry. An
    // unknown name draws an empty line.
    std::optional<std::string> dayName = guide().localization->getDay(columnDay(todayWeekday(), k));
    platform::Text* name = line(dayName.value_or(""), ui.fontTitle, ui.fontButtonSize);
    // On a low screen the name is pulled up until its bottom edge meets the screen's.
    if (name->y + name->height() > ui.screenH) name->y = ui.screenH - name->height();
}

int Meteo::todayWeekday() const {
    std::time_t now = guide().sys().clock().epochSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    // tm_wday runs from 0 for Sunday to 6, while columnDay and getDay count from 1.
    return local.tm_wday + 1;
}

}  // namespace valdoria
