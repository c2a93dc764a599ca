/*
 * Turns a promotion tap into an opened link. A builder copies its caller's row into a request,
 * adds the item id to the script URL and fills the form. runRedirectExchange then waits for the
 * parental gate, sends the form through QVWeb, reads the link from the reply and has the same gate
 * object open it. What a builder may change, such as time limits and the analytics parameter,
 * lives in the request; the rest is read from the row while the routine runs.
 */
#include "promo/redirect_exchange.h"

#include <array>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/platform/analytics.h"
#include "promo/outward_link.h"
#include "promo/redirect_link.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_web.h"

namespace qv {

namespace {

using enum RedirectCaller;

// Per caller: link following, time limits, survival of a scene change, whether the app query
// needs the global state, the link's form, the analytics event and the debug line.
constexpr std::array<RedirectRow, 7> kRows{{
    {AppSpot, "app spot", false, 2, 5, false, false, LinkForm::StoreForm, "appspot",
     "appspot_click", LinkForm::StoreForm, "Appspot: redirect URL: "},
    {ShopSpot, "shop spot", false, 2, 5, false, false, LinkForm::AsReceived, "shopspot",
     "shopspot_click", LinkForm::AsReceived, "Shopspot: redirect URL: "},
    {QuitMenuMore, "quit menu", true, 5, 15, false, true, LinkForm::StoreForm, "", "",
     LinkForm::AsReceived, ""},
    {SocialNetworksMoreApps, "social networks", true, 5, 15, false, true, LinkForm::StoreForm, "",
     "", LinkForm::AsReceived, ""},
    {PrePostAd, "pre-ad", true, 3, 7, false, false, LinkForm::StoreForm, "prepostAd", "",
     LinkForm::StoreForm, ""},
    {HouseInterstitial, "house interstitial", true, 2, 7, true, false, LinkForm::StoreForm, "", "",
     LinkForm::AsReceived, ""},
    {HouseBanner, "house banner", true, 2, 5, true, false, LinkForm::StoreForm, "", "",
     LinkForm::AsReceived, ""},
}};

// Searches again from the start after each erase of the 10 characters, so "a_landscape_b" gives
// "a_b" and a match that only forms by joining the rest goes too.
std::string withoutLandscape(std::string id) {
    for (size_t at; (at = id.find("_landscape")) != std::string::npos;) id.erase(at, 10);
    return id;
}

// The id becomes the bare query: "s" and "abc" give "s?abc". The "?" is added without looking, so
// `scriptUrl` must come without a query of its own.
std::string withItem(const std::string& scriptUrl, const std::string& itemId) {
    return itemId.empty() ? scriptUrl : scriptUrl + "?" + itemId;
}

// The form stays empty and `addAppQuery` stays true, so a builder only states where it differs
// from the row.
RedirectRequest fromRow(RedirectCaller caller, std::string url) {
    const RedirectRow& row = redirectRow(caller);
    RedirectRequest r;
    r.caller = caller;
    r.url = std::move(url);
    r.timeout1 = row.timeout1;
    r.timeout2 = row.timeout2;
    r.analyticsParameter = std::string(row.analyticsParameter);
    return r;
}

}  // namespace

// Searches by caller, so the order of the rows is free except for the first, which also answers
// for a caller without a row. The reference points into the static table and stays valid while a
// routine waits.
const RedirectRow& redirectRow(RedirectCaller caller) {
    for (const RedirectRow& row : kRows)
        if (row.caller == caller) return row;
    return kRows[0];
}

RedirectRequest appSpotRedirect(const std::string& scriptUrl, std::string_view spotObjectName,
                                const std::string& itemId, bool debugOn) {
    RedirectRequest r = fromRow(AppSpot, withItem(scriptUrl, itemId));
    for (std::string_view premium : {"IOS Premium", "WP Premium", "Android Premium"})
        if (spotObjectName.find(premium) != std::string_view::npos) {
            // One "p" is enough, even for a name that holds more than one of the three.
            r.form.add("spottype", "p");
            break;
        }
    r.form.add("pl", "y").add("redirect_id", itemId);
    r.debugOn = debugOn;
    return r;
}

RedirectRequest shopSpotRedirect(const std::string& scriptUrl, const std::string& itemId,
                                 bool debugOn) {
    RedirectRequest r = fromRow(ShopSpot, withItem(scriptUrl, itemId));
    r.form.add("pl", "y").add("redirect_id", itemId);
    r.debugOn = debugOn;
    return r;
}

RedirectRequest quitMenuMoreRedirect() {
    RedirectRequest r =
        fromRow(QuitMenuMore, AdServer::windowsPhoneUrl(AdScript::moreAppsQuitMenu));
    r.form.add("pl", "y").add("os", "android").add("appquitmenu", "appquitmenu");
    return r;
}

RedirectRequest socialNetworksMoreAppsRedirect() {
    RedirectRequest r =
        fromRow(SocialNetworksMoreApps, AdServer::androidUrl(AdScript::moreAppsSocialNetworks));
    r.form.add("pl", "y").add("os", "android").add("appquitmenu", "appquitmenu");
    return r;
}

// The pre-ad's form already carries the app query, so `addAppQuery` is off; otherwise those fields
// would be sent twice. With a redirect cache id the row's limits of 3 and 7 rise to 8 and 10. The
// mode "pread" is logged as "pread_click".
RedirectRequest prePostAdRedirect(const std::string& scriptUrl, const std::string& pictureName,
                                  const eng::WebForm& preAdForm, const std::string& redirectCacheId,
                                  const std::string& mode) {
    RedirectRequest r = fromRow(PrePostAd, withItem(scriptUrl, withoutLandscape(pictureName)));
    r.addAppQuery = false;
    r.form = preAdForm;
    r.form.add("pl", "y").add("redirect_cache_id", redirectCacheId);
    if (!redirectCacheId.empty()) {
        r.timeout1 = 8;
        r.timeout2 = 10;
    }
    r.analyticsParameter = mode + "_click";
    return r;
}

RedirectRequest houseInterstitialRedirect(const std::string& scriptUrl,
                                          const std::string& redirectFileName) {
    // Stripped once and used for both the URL and the form, so that the two name the same item.
    const std::string id = withoutLandscape(redirectFileName);
    RedirectRequest r = fromRow(HouseInterstitial, withItem(scriptUrl, id));
    r.form.add("pl", "y").add("quorveladid", id);
    return r;
}

RedirectRequest houseBannerRedirect(const std::string& scriptUrl, const std::string& pictureName) {
    // Unlike the interstitial's, the banner's name is sent as it is, with any "_landscape" kept.
    RedirectRequest r = fromRow(HouseBanner, withItem(scriptUrl, pictureName));
    r.form.add("redirect_id", pictureName).add("pl", "y");
    return r;
}

// Takes the request by value because the routine outlives the call that starts it and reads the
// fields after each wait.
eng::Routine runRedirectExchange(RedirectRequest request) {
    const RedirectRow& row = redirectRow(request.caller);
    // An adult answers first: nothing about the tap reaches the server before.
    const OutwardLink gate(std::string("redirect (") + std::string(row.name) + ")");
    while (!gate.decided()) co_await eng::NextFrame{};
    // Called for a refusal as well, so the callback has to ask `gate.passed()` itself.
    if (request.onGateAnswered) request.onGateAnswered(gate);
    if (!gate.passed()) co_return;

    eng::WebForm form;
    if (request.addAppQuery) {
        GlobalVariables* global = GlobalVariables::find();
        if (global)
            addQueryFields(form, global->global_app_query);
        else if (!row.queryOnlyWithGlobalState)
            eng::log::warning(std::string("redirect (") + std::string(row.name) +
                              "): no global state; the request goes without the app query");
    }
    form.fields.insert(form.fields.end(), request.form.fields.begin(), request.form.fields.end());

    // Tested again on every frame of the wait, because the object can go with its scene while the
    // routine is suspended.
    eng::Ref<QVWeb> web = QVWeb::Instance();
    if (row.followLinks)
        web->retrieveText(request.url, form, request.timeout1, request.timeout2,
                          row.survivesSceneChange);
    else
        web->retrieveText(request.url, form, true, request.timeout1, request.timeout2);
    while (web && !web->status) co_await eng::NextFrame{};
    if (!web) {
        eng::log::warning(std::string("redirect (") + std::string(row.name) +
                          "): the request went with its scene");
        co_return;
    }

    std::optional<std::string> link;
    // After an error the text is not read. The branch below then serves both cases: a failed
    // request logs its error, a blank reply the fixed words.
    if (!web->error) link = readRedirectLink(web->textResult);
    if (!link) {
        eng::log::info(std::string("redirect (") + std::string(row.name) + "): nothing opened: " +
                       eng::log::outside(web->error.value_or("the reply holds no link")));
        // Every way out that still has the web object destroys it; the branch above has none left
        // to destroy.
        web->destroyInstance();
        co_return;
    }
    if (request.debugOn && !row.debugLine.empty())
        eng::log::info(std::string(row.debugLine) + request.url + " ----- " +
                       eng::log::outside(*link));
    // `*link` itself stays as received, because storeQueryOfLink looks for the "/?" that the store
    // form has lost. The app spot thus opens the shortened link but still logs only "id=a.b".
    const std::string opened = row.open == LinkForm::StoreForm ? storeFormOfLink(*link) : *link;
    // A link the opener refuses was no click through.
    if (gate.open(opened) && !row.analyticsEvent.empty())
        eng::Analytics::logEvent(
            row.analyticsEvent, request.analyticsParameter,
            row.analyticsValue == LinkForm::StoreForm ? storeQueryOfLink(*link) : *link);
    web->destroyInstance();
}

}  // namespace qv
