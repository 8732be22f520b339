#pragma once
// Stands in until the re-initialisation screen (which removes the cached screens
// and opens the new-features screen) is built: the content update ends here.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class ReInit : public StandInScreen {
public:
    using StandInScreen::StandInScreen;
};

}  // namespace valdoria
