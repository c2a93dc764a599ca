// The two priority-list exchanges of the orchestrator: at start-up (which also switches the
// network slots on by the list) and before each accepted request (which only orders them).
#include <array>

#include "ads/ad_player.h"
#include "ads/priority_list_reply.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/time.h"
#include "services/ad_server.h"
#include "services/query_form.h"
#include "services/qv_web.h"

namespace qv {

namespace {

constexpr float kFirstLimit = 5, kSecondLimit = 15;
// The retrieval keeps its own limits; this one only guards against a retrieval that never ends.
constexpr double kExchangeLimit = kFirstLimit + kSecondLimit + 5;

double now() {
    return eng::Time::realtimeSinceStartup();
}

// One list retrieval, waited for inside the exchange's own routine: a routine of its own would
// cost a frame before the exchange saw the reply. The retrieval's object goes with it, also
// when the routine ends early.
class ListFetch {
public:
    ListFetch(const eng::WebForm& form, const std::string& url)
        : web_(QVWeb::Instance()), start_(now()) {
        web_->retrieveText(url, form, kFirstLimit, kSecondLimit, true);
    }
    ListFetch(const ListFetch&) = delete;
    ListFetch& operator=(const ListFetch&) = delete;
    ~ListFetch() {
        if (web_) web_->destroyInstance();
    }
    bool waiting() const { return web_ && !web_->status && now() - start_ < kExchangeLimit; }
    // The reply, or nothing when it was not received.
    std::optional<std::string> reply(bool testMode) const {
        if (web_ && web_->status && !web_->error && !testMode) return web_->textResult;
        return std::nullopt;
    }

private:
    eng::Ref<QVWeb> web_;
    double start_;
};

}  // namespace

std::string AdPlayer::priorityUrl() const {
    return AdPriorityURL.empty() ? AdServer::androidUrl(AdScript::videoAdPriority) : AdPriorityURL;
}

eng::WebForm AdPlayer::priorityForm(bool startUpExchange) const {
    eng::WebForm form;
    addQueryFields(form, postQuery);
    if (playNow) form.add("s", "y");
    const bool wantsIncentive = AdmobIncentiveActive || AdmobIncentiveActiveIOS;
    if (startUpExchange) {
        if (age > 0) form.add("y", std::to_string(age));
        form.add("getPrioList", "y");
        if (wantsIncentive) form.add("incentive", "true");
    } else {
        if (wantsIncentive) form.add("incentive", "true");
        if (age > 0) form.add("y", std::to_string(age));
    }
    return form;
}

eng::Routine AdPlayer::startUpPriorityList() {
    const std::array<bool*, 7> flags{&VungleActive, &AdxActive,   &AdxActive1,          &AdxActive2,
                                     &AdxActive3,   &AdmobActive, &AdmobIncentiveActive};
    const std::array<std::string_view, 7> names{
        "vungle",       kAdxEntries[0],      kAdxEntries[1],  kAdxEntries[2],
        kAdxEntries[3], "admobinterstitial", "admobincentive"};
    std::array<bool, 7> remembered{};
    for (size_t i = 0; i < flags.size(); ++i) remembered[i] = std::exchange(*flags[i], false);

    if (ageVerification) adOrder = houseOnlyPriorityList();
    if (listPreCachedTime <= now() || playNow) {
        ListFetch fetch(priorityForm(true), priorityUrl());
        while (fetch.waiting()) co_await eng::NextFrame{};
        if (const std::optional<std::string> reply = fetch.reply(testMode)) {
            StartUpPriorityList list = readStartUpPriorityList(*reply);
            adOrder = std::move(list.entries);
            if (list.stopAsking) getPrioList = false;
            debug("start-up list: " + eng::log::outside(*reply));
        } else {
            debug("start-up list not received; the list in force stays");
        }
    }
    timeToWaitTillNewList = 0;
    // The whole list counts: a request that ended before the start-up got here leaves
    // actualAd past the entries it passed over, and those slots would stay off for the run.
    for (const std::string& entry : adOrder)
        for (size_t i = 0; i < names.size(); ++i)
            if (entry == names[i]) *flags[i] = remembered[i];
}

eng::Routine AdPlayer::GetMyAdsPriorityList() {
    if (timeToWaitTillNewList >= now() && !playNow) {
        debug("in the server's pause: no ad");
        endWithoutAd();
        co_return;
    }
    if (getPrioList) {
        if (ageVerification) adOrder = houseOnlyPriorityList();
        if (!(listPreCachedTime > now() && !playNow)) {
            loadingStatus();
            ListFetch fetch(priorityForm(false), priorityUrl());
            while (fetch.waiting()) co_await eng::NextFrame{};
            if (const std::optional<std::string> reply = fetch.reply(testMode)) {
                RequestPriorityList list = readRequestPriorityList(*reply);
                adOrder = std::move(list.entries);
                timeToWaitTillNewList = list.pauseSeconds > 0 ? now() + list.pauseSeconds : 0;
                debug("list: " + eng::log::outside(*reply));
            } else {
                debug("list not received; the list in force stays");
            }
        }
    }
    internalShowAd();
}

void AdPlayer::endWithoutAd() {
    showingAd = adSeen = showTheAd = adStarted = backFromPause = incentive = false;
    actualAd = delayFrames = 0;
    eng::AudioListener::setPause(false);
    if (MessageBackObject) MessageBackObject->sendMessage(kFinishedMessage, false);
}

}  // namespace qv
