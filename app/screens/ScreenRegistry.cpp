/*
 * Gives the scene manager one factory per screen class, so that a change by name can construct the
 * screen it asks for. registerScreens pairs each class with its own kSceneName, and the add
 * template settles at compile time whether the class is built from the guide or from its system
 * object. No screen is constructed during the pairing itself: that waits until a factory is
 * called. makeGuide passes registerScreens and goToScreen to the new Guide as function values,
 * which is how the app object gets hold of both.
 */
#include "app/Guide.h"
#include "app/screens/Screen.h"
#include "app/screens/aroundMe.h"
#include "app/screens/dateFilters.h"
#include "app/screens/about.h"
#include "app/screens/budget.h"
#include "app/screens/customerService.h"
#include "app/screens/displayGenericItem.h"
#include "app/screens/displayGenericItemList.h"
#include "app/screens/socialSharing.h"
#include "app/screens/survey.h"
#include "app/screens/taxTips.h"
#include "app/screens/travelOffer.h"
#include "app/screens/whereAreYou.h"
#include "app/screens/displayMember.h"
#include "app/screens/displayPOI.h"
#include "app/screens/embedWebsite.h"
#include "app/screens/firstInstall.h"
#include "app/screens/home.h"
#include "app/screens/iCircuit.h"
#include "app/screens/iCircuitInfo.h"
#include "app/screens/iCircuitList.h"
#include "app/screens/infoRegions.h"
#include "app/screens/mainSearch.h"
#include "app/screens/meteo.h"
#include "app/screens/myAccount.h"
#include "app/screens/overlaySelectStartingPoi.h"
#include "app/screens/queryFilters.h"
#include "app/screens/ratePOI.h"
#include "app/screens/overlayAddThematicToTrip.h"
#include "app/screens/overlayAddToTrip.h"
#include "app/screens/overlayEditBox.h"
#include "app/screens/reInit.h"
#include "app/screens/ScreenRegistry.h"
#include "app/screens/settings.h"
#include "app/screens/showFeatures.h"
#include "app/screens/showImgCarousel.h"
#include "app/screens/update.h"
#include "app/screens/userChoice.h"
#include "app/screens/userPref.h"
#include "app/screens/userTrip.h"
#include "app/screens/userTripList.h"
#include "app/screens/whatToDo.h"
#include <memory>
#include <type_traits>

namespace valdoria {

namespace {

// S appears in no parameter, so each call has to name it. A class that can be built from neither a
// Guide& nor a System& stops the build in the second branch.
template <class S>
void add(Guide& guide, const char* name) {
    // The branch not taken is never instantiated for S, so a class that accepts only a System
    // still compiles. One that accepts both gets the guide.
    if constexpr (std::is_constructible_v<S, Guide&>) {
        // The guide is captured by reference and must outlive every call of the factory. Each call
        // makes a new object, owned by the caller.
        guide.sys().scenes().registerScene(name, [&guide] { return std::make_unique<S>(guide); });
    } else {
        platform::System& sys = guide.sys();
        // Capturing sys by reference binds to the System object and not to the local name, so the
        // factory stays usable after add returns.
        sys.scenes().registerScene(name, [&sys] { return std::make_unique<S>(sys); });
    }
}

}  // namespace

// A new screen needs its include above and a line here, or no factory is registered for its name.
void registerScreens(Guide& guide) {
    add<FirstInstall>(guide, FirstInstall::kSceneName);
    add<Home>(guide, Home::kSceneName);
    add<MyAccount>(guide, MyAccount::kSceneName);
    add<RatePOI>(guide, RatePOI::kSceneName);
    add<Settings>(guide, Settings::kSceneName);
    add<UserPref>(guide, UserPref::kSceneName);
    add<ReInit>(guide, ReInit::kSceneName);
    add<Meteo>(guide, Meteo::kSceneName);
    add<ICircuit>(guide, ICircuit::kSceneName);
    add<ICircuitInfo>(guide, ICircuitInfo::kSceneName);
    add<ICircuitList>(guide, ICircuitList::kSceneName);
    add<ShowFeatures>(guide, ShowFeatures::kSceneName);
    add<Update>(guide, Update::kSceneName);
    add<WhatToDo>(guide, WhatToDo::kSceneName);
    add<EmbedWebsite>(guide, EmbedWebsite::kSceneName);
    add<ShowImgCarousel>(guide, ShowImgCarousel::kSceneName);
    add<UserChoice>(guide, UserChoice::kSceneName);
    add<DisplayPOI>(guide, DisplayPOI::kSceneName);
    add<DisplayMember>(guide, DisplayMember::kSceneName);
    add<AroundMe>(guide, AroundMe::kSceneName);
    add<DateFilters>(guide, DateFilters::kSceneName);
    add<InfoRegions>(guide, InfoRegions::kSceneName);
    add<MainSearch>(guide, MainSearch::kSceneName);
    add<OverlaySelectStartingPoi>(guide, OverlaySelectStartingPoi::kSceneName);
    add<QueryFilters>(guide, QueryFilters::kSceneName);
    add<UserTripList>(guide, UserTripList::kSceneName);
    add<UserTrip>(guide, UserTrip::kSceneName);
    add<OverlayEditBox>(guide, OverlayEditBox::kSceneName);
    add<OverlayAddThematicToTrip>(guide, OverlayAddThematicToTrip::kSceneName);
    add<OverlayAddToTrip>(guide, OverlayAddToTrip::kSceneName);
    add<About>(guide, About::kSceneName);
    add<Budget>(guide, Budget::kSceneName);
    add<CustomerService>(guide, CustomerService::kSceneName);
    add<DisplayGenericItem>(guide, DisplayGenericItem::kSceneName);
    add<DisplayGenericItemList>(guide, DisplayGenericItemList::kSceneName);
    add<SocialSharing>(guide, SocialSharing::kSceneName);
    add<Survey>(guide, Survey::kSceneName);
    add<TaxTips>(guide, TaxTips::kSceneName);
    add<TravelOffer>(guide, TravelOffer::kSceneName);
    add<WhereAreYou>(guide, WhereAreYou::kSceneName);
}

// registerScreens is only handed over on this line; it needs a finished Guide& to work on, so the
// call is left to the guide.
std::unique_ptr<platform::App> makeGuide() { return std::make_unique<Guide>(GuideScreens{registerScreens, goToScreen}); }

}  // namespace valdoria
