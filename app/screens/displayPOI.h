#pragma once
// Stands in until the place and event screen is built.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class DisplayPOI : public StandInScreen {
public:
    using StandInScreen::StandInScreen;
};

}  // namespace valdoria
