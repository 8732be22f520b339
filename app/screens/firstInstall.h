#pragma once
// Stands in until the first-install screen (language choice and first download) is built.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class FirstInstall : public StandInScreen {
public:
    using StandInScreen::StandInScreen;
};

}  // namespace valdoria
