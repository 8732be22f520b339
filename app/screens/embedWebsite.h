#pragma once
// Stands in until the in-app web page is built.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class EmbedWebsite : public StandInScreen {
public:
    using StandInScreen::StandInScreen;
};

}  // namespace valdoria
