#pragma once
// The page of a travel budget, reduced to its headings: the budget, five spending
// categories and what remains, right-aligned on the screen's centre line. It has
// no input and no values, reads and writes nothing, and is removed at every hide.
#include "app/screens/Screen.h"

namespace valdoria {

class Budget : public Screen {
public:
    static constexpr const char* kSceneName = "screens.budget";
    static constexpr const char* kLabels[] = {"budget.yourBudget", "budget.visit",  "budget.resto",    "budget.sleep",
                                              "budget.gift",       "budget.others", "budget.remaining"};
    static constexpr double kTopBand = 20, kShortScreenTopBand = 10, kShortScreenHeight = 320;
    static constexpr double kAfterHeading = 20, kBetweenCategories = 4, kBeforeRemaining = 15;

    explicit Budget(Guide& guide);

protected:
    void buildUI(platform::Group& group) override;
};

}  // namespace valdoria
