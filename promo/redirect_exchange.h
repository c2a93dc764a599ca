#pragma once
// The redirect exchange behind every promotion tap: the ad server's redirect script is asked
// which link a tapped item leads to, with the app query and the caller's own fields as a form,
// and the one-link reply is opened through the runtime's safe link opener. Fire and forget: it
// runs as a routine of the caller's component; only the pre-ad waits for its end. A failed
// request opens nothing, without retry or message. When a parental gate is on, nothing is sent
// before an adult has passed it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/platform/web_request.h"
#include "promo/outward_link.h"

namespace qv {

enum class RedirectCaller {
    AppSpot,
    ShopSpot,
    QuitMenuMore,
    SocialNetworksMoreApps,
    PrePostAd,
    HouseInterstitial,
    HouseBanner
};

// What is done with the reply before it is opened and logged.
enum class LinkForm { StoreForm, AsReceived };

// The fixed part of each caller's exchange.
struct RedirectRow {
    RedirectCaller caller;
    std::string_view name;  // in log lines
    bool followLinks;
    float timeout1, timeout2;
    bool survivesSceneChange;
    bool queryOnlyWithGlobalState;        // else the global state is expected to exist
    LinkForm open;                        // the link handed to the opener
    std::string_view analyticsEvent;      // empty: none
    std::string_view analyticsParameter;  // empty: the request's own
    LinkForm analyticsValue;              // StoreForm: the store query part only
    std::string_view debugLine;           // with debug on: this + URL + "\n\n-----\n\n" + reply
};

const RedirectRow& redirectRow(RedirectCaller caller);

// One exchange, made by the builders below.
struct RedirectRequest {
    RedirectCaller caller = RedirectCaller::AppSpot;
    std::string url;          // the request URL, item id included
    eng::WebForm form;        // complete: app query fields and the caller's own
    bool addAppQuery = true;  // false: `form` already holds the app query (the pre-ad's form)
    float timeout1 = 0, timeout2 = 0;
    std::string analyticsParameter;
    bool debugOn = false;
    // Called once the parental gate has answered, before anything is sent (a spot starts its
    // spinner on a pass; the pre-ad stays up when the back key closed the gate).
    std::function<void(const OutwardLink&)> onGateAnswered;
};

// `scriptUrl` is the caller's redirect script on its host.
RedirectRequest appSpotRedirect(const std::string& scriptUrl, std::string_view spotObjectName,
                                const std::string& itemId, bool debugOn);
RedirectRequest shopSpotRedirect(const std::string& scriptUrl, const std::string& itemId,
                                 bool debugOn);
RedirectRequest quitMenuMoreRedirect();
RedirectRequest socialNetworksMoreAppsRedirect();
// `preAdForm` is the pre-ad request's own form; `mode` is "pread" or "postad".
RedirectRequest prePostAdRedirect(const std::string& scriptUrl, const std::string& pictureName,
                                  const eng::WebForm& preAdForm, const std::string& redirectCacheId,
                                  const std::string& mode);
RedirectRequest houseInterstitialRedirect(const std::string& scriptUrl,
                                          const std::string& redirectFileName);
RedirectRequest houseBannerRedirect(const std::string& scriptUrl, const std::string& pictureName);

// The exchange as a routine; start it on the caller's component (startRoutine) and await its
// handle where the caller waits for the end.
eng::Routine runRedirectExchange(RedirectRequest request);

}  // namespace qv
