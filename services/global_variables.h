#pragma once
// The global state that outlives scene loads: app identity and query, the start-up pass marker,
// the screen optimiser's results, the age and child-directed flags, and the per-platform caches
// of the cross-promotion lists and icons. Every user finds it by its object's name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace qv {

class GlobalVariables : public eng::Component {
    ENG_COMPONENT(GlobalVariables, eng::Component)
public:
    static constexpr std::string_view kObjectName = "_QV Global Variable - do not destroy";

    std::string global_app_query;
    std::string global_app_name;
    std::string global_app_build_id;
    std::string global_postpread;  // "pread" or "postad"
    bool optimizeAppSlow = false;
    int optimizeOriginalWidth = 0;
    int optimizeOriginalHeight = 0;
    int newResolutionWidth = 0;
    int newResolutionHeight = 0;
    // An empty list is a list not fetched yet; the matching number above 0 marks a present one.
    std::vector<std::string> appSpotlistArrayAndroid;
    std::vector<std::string> appSpotlistArrayIOS;
    std::vector<std::string> appSpotlistArrayIOSPremium;
    std::vector<std::string> appSpotlistArrayWindows;
    int appSpotNumberAndroid = 0;
    int appSpotNumberIOS = 0;
    int appSpotNumberIOSPremium = 0;
    int appSpotNumberWindows = 0;
    std::vector<std::shared_ptr<eng::Texture>> appSpotsImgAndroid;
    std::vector<std::shared_ptr<eng::Texture>> appSpotsImgIOS;
    std::vector<std::shared_ptr<eng::Texture>> appSpotsImgIOSPremium;
    std::vector<std::shared_ptr<eng::Texture>> appSpotsImgWindows;
    std::vector<std::string> shopSpotlistArrayAndroid;
    std::vector<std::string> shopSpotlistArrayIOS;
    std::vector<std::string> shopSpotlistArrayWindows;
    int shopSpotNumberAndroid = 0;
    int shopSpotNumberIOS = 0;
    int shopSpotNumberWindows = 0;
    std::vector<std::shared_ptr<eng::Texture>> shopSpotsImgAndroid;
    std::vector<std::shared_ptr<eng::Texture>> shopSpotsImgIOS;
    std::vector<std::shared_ptr<eng::Texture>> shopSpotsImgWindows;
    bool familyApp = false;
    bool ageVerification = false;
    int ageVerifYear = 0;
    bool TagForChildDirectedTreatment = false;
    // The youngest player the rating prompts may ask, by the stored year of birth; an app for
    // older players sets its own.
    static constexpr int kDefaultMinimumRatingAge = 16;
    int minimumRatingAge = kDefaultMinimumRatingAge;

    // The screen never sleeps while the app runs; a later copy removes itself.
    void awake() override;

    // The component on the object named kObjectName, looked up now; null when there is none.
    static GlobalVariables* find();
};

}  // namespace qv
