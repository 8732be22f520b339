#pragma once
// The date window of the events: today, this week, this month or one named month,
// chosen from a list over the thematic browser's events page. A choice that changes
// the stored window has the browser beneath query again once the list is gone.
#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/Screen.h"

namespace valdoria {

class DateFilters : public Screen {
public:
    static constexpr const char* kSceneName = "screens.dateFilters";
    static constexpr int kRows = 15;
    static constexpr double kLabelX = 10, kSideInset = 2;

    explicit DateFilters(Guide& guide);

    bool isDirty = false;

    // The value a row (from 1) stores: "today", "thisWeek", "thisMonth" or a month 1 to 12.
    static nlohmann::json valueOfRow(int row);
    // The label of a row in the current language.
    std::string labelOfRow(int row) const;
    // A touch on a row, from 1.
    void chooseRow(int row);

    void onCreateData(const nlohmann::json& createParams) override;

protected:
    void buildUI(platform::Group& group) override;
    void willHide() override;

private:
    bool closing_ = false;
};

}  // namespace valdoria
