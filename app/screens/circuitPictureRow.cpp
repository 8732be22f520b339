/*
 * Lays out one picture row from top to bottom: a plate filling the band, the first picture that
 * loads, a distance badge when it can be worked out, then the name. Plate and picture live in the
 * band container and use its coordinates. Badge and name go straight into the row, so their
 * positions add the side margin and the top offset again.
 */
#include "app/screens/circuitPictureRow.h"

#include <algorithm>

#include "app/Guide.h"
#include "app/libs/strLib.h"

namespace valdoria {

namespace {
constexpr double kMarkerW = 13, kMarkerH = 15.5;
constexpr double kTop = 5, kBadgeInset = 8, kBadgeHeight = 24;
}  // namespace

PictureRow buildPictureRow(Guide& guide, platform::Group& row, const PictureRowSpec& spec) {
    UiLib& ui = *guide.uiLib;
    GpsLib& gps = *guide.gpsLib;
    auto& display = guide.sys().display();
    const double r = ui.sizeRatio, margin = ui.xMargin;
    PictureRow out;
    const double picW = out.bandWidth = spec.width - 2 * margin;
    // The top offset is not taken off here, so it eats into the text room: at ratio 1, a height of
    // 200 and a room of 50 give a band of 150 that ends at y 155, which leaves 45 below it.
    const double picH = out.bandHeight = spec.height - spec.textRoom * r;
    out.band = display.newContainer(&row, picW, picH);
    out.band->anchorX = out.band->anchorY = 0;
    out.band->x = margin;
    out.band->y = kTop * r;
    platform::Rect* plate = display.newRect(out.band, 0, 0, picW, picH);
    plate->anchorX = plate->anchorY = 0;
    plate->setFillColor(ui.bkImageBorder);
    for (const std::string& file : spec.pictures) {
        if ((out.picture = display.newImage(out.band, file, platform::BaseDir::Documents))) break;
    }
    if (out.picture) {
        // The larger ratio makes the picture cover the band without distortion: a 400 x 300
        // picture in a 300 x 150 band takes max(0.75, 0.5) = 0.75, becomes 300 x 225 and overhangs
        // by 37.5 at top and bottom.
        out.picture->xScale = out.picture->yScale = std::max(picW / out.picture->width(), picH / out.picture->height());
        out.picture->x = picW / 2;
        out.picture->y = picH / 2;
    }
    // The latitude alone decides whether there is a position; a missing longitude counts as 0.
    if (gps.isOn && spec.lat) {
        out.distance = gps.distanceToString(gps.getDistFrom2GpsPoints(gps.curLat, gps.curLon, spec.lat, spec.lon.value_or(0)));
        platform::TextOptions o{out.distance, ui.fontText, ui.fontSmallSize};
        platform::Text* t = display.newText(&row, o);
        // The 16 is the sum of the gaps: 5 before the marker, 5 between marker and text, 6 after
        // the text. At ratio 1 a text 40 wide gives a plate of 69. Keep it in step with the x
        // offsets below.
        const double plateW = t->width() + kMarkerW * r + 16 * r, plateH = kBadgeHeight * r;
        platform::RoundedRect* bg = display.newRoundedRect(&row, margin + picW - kBadgeInset * r - plateW,
                                                           kTop * r + picH - kBadgeInset * r - plateH, plateW, plateH, 4 * r);
        bg->anchorX = bg->anchorY = 0;
        bg->setFillColor(platform::Color{0, 0, 0, 0.5});
        if (platform::Image* marker = ui.newSheetIcon(&row, ui.AppImageSheet, ui.AppImageSheetRef, "distanceMarker",
                                                      kMarkerW * r, kMarkerH * r)) {
            marker->x = bg->x + 5 * r + kMarkerW * r / 2;
            marker->y = bg->y + plateH / 2;
            marker->setFillColor(platform::Color{1, 1, 1, 1});
        }
        t->anchorX = 0;
        t->x = bg->x + kMarkerW * r + 10 * r;
        t->y = bg->y + plateH / 2;
        t->setFillColor(platform::Color{1, 1, 1, 1});
        // The text had to exist first, as its width sizes the plate; the plate was then drawn over
        // it, so the text is raised again.
        row.toFront(t);
    }
    platform::TextOptions name{StrLib::utf8Upper(spec.name), ui.fontTitleBold, ui.fontListSize, 0, 0,
                               platform::TextAlign::Center, spec.width / 2, kTop * r + picH + 6 * r};
    out.name = display.newText(&row, name);
    out.name->anchorY = 0;
    out.name->setFillColor(ui.stdDisplayText);
    StrLib::formatTextEllipsis(*out.name, spec.width - 2 * margin);
    return out;
}

}  // namespace valdoria
