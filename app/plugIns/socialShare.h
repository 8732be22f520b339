#pragma once
// Stands in until the sharing service is built: start-up only calls init.
#include "app/MainParams.h"

namespace valdoria {

class SocialShare {
public:
    explicit SocialShare(const MainParams& mainParams) : mainParams_(mainParams) {}

    // Reads doFacebook once, as the real service does when it starts: without it the
    // social network is never used.
    void init() { useFacebook = mainParams_.doFacebook; }

    bool useFacebook = false;

private:
    const MainParams& mainParams_;
};

}  // namespace valdoria
