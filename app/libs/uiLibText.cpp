// The text blocks of the item pages: paragraphs, titles with bullets, category
// blocks, opening dates, circuit opening hours, accessibility icons and spacers.
#include <string_view>
#include <vector>

#include "app/libs/dateLib.h"
#include "app/libs/strLib.h"
#include "app/libs/uiLib.h"
#include "app/localization/localization.h"

namespace valdoria {

namespace {

// Sizes without sizeRatio are used as they stand, while displayTitleAndBullets scales its indents
// by it.
constexpr double kBlockIcon = 20;
constexpr const char* kBullet = "•";
// A step of 42 for pictures 32 wide leaves a gap of 10 between neighbours.
constexpr double kMobilityIcon = 32, kMobilityStep = 42;
// In a day's entry the first eight characters are the opening field, and what follows from the
// ninth on is the closing field.
constexpr size_t kHourFieldChars = 8;
constexpr int kWeekDays = 7;

struct MobilityPicture {
    std::string_view code, file;
};
constexpr MobilityPicture kMobility[] = {
    {"1", "accessibility.png"}, {"2", "assist.png"}, {"3", "blind.png"}, {"4", "deaf.png"}};
constexpr const char* kMobilityFolder = "icons/mobility/";

// Splits at sep; keepEmpty keeps the empty pieces between separators.
std::vector<std::string> split(std::string_view s, char sep, bool keepEmpty) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes s.size() so that a separator at the very end still yields its empty
    // piece: "a," with keepEmpty gives "a" and "". Empty input gives one empty piece with
    // keepEmpty and no pieces without it.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        std::string piece(s.substr(start, end - start));
        if (keepEmpty || !piece.empty()) out.push_back(piece);
        if (end == s.size()) break;
        start = end + 1;
    }
    return out;
}

std::vector<std::string> nonEmptyLines(std::string_view s) { return split(s, '\n', false); }

}  // namespace

// Blank lines are dropped, not drawn as gaps. The returned y already includes ySpace below the
// last line, and text without a non-empty line returns y unchanged.
double UiLib::displayStdTextAsParagraph(platform::Group* group, const std::string& s, double x, double y, double width,
                                        const std::string& font, double size, std::optional<Color> color) {
    for (const std::string& line : nonEmptyLines(s)) {
        platform::Text* t = newTextBlock(group, line, x, y, width, font, size, color.value_or(stdDisplayText));
        y += t->height() + ySpace;
    }
    return y;
}

// Pieces between '|' alternate between title and body, so "A|-x\n-y|B|z" draws title A with two
// bullets, then title B with the plain line z. Empty pieces are dropped before the alternation, so
// in "A||b" b is still the body of A.
double UiLib::displayTitleAndBullets(const BulletsParams& p) {
    double y = p.y;
    const double r = sizeRatio;
    bool isTitle = true;
    for (const std::string& part : split(p.text, '|', false)) {
        if (isTitle) {
            platform::Text* t = newTextBlock(p.group, part, p.x, y, p.width, fontTitleBold, fontNormalSize + 1,
                                             stdDisplayText);
            y += t->height() + ySpace;
        } else {
            for (const std::string& line : nonEmptyLines(part)) {
                platform::Text* t = nullptr;
                // front() needs a non-empty line, which nonEmptyLines guarantees.
                if (line.front() == '-') {
                    // The bullet is a block of its own and its height is ignored; y moves on by
                    // the height of the text beside it.
                    newTextBlock(p.group, kBullet, p.x + 5 * r, y, p.width - 5 * r, fontText, fontNormalSize,
                                 stdDisplayText);
                    t = newTextBlock(p.group, line.substr(1), p.x + 15 * r, y, p.width - 15 * r, fontText,
                                     fontNormalSize - 1, stdDisplayText);
                } else {
                    t = newTextBlock(p.group, line, p.x, y, p.width - 15 * r, fontText, fontNormalSize - 1,
                                     stdDisplayText);
                }
                y += t->height() - 2 * r;
            }
            y += 3 * ySpace;
        }
        isTitle = !isTitle;
    }
    return y;
}

// Without a list, or with an empty one, nothing is drawn and y comes back unchanged. Otherwise the
// title is drawn even if none of the codes has a label.
double UiLib::displayACategoryBlock(const CategoryBlockParams& p) {
    double y = p.y;
    if (!p.catList || p.catList->empty()) return y;
    // p.x is counted twice on the left and taken off the width again, which keeps the right edge
    // at p.width - 10. With x 10 and width 300 the text starts at 35, is 255 wide and ends at 290.
    const double textX = 2 * p.x + 15, bulletX = 2 * p.x + 5;
    const double textW = p.width - 2 * p.x - 25;
    platform::Image* icon = newSheetIcon(p.group, poiImageSheet, poiImageSheetRef, p.icon, kBlockIcon, kBlockIcon);
    platform::Text* title = newTextBlock(p.group, p.title, textX, y + 5, textW, fontTitleBold, fontNormalSize + 1,
                                         colorTitle);
    // The icon is placed after the title because its y is the middle of the title's height, which
    // is known only once the text has been laid out.
    if (icon) {
        icon->setFillColor(colorTitle);
        icon->anchorX = 0;
        icon->x = p.x;
        icon->y = title->y + title->height() / 2;
    }
    y += title->height();
    for (const std::string& code : split(*p.catList, ',', false)) {
        if (!p.locFct) break;
        auto label = p.locFct->find(code);
        // A code without a label takes up no row, as y moves only after a drawn one.
        if (label == p.locFct->end()) continue;
        newTextBlock(p.group, kBullet, bulletX, y + 5, textW, fontText, fontNormalSize, colorBulletTitle);
        platform::Text* t =
            newTextBlock(p.group, label->second, textX, y + 5, textW, fontText, fontNormalSize - 1, colorBulletTitle);
        // The offset of 5 applies to each row's position but is not added to y; rows advance by
        // their text height less 2.
        y += t->height() - 2;
    }
    return y;
}

