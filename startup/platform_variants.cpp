/*
 * Binds the settings of two start-up components to field names, so that they can be filled in from
 * outside the code; the one piece of behaviour is a platform test when the second component wakes.
 */
#include "startup/platform_variants.h"

#include "engine/core/application.h"

namespace qv {

ENG_REGISTER(CalliOSPreAd_v2) {
    b.field("myPreADUrl", &CalliOSPreAd_v2::myPreADUrl)
        .field("myRedirectURL", &CalliOSPreAd_v2::myRedirectURL)
        .field("useOptimizer", &CalliOSPreAd_v2::useOptimizer)
        .field("prePostAd", &CalliOSPreAd_v2::prePostAd)
        .field("useCamera", &CalliOSPreAd_v2::useCamera)
        .field("usePhotoLibrary", &CalliOSPreAd_v2::usePhotoLibrary)
        .field("useMicrophone", &CalliOSPreAd_v2::useMicrophone);
}

ENG_REGISTER(PostPreAdWindowsPhone) {
    b.field("myPreADUrl", &PostPreAdWindowsPhone::myPreADUrl)
        .field("myRedirectURL", &PostPreAdWindowsPhone::myRedirectURL)
        .field("myPostADUrl", &PostPreAdWindowsPhone::myPostADUrl)
        .field("myPostRedirectURL", &PostPreAdWindowsPhone::myPostRedirectURL);
}

void PostPreAdWindowsPhone::awake() {
    // Both tests must fail before the component is disabled, and nothing here enables it again.
    if (!eng::Application::isWindowsStore() && !eng::Application::isEditor()) setEnabled(false);
}

}  // namespace qv
