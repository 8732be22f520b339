#pragma once
// Five star buttons in a row with a text naming the picked level, drawn into the
// caller's group (the review form and the interest profile rate with it). The
// record holds no display object of its own: the parts go with the caller's group.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/widget/ScrollView.h"

namespace valdoria {

class UiButton;

struct StarRatingParams {
    platform::Group* group = nullptr;
    platform::ScrollView* scrollGroup = nullptr;
    std::optional<std::string> title;
    double x = 0, y = 0;
    // The level text is the localised text of this prefix followed by the level digit.
    std::string ratingStr = "rateComments.";
    // Called with (level, label) on every pick, the preset's included.
    std::function<void(int, const nlohmann::json&)> callback;
    nlohmann::json label;
    std::optional<int> rating;  // a preset level 1 to 5
};

class StarRating {
public:
    static constexpr int kStars = 5;
    static constexpr double kCell = 33;     // x sizeRatio
    static constexpr double kIcon = 28;     // x sizeRatio
    static constexpr double kTitleGap = 5;  // x sizeRatio

    std::array<UiButton*, kStars> stars{};  // star1 .. star5
    std::optional<int> starValue;
    platform::Text* ratingText = nullptr;

    std::optional<int> getStarValue() const { return starValue; }
    // Forgets the parts; the display objects go with the caller's group.
    void clearAll();
    // Selects stars 1 to level, shows the level's text and calls the callback.
    void pick(int level);

private:
    friend class UiWidget;
    std::function<std::string(const std::string&)> text_;
    std::string ratingStr_;
    std::function<void(int, const nlohmann::json&)> callback_;
    nlohmann::json label_;
};

}  // namespace valdoria
