/*
 * Replaces the `adxPublisherId` of the `AdPlayer` on the same object with one of three settings,
 * chosen by a fixed language table. `AdPlayer` reads that id when it creates the slot 0 ad, so a
 * change made later counts only from the next creation.
 */
#include "ads/adx_code_changer.h"

#include "ads/ad_player.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace qv {

ENG_REGISTER(AdxCodeChanger) {
    b.field("firstWorldCode", &AdxCodeChanger::firstWorldCode)
        .field("secondWorldCode", &AdxCodeChanger::secondWorldCode)
        .field("thirdWorldCode", &AdxCodeChanger::thirdWorldCode);
}

// Returns a reference to the component's own string, so it must not outlive the component. A
// language in neither group falls to `thirdWorldCode`.
const std::string& AdxCodeChanger::codeFor(eng::SystemLanguage language) const {
    using L = eng::SystemLanguage;
    switch (language) {
        case L::English:
        case L::Japanese:
            return firstWorldCode;
        case L::German:
        case L::Italian:
        case L::Spanish:
        case L::Danish:
        case L::Hebrew:
        case L::Finnish:
        case L::Korean:
        case L::French:
            return secondWorldCode;
        default:
            return thirdWorldCode;
    }
}

void AdxCodeChanger::awake() {
    AdPlayer* player = gameObject().getComponent<AdPlayer>();
    if (!player) {
        eng::log::warning("AdxCodeChanger: no AdPlayer on " + gameObject().name() +
                          "; the Ad Exchange id is left as it is.");
        return;
    }
    if (player->testAdx) {
        player->adxPublisherId = AdPlayer::kTestAdxId;
        return;
    }
    const eng::SystemLanguage language = eng::Device::systemLanguage();
    const std::string& code = codeFor(language);
    // An empty setting does not fall back to another group: German with no `secondWorldCode` keeps
    // the id already on the player.
    if (code.empty()) {
        eng::log::warning("AdxCodeChanger: no code for " +
                          std::string(eng::systemLanguageName(language)) + "; keeping \"" +
                          player->adxPublisherId + "\".");
        return;
    }
    player->adxPublisherId = code;
}

}  // namespace qv
