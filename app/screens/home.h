#pragma once
// Stands in until the home screen is built.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class Home : public StandInScreen {
public:
    using StandInScreen::StandInScreen;
};

}  // namespace valdoria
