#pragma once
// Stands in until the new-features screen (the pages of the content's new features)
// is built: the stand-in page that every finished content download passes through,
// with its skip button, which goes on to the home screen without an effect. It
// pushes no back step and, holding nothing, goes at every hide.
#include "app/screens/StandInScreen.h"

namespace valdoria {

class ShowFeatures : public StandInScreen {
public:
    explicit ShowFeatures(Guide& guide);

protected:
    void buildUI(platform::Group& group) override;
};

}  // namespace valdoria
