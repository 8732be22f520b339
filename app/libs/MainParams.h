#pragma once
// The global flags record gMainParams, built by start-up before any other module
// of the guide is started: the analytics and the sharing service read their flag
// when they start, and without it they never use their outside service.
#include <memory>

#include "app/libs/propertyMgr.h"

namespace valdoria {

struct MainParams {
    bool doFacebook = false;  // the sharing service may use the social network
    bool doFlurry = false;    // the analytics module may send events
    // The user-preference store "userPref.params", made and loaded by helperLib.initUserPref.
    std::unique_ptr<PropertyMgr> userPrefProps;
};

}  // namespace valdoria
