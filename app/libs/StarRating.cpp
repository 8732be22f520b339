/*
 * Builds a row of star buttons under an optional title and keeps the picked level in step with
 * them. createStarRating lays the parts out in the caller's group and wires each button to pick,
 * which a touch and a valid preset both go through. The returned record points at those parts
 * without owning them, so clearAll has to run before pick is called on a record whose group is
 * gone.
 */
#include "app/libs/StarRating.h"

#include "app/libs/UiButton.h"
#include "app/libs/uiLib.h"
#include "app/libs/uiWidget.h"

namespace valdoria {

namespace {

// One line of text, top-left anchored, that grows with what it shows.
platform::Text* lineText(platform::Display& display, platform::Group* group, const std::string& s, double x, double y,
                         const std::string& font, double size) {
    platform::TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    o.x = x;
    o.y = y;
    platform::Text* t = display.newText(group, o);
    t->anchorX = t->anchorY = 0;
    return t;
}

}  // namespace

// starValue stays as it was, and a later pick skips the null parts but still calls the callback.
void StarRating::clearAll() {
    stars.fill(nullptr);
    ratingText = nullptr;
}

void StarRating::pick(int level) {
    // A released button first puts back its look from before the touch and then runs its callback,
    // so this loop has the last word: level 3 selects stars 1 to 3 and deselects 4 and 5.
    for (int n = 1; n <= kStars; ++n) {
        if (stars[n - 1]) stars[n - 1]->select(n <= level);
    }
    starValue = level;
    if (ratingText && text_) ratingText->setText(text_(ratingStr_ + std::to_string(level)));
    if (callback_) callback_(level, label_);
}

std::pair<std::unique_ptr<StarRating>, double> UiWidget::createStarRating(StarRatingParams params) {
    UiLib& ui = uiLib_;
    platform::Display& display = ui.sys().display();
    const double r = ui.sizeRatio;
    auto rating = std::make_unique<StarRating>();
    rating->text_ = [&ui](const std::string& key) { return ui.text(key); };
    rating->ratingStr_ = params.ratingStr;
    rating->callback_ = params.callback;
    rating->label_ = params.label;

    double y = params.y;
    if (params.title) {
        platform::Text* title =
            lineText(display, params.group, *params.title, params.x, y, ui.fontTitleBold, ui.fontNormalSize);
        title->setFillColor(ui.stdDisplayText);
        y += title->height() + StarRating::kTitleGap * r;
    }
    const double cell = StarRating::kCell * r;
    // The buttons keep this raw pointer. Moving the unique_ptr out leaves the address valid, but
    // the record must outlive the last touch on them.
    StarRating* self = rating.get();
    for (int n = 1; n <= StarRating::kStars; ++n) {
        UiButtonParams p;
        p.group = params.group;
        p.scrollParent = params.scrollGroup;
        p.x = params.x + (n - 1) * cell;
        p.y = y;
        p.w = p.h = cell;
        p.align = "left";
        p.iconNormal = "rateItem";
        p.iconOver = "rateItem";
        p.iconW = p.iconH = StarRating::kIcon * r;
        p.iconSheet = ui.AppImageSheet;
        p.iconSheetRef = ui.AppImageSheetRef;
        p.iconColor = ui.buttonBkColor;
        p.iconSelColor = ui.accentIconColor;
        p.rcBkColor = platform::Color{0, 0, 0, 0.005};
        p.rcSelBkColor = platform::Color{0, 0, 0, 0.005};
        p.callBack = [self, n](UiButton&) { self->pick(n); };
        UiButton* star = createButton(std::move(p));
        star->tag["id"] = n;
        star->tag["label"] = params.label;
        rating->stars[n - 1] = star;
    }
    // Centred on the row by the height of one line, which the empty text does not have yet.
    const double lineH = display.textEngine().measure("Ag", ui.fontText, ui.fontSmallSize, 0, platform::TextAlign::Left).height;
    rating->ratingText = lineText(display, params.group, "", params.x + StarRating::kStars * cell,
                                  y + cell / 2 - lineH / 2, ui.fontText, ui.fontSmallSize);
    rating->ratingText->setFillColor(ui.tileTextIconColor);
    // A preset outside 1 to 5 is ignored and leaves starValue empty. A valid one runs the callback
    // here, before the caller has the record.
    if (params.rating && *params.rating >= 1 && *params.rating <= StarRating::kStars) rating->pick(*params.rating);
    return {std::move(rating), y + cell};
}

}  // namespace valdoria
