/*
 * Joins the versions into one query block on awake, which must have happened before
 * CallJavaBridge::start appends the block to the app query.
 */
#include "startup/about.h"

#include <algorithm>

#include "startup/app_query.h"

namespace qv {

ENG_REGISTER(About) {
    b.field("verQuorvel", &About::verQuorvel)
        .field("verAdmobAndroidIOS", &About::verAdmobAndroidIOS)
        .field("verQuorvelVideoAd", &About::verQuorvelVideoAd)
        .field("verWindowsAds", &About::verWindowsAds)
        .field("verGooglePlayServices", &About::verGooglePlayServices)
        .field("alltogether", &About::alltogether)
        .field("fillAllCodes", &About::fillAllCodes);
}

void About::awake() {
    // The framework version keeps its dot because it skips clean: 145.4 stays "145.4", while
    // "18.2.0" becomes "1820".
    alltogether = "vaqv=" + shortestFloat(verQuorvel) + "&vaam=" + clean(verAdmobAndroidIOS) +
                  "&vaqvva=" + clean(verQuorvelVideoAd) + "&vawa=" + clean(verWindowsAds) +
                  "&vagps=" + clean(verGooglePlayServices);
}

float About::patchVersion() const {
    return std::max(verQuorvel, kLeastPatchVersion);
}

std::string About::clean(const std::string& text) {
    return cleanVersion(text);
}

}  // namespace qv
