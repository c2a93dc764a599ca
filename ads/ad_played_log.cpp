// The ad-played log: after each completed ad the server learns which network served it and
// answers how long ordinary requests must wait. Fire-and-forget; the 7 s pause set before the
// report stays when the server does not answer.
#include "ads/ad_player.h"
#include "ads/seconds_reply.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "services/ad_server.h"
#include "services/query_form.h"
#include "services/qv_network.h"
#include "services/qv_web.h"

namespace qv {

namespace {

constexpr double kPauseBeforeAnswer = 7;
constexpr float kFirstLimit = 5, kSecondLimit = 15;
constexpr double kExchangeLimit = kFirstLimit + kSecondLimit + 5;

double now() {
    return eng::Time::realtimeSinceStartup();
}

// The setting holds the address without its scheme, the host settings with one: "https://"
// goes in front of a setting that has none.
std::string logUrl(const std::string& setting) {
    if (setting.starts_with("https://") || setting.starts_with("http://")) return setting;
    if (!setting.empty()) return "https://" + setting;
    return AdServer::androidUrl(AdScript::adNetworkPause);
}

}  // namespace

eng::Routine AdPlayer::adPlayedLog(std::string adnetwork, std::string ad_id) {
    if (!QVNetwork::QVOnline()) co_return;
    timeToWaitTillNewList = now() + kPauseBeforeAnswer;

    eng::WebForm form;
    form.add("ad_network", adnetwork).add("ad_id", ad_id);
    addQueryFields(form, postQuery, {.skipOwnApps = true});
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(logUrl(adPlayedLogURL), form, kFirstLimit, kSecondLimit, true);
    const double start = now();
    while (web && !web->status && now() - start < kExchangeLimit) co_await eng::NextFrame{};
    if (web && web->status && !web->error && !web->textResult.empty()) {
        const int32_t seconds = readSeconds(web->textResult);
        timeToWaitTillNewList = seconds > 0 ? now() + seconds : 0;
        debug("ad-played answer " + std::to_string(seconds));
    }
    if (web) web->destroyInstance();
    eng::Analytics::logEvent("interstitial", "ad_network", adnetwork);
}

}  // namespace qv
