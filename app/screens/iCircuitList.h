#pragma once
// The catalogue of guided circuits in the user's search scope: one picture row per
// circuit with its name, whether it is in season (then its duration) or closed, and
// its distance from the user. A row opens the circuit's information screen. The
// circuits are read once; every return redraws the rows with fresh distances.
#include <optional>
#include <string>
#include <vector>

#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace valdoria {

class ICircuitList : public Screen {
public:
    static constexpr const char* kSceneName = "screens.iCircuitList";
    static constexpr double kRowHeight = 200;
    static constexpr double kForwardMs = 500;

    explicit ICircuitList(Guide& guide);

    // Whether a circuit with these season bounds is open on today (MM-DD). The year of the
    // bounds plays no part; a season whose end comes before its begin spans the new year.
    static bool isOpen(const std::optional<std::string>& bDate, const std::optional<std::string>& eDate,
                       const std::string& todayMonthDay);

    std::optional<std::vector<CircuitRow>> itemTable;

    void onCreateData(const nlohmann::json& createParams) override;
    void goToTrip(const CircuitRow& circuit);

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override { itemTable.reset(); }

private:
    void displayList(platform::Group& group);
    void renderRow(platform::Group& row, size_t index, double width, double height);
};

}  // namespace valdoria