// An absent value draws nothing, but a present one gets the icon and the closing warning even when
// none of its lines yields a date.
double UiLib::displayOpeningHour(platform::Group* group, const std::optional<std::string>& s, double x, double y,
                                 double width) {
    if (!s) return y;
    platform::Image* icon = newSheetIcon(group, poiImageSheet, poiImageSheetRef, "openHour", kBlockIcon, kBlockIcon);
    if (icon) {
        icon->setFillColor(colorTitle);
        icon->anchorX = 0;
        icon->x = x;
    }
    DateLib dates(sys_.clock(), [this] { return localization_.langTable(); });
    platform::Text* first = nullptr;
    for (const std::string& line : nonEmptyLines(*s)) {
        std::string shown = dates.openDateToString(line);
        if (shown.empty()) continue;
        platform::Text* t = newTextBlock(group, shown, x + 25, y, width - 30, fontText, fontNormalSize, colorTitle);
        // The icon is centred on the first block really drawn, so the lines skipped above must not
        // count; the warning takes that role if no date was shown.
        if (!first) first = t;
        y += t->height();
    }
    platform::Text* warning = newTextBlock(group, text("date.openDateWarning"), x + 25, y, width - 25, fontText,
                                           fontNormalSize - 1, colorBulletTitle);
    if (!first) first = warning;
    y += warning->height();
    if (icon) icon->y = first->y + first->height() / 2;
    return y;
}

// The place in the comma list is the day number, so empty entries are kept while splitting: in
// ",x" the hours x belong to day 2. Entries past the seventh are ignored.
double UiLib::displayOpeningHour2(platform::Group* group, const std::optional<std::string>& hours, double x,
                                  double y) {
    if (!hours) return y;
    std::vector<std::string> entries = split(*hours, ',', true);
    // An empty entry after the last comma is no day of its own.
    if (!entries.empty() && entries.back().empty() && !hours->empty() && hours->back() == ',') entries.pop_back();
    std::string lines;
    for (int day = 1; day <= kWeekDays && day <= static_cast<int>(entries.size()); ++day) {
        const std::string& entry = entries[day - 1];
        if (entry.empty()) continue;
        std::string dayName = localization_.getDay(day).value_or("");
        const LanguageTable* table = localization_.langTable();
        // The leading dash makes displayTitleAndBullets draw the line as a bullet, and the line
        // break separates it from the next day.
        lines += "-" + dayName + ": " + DateLib::readableHours(StrLib::sub(entry, 1, kHourFieldChars), table) + " - " +
                 DateLib::readableHours(StrLib::sub(entry, kHourFieldChars + 1), table) + "\n";
    }
    // Leaves before the title is built, so a week without hours shows no lone heading.
    if (lines.empty()) return y;
    BulletsParams b;
    b.group = group;
    // The '|' ends the title piece, and all the day lines form the single body piece after it.
    b.text = StrLib::utf8Upper(text("date.openDate")) + "|" + lines;
    b.x = x;
    b.y = y;
    b.width = wWidthMargin;
    return displayTitleAndBullets(b);
}

// Pictures follow the order of the codes in the list, not that of the table, and a repeated code
// is drawn again. The row's height is added to y only if at least one picture was drawn.
double UiLib::displayMobility(platform::Group* group, const std::optional<std::string>& codes, double x, double y) {
    if (!codes) return y;
    bool drew = false;
    for (const std::string& code : split(*codes, ',', false)) {
        for (const auto& m : kMobility) {
            if (code != m.code) continue;
            platform::Image* pic = sys_.display().newImageRect(group, std::string(kMobilityFolder) + std::string(m.file),
                                                               platform::BaseDir::Resource, kMobilityIcon, kMobilityIcon);
            // A picture that could not be created uses no step, so the row has no hole.
            if (!pic) continue;
            pic->anchorX = pic->anchorY = 0;
            pic->x = x;
            pic->y = y;
            x += kMobilityStep;
            drew = true;
        }
    }
    return drew ? y + kMobilityIcon : y;
}

// The gap is a real but unpainted rectangle in the group, besides the larger y handed back.
double UiLib::addSpacer(platform::Group* group, double y, double h) {
    platform::Rect* r = sys_.display().newRect(group, 0, y, 10, h);
    r->anchorX = r->anchorY = 0;
    r->fill = platform::Paint::none();
    return y + h;
}

}  // namespace valdoria
