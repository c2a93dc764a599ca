/*
 * Holds the app's shared state to a single component and registers its members with the engine by
 * text name. awake settles which copy stays: one that finds another removes its own object, and
 * one that finds none turns the screen's sleep off. Other code reaches the component through find,
 * which searches by object name on each call and stores no pointer.
 */
#include "services/global_variables.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(GlobalVariables) {
    // Each text name is given separately from the member, so renaming a member leaves its
    // registered name alone as long as the string stays. The promotion caches come in sets of
    // list, number and pictures: four sets for apps, iOS premium among them, and three for shops.
    b.field("global_app_query", &GlobalVariables::global_app_query)
        .field("global_app_name", &GlobalVariables::global_app_name)
        .field("global_app_build_id", &GlobalVariables::global_app_build_id)
        .field("global_postpread", &GlobalVariables::global_postpread)
        .field("optimizeAppSlow", &GlobalVariables::optimizeAppSlow)
        .field("optimizeOriginalWidth", &GlobalVariables::optimizeOriginalWidth)
        .field("optimizeOriginalHeight", &GlobalVariables::optimizeOriginalHeight)
        .field("newResolutionWidth", &GlobalVariables::newResolutionWidth)
        .field("newResolutionHeight", &GlobalVariables::newResolutionHeight)
        .field("appSpotlistArrayAndroid", &GlobalVariables::appSpotlistArrayAndroid)
        .field("appSpotlistArrayIOS", &GlobalVariables::appSpotlistArrayIOS)
        .field("appSpotlistArrayIOSPremium", &GlobalVariables::appSpotlistArrayIOSPremium)
        .field("appSpotlistArrayWindows", &GlobalVariables::appSpotlistArrayWindows)
        .field("appSpotNumberAndroid", &GlobalVariables::appSpotNumberAndroid)
        .field("appSpotNumberIOS", &GlobalVariables::appSpotNumberIOS)
        .field("appSpotNumberIOSPremium", &GlobalVariables::appSpotNumberIOSPremium)
        .field("appSpotNumberWindows", &GlobalVariables::appSpotNumberWindows)
        .field("appSpotsImgAndroid", &GlobalVariables::appSpotsImgAndroid)
        .field("appSpotsImgIOS", &GlobalVariables::appSpotsImgIOS)
        .field("appSpotsImgIOSPremium", &GlobalVariables::appSpotsImgIOSPremium)
        .field("appSpotsImgWindows", &GlobalVariables::appSpotsImgWindows)
        .field("shopSpotlistArrayAndroid", &GlobalVariables::shopSpotlistArrayAndroid)
        .field("shopSpotlistArrayIOS", &GlobalVariables::shopSpotlistArrayIOS)
        .field("shopSpotlistArrayWindows", &GlobalVariables::shopSpotlistArrayWindows)
        .field("shopSpotNumberAndroid", &GlobalVariables::shopSpotNumberAndroid)
        .field("shopSpotNumberIOS", &GlobalVariables::shopSpotNumberIOS)
        .field("shopSpotNumberWindows", &GlobalVariables::shopSpotNumberWindows)
        .field("shopSpotsImgAndroid", &GlobalVariables::shopSpotsImgAndroid)
        .field("shopSpotsImgIOS", &GlobalVariables::shopSpotsImgIOS)
        .field("shopSpotsImgWindows", &GlobalVariables::shopSpotsImgWindows)
        .field("familyApp", &GlobalVariables::familyApp)
        .field("ageVerification", &GlobalVariables::ageVerification)
        .field("ageVerifYear", &GlobalVariables::ageVerifYear)
        .field("TagForChildDirectedTreatment", &GlobalVariables::TagForChildDirectedTreatment)
        .field("minimumRatingAge", &GlobalVariables::minimumRatingAge);
}

void GlobalVariables::awake() {
    for (GlobalVariables* other : eng::Engine::current().findComponents<GlobalVariables>(true)) {
        // The search can return this component itself; without the test a lone copy would take
        // itself for a second one.
        if (other != this) {
            eng::log::warning("GlobalVariables: a second global state object was removed");
            // The whole object goes, not just this component, and the return leaves the screen
            // setting to the copy that stays.
            eng::destroy(&gameObject());
            return;
        }
    }
    eng::Screen::setSleepTimeout(eng::SleepTimeout::NeverSleep);
}

GlobalVariables* GlobalVariables::find() {
    // Null covers two cases: no object of that name, and an object of that name without the
    // component.
    eng::GameObject* object = eng::find(kObjectName);
    return object ? object->getComponent<GlobalVariables>() : nullptr;
}

}  // namespace qv
