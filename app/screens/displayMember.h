#pragma once
// The card of a member association, opened from the member logo of an item page:
// its contact actions on the title-bar line, then in a scroll view a white band with
// the logo, the name and the description, one paragraph per line.
#include "app/database/contentRows.h"
#include "app/screens/Screen.h"

namespace valdoria {

class DisplayMember : public Screen {
public:
    static constexpr const char* kSceneName = "screens.displayMember";
    static constexpr const char* kLogoFolder = "members";
    static constexpr double kBandHeight = 100;

    explicit DisplayMember(Guide& guide);

    // --- Fields, kept while the screen lives.
    MemberRow item;

    void onCreateData(const nlohmann::json& createParams) override;

protected:
    void buildUI(platform::Group& group) override;
    void destroyed() override;
};

}  // namespace valdoria
