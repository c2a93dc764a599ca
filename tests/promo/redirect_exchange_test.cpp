// The redirect exchange against the local ad server: each caller's request URL, form fields in
// order, link following, the link it opens and the analytics event it logs; failures open
// nothing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "promo/redirect_exchange.h"
#include "services/global_variables.h"
#include "services/web_fixture.h"

namespace qv::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Has no behaviour of its own. A routine is started on a component, so the exchange needs one as
// its owner while it runs.
class Exchanger : public eng::Component {
    ENG_COMPONENT(Exchanger, eng::Component)
};
ENG_REGISTER(Exchanger) {}

// Each test builds a request with one of the caller functions, runs it with exchange() and then
// compares what was left behind: the server's request log, the URLs the device opened and the
// analytics events.
class RedirectExchange : public QVWebTest {
protected:
    void SetUp() override {
        QVWebTest::SetUp();
        // withQuery() expects the fields that come out of this query. The doubled ampersand and
        // the trailing =x exercise the splitting: the empty piece gives no field, and the app_id
        // value ends before its second equals sign, which leaves own_apps empty, app_ver 1.0 and
        // app_id com.quorvel.surpriseeggs.
        eng::GameObject* g = make(std::string(GlobalVariables::kObjectName));
        g->addComponent<GlobalVariables>()->global_app_query =
            "own_apps=&app_ver=1.0&&app_id=com.quorvel.surpriseeggs=x";
        owner = make("Caller")->addComponent<Exchanger>();
    }
    // A new engine for one row of a table.
    void fresh() {
        // A pointer taken before this call belongs to the old engine and must not be used after
        // it; SetUp() fills owner again.
        TearDown();
        SetUp();
    }
    // Runs one exchange to its end.
    void exchange(RedirectRequest request) {
        eng::RoutineHandle h = owner->startRoutine(runRedirectExchange(std::move(request)));
        // Each pass plays one frame and then sleeps half a millisecond of real time, because the
        // reply comes from a real server and frames alone would outrun it. The limit of 3000
        // passes gives the exchange at least 1.5 s before it counts as stuck.
        for (int i = 0; i < 3000 && engine().routineRunning(h); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ASSERT_FALSE(engine().routineRunning(h)) << "the exchange did not end";
    }
    // The log is copied into the fixture so that the returned reference outlives the call. The
    // next call replaces that copy, so a record needed for longer has to be copied by the caller,
    // as the quit menu test does.
    const adserver::RequestRecord& only() {
        requests = server_->requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.front();
    }
    // The caller's own fields go behind the three of the global query. The order counts, because
    // forms are compared as vectors of pairs.
    static Fields withQuery(Fields own) {
        Fields f{{"own_apps", ""}, {"app_ver", "1.0"}, {"app_id", "com.quorvel.surpriseeggs"}};
        f.insert(f.end(), own.begin(), own.end());
        return f;
    }
    Exchanger* owner = nullptr;
    std::vector<adserver::RequestRecord> requests;
};

TEST_F(RedirectExchange, EachCallerSendsItsOwnFieldsAndOpensItsForm) {
    struct Case {
        const char* name;
        // Called inside the loop, so a request is built when its row runs and not when the table
        // is.
        std::function<RedirectRequest()> request;
        const char* path;
        const char* query;
        Fields fields;
        const char* opened;
        const char* event;  // "name/parameter/value" or ""
    };
    // Base address of the Android host, to which the rows append their script paths. The lambdas
    // capture it by reference, so it must live as long as the table.
    const std::string android = AdServer::androidUrl("");
    const Case cases[] = {
        {"app spot, premium",
         [&] {
             // The picture's file name is sent twice, as the URL's query and as redirect_id.
             // Compared with the next row, only the word Premium in the spot's name differs, and
             // that is what adds spottype=p in front of pl.
             return appSpotRedirect(android + "/android/ad/appspot/redirect.pl",
                                    "App Spot Android Premium", "com.quorvel.dinoeggs.png", false);
         },
         "/android/ad/appspot/redirect.pl", "com.quorvel.dinoeggs.png",
         withQuery({{"spottype", "p"}, {"pl", "y"}, {"redirect_id", "com.quorvel.dinoeggs.png"}}),
         "market://details?id=com.quorvel.dinoeggs",
         "appspot/appspot_click/id=com.quorvel.dinoeggs"},
        {"app spot",
         [&] {
             return appSpotRedirect(android + "/android/ad/appspot/redirect.pl", "App Spot Android",
                                    "com.quorvel.dinoeggs.png", false);
         },
         "/android/ad/appspot/redirect.pl", "com.quorvel.dinoeggs.png",
         withQuery({{"pl", "y"}, {"redirect_id", "com.quorvel.dinoeggs.png"}}),
         "market://details?id=com.quorvel.dinoeggs",
         "appspot/appspot_click/id=com.quorvel.dinoeggs"},
        {"shop spot",
         [&] {
             // Unlike the app spot, the shop spot opens the link with its "/?" intact and logs the
             // full link. The app spot rows expect "?" alone in the opened link and log just the
             // part behind it.
             return shopSpotRedirect(android + "/android/ad/shopspot/redirect.pl",
                                     "shop_com.quorvel.pirateships.png", false);
         },
         "/android/ad/shopspot/redirect.pl", "shop_com.quorvel.pirateships.png",
         withQuery({{"pl", "y"}, {"redirect_id", "shop_com.quorvel.pirateships.png"}}),
         "market://details/?id=com.quorvel.pirateships",
         "shopspot/shopspot_click/market://details/?id=com.quorvel.pirateships"},
        {"house interstitial",
         [&] {
             // The orientation suffix is cut out while the extension stays:
             // com.quorvel.unicornpets_landscape.jpg is asked for as com.quorvel.unicornpets.jpg,
             // in the query and in the form.
             return houseInterstitialRedirect(
                 android + "/android/ad/interstitial/interstitial_redirect_zunta.pl",
                 "com.quorvel.unicornpets_landscape.jpg");
         },
         "/android/ad/interstitial/interstitial_redirect_zunta.pl", "com.quorvel.unicornpets.jpg",
         withQuery({{"pl", "y"}, {"quorveladid", "com.quorvel.unicornpets.jpg"}}),
         "market://details?id=com.quorvel.unicornpets", ""},
        {"house banner",
         // The banner's redirect script is a setting; any redirect script of the server serves.
         [&] {
             // Here redirect_id comes before pl, the reverse of the spots' order. The "banner_"
             // prefix is sent along, although the link that opens carries the plain app id.
             return houseBannerRedirect(android + "/android/ad/appspot/redirect.pl",
                                        "banner_com.quorvel.dinoeggs.png");
         },
         "/android/ad/appspot/redirect.pl", "banner_com.quorvel.dinoeggs.png",
         withQuery({{"redirect_id", "banner_com.quorvel.dinoeggs.png"}, {"pl", "y"}}),
         "market://details?id=com.quorvel.dinoeggs", ""},
        {"pre-ad",
         [&] {
             // This caller passes its own form, and the global query is not put in front of it.
             // The exchange appends to that form, hence pl appears twice. The query loses
             // "_landscape" while redirect_cache_id keeps it, and the last argument, postad,
             // becomes the event parameter postad_click.
             eng::WebForm preAd;
             preAd.add("app_id", "x").add("r_adtype", "l").add("pl", "y");
             return prePostAdRedirect(android + "/android/ad/pread/redirect.pl",
                                      "com.quorvel.dinoeggs_landscape", preAd,
                                      "com.quorvel.dinoeggs_landscape", "postad");
         },
         "/android/ad/pread/redirect.pl", "com.quorvel.dinoeggs",
         Fields{{"app_id", "x"},
                {"r_adtype", "l"},
                {"pl", "y"},
                {"pl", "y"},
                {"redirect_cache_id", "com.quorvel.dinoeggs_landscape"}},
         "market://details?id=com.quorvel.dinoeggs",
         "prepostAd/postad_click/id=com.quorvel.dinoeggs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one engine. The request log is cleared because only() expects a single
        // record; the opened links and events keep growing, so they are judged by their growth
        // from the sizes taken here.
        server_->clearRequests();
        const size_t openedBefore = eng::Device::openedURLs().size();
        const size_t eventsBefore = eng::Analytics::events().size();
        exchange(c.request());
        const adserver::RequestRecord& r = only();
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.query, c.query);
        EXPECT_EQ(r.form, c.fields);
        const auto& opened = eng::Device::openedURLs();
        if (*c.opened) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            EXPECT_EQ(opened.back(), c.opened);
        }
        const auto& events = eng::Analytics::events();
        if (*c.event) {
            ASSERT_EQ(events.size(), eventsBefore + 1);
            EXPECT_EQ(
                events.back().name + "/" + events.back().parameter + "/" + events.back().value,
                c.event);
        } else {
            // The house ads have an empty event, and for them the exchange must log nothing at
            // all.
            EXPECT_EQ(events.size(), eventsBefore);
        }
        EXPECT_FALSE(eng::find("QVWebInstance")) << "the retrieval is destroyed";
    }
}

TEST_F(RedirectExchange, QuitMenuAndSocialNetworksAskTheMoreAppsScript) {
    exchange(quitMenuMoreRedirect());
    // Copied by value, since the second call of only() below replaces the records that the first
    // one refers to.
    const adserver::RequestRecord quit = only();
    // The quit menu asks the Windows Phone host and still sends os=android, whereas the social
    // networks screen asks the Android host.
    EXPECT_EQ(quit.host, adserver::hostName(adserver::Host::WindowsPhone));
    EXPECT_EQ(quit.query, "appquitmenu");
    EXPECT_EQ(quit.form,
              withQuery({{"pl", "y"}, {"os", "android"}, {"appquitmenu", "appquitmenu"}}));
    server_->clearRequests();
    exchange(socialNetworksMoreAppsRedirect());
    const adserver::RequestRecord social = only();
    EXPECT_EQ(social.host, adserver::hostName(adserver::Host::Android));
    EXPECT_EQ(social.query, "socialnetworks");
    // Both exchanges ran in one engine, so one link from each is expected. Only the start of the
    // link is fixed, not the app it names.
    ASSERT_EQ(eng::Device::openedURLs().size(), 2u);
    for (const std::string& url : eng::Device::openedURLs())
        EXPECT_TRUE(url.starts_with("market://details?id=")) << url;
}

TEST_F(RedirectExchange, TimeLimitsOfThePreAdDependOnTheCacheId) {
    const eng::WebForm none;
    // Nothing is sent here; the limits are read off the built request. An empty cache id gives 3
    // and 7, while the id "p" below, equal to the second argument, raises them to 8 and 10.
    const RedirectRequest fresh = prePostAdRedirect("u", "p", none, "", "pread");
    EXPECT_FLOAT_EQ(fresh.timeout1, 3);
    EXPECT_FLOAT_EQ(fresh.timeout2, 7);
    const RedirectRequest cached = prePostAdRedirect("u", "p", none, "p", "pread");
    EXPECT_FLOAT_EQ(cached.timeout1, 8);
    EXPECT_FLOAT_EQ(cached.timeout2, 10);
}

// With link following a reply that is itself a web address is asked once more, with the same
// form; without, the address is what opens.
TEST_F(RedirectExchange, ALinkReplyIsFollowedOnlyWhereTheCallerFollowsLinks) {
    // In the replies {base} stands for the server's own address, so both scripts answer with a web
    // address. The first carries a query naming pirateships, which the second script turns into
    // the store link; the other ends in a line end that has to go.
    serverConfig(
        R"({"replies": {"/android/ad/interstitial/interstitial_redirect_zunta.pl": {"body": "{base}/android/ad/pread/redirect.pl?com.quorvel.pirateships\n"},
                                 "/android/ad/appspot/redirect.pl": {"body": "{base}/android/ad/pread/redirect.pl\r\n"}}})");
    const std::string android = AdServer::androidUrl("");
    exchange(houseInterstitialRedirect(
        android + "/android/ad/interstitial/interstitial_redirect_zunta.pl", "b.jpg"));
    // Two records are expected, so only() cannot be used. The chain stops after the second, whose
    // reply is a market link and not a web address.
    requests = server_->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/android/ad/pread/redirect.pl");
    EXPECT_EQ(requests[1].form, requests[0].form);
    EXPECT_EQ(eng::Device::openedURLs().back(), "market://details?id=com.quorvel.pirateships");

    server_->clearRequests();
    exchange(appSpotRedirect(android + "/android/ad/appspot/redirect.pl", "App Spot Android",
                             "a.png", false));
    EXPECT_EQ(server_->requests().size(), 1u);
    EXPECT_EQ(eng::Device::openedURLs().back(), android + "/android/ad/pread/redirect.pl")
        << "the reply's line end is trimmed before it opens";
}

TEST_F(RedirectExchange, FailedOrUnsafeRepliesOpenNothing) {
    struct Case {
        const char* name;
        const char* config;
        // Separates two ways to fail: a reply that yields no link, and a link that is read but
        // then refused when it is to be opened.
        bool readAsLink;  // the reply is a link, refused by the opener: no click is logged
    };
    // The script link row uses the delimiter x because its text contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early. In the last row the blank
    // lies inside the text, so the whole reply is read as one link.
    const Case cases[] = {
        {"status 404",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"fault": "status", "status": 404}}})",
         false},
        {"Not Found", R"({"replies": {"/android/ad/appspot/redirect.pl": {"fault": "notFound"}}})",
         false},
        {"one character",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"fault": "oneChar"}}})", false},
        {"blanks only",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"body": " \r\n\t\n"}}})", false},
        {"script link",
         R"x({"replies": {"/android/ad/appspot/redirect.pl": {"body": "javascript:alert(1)"}}})x",
         true},
        {"file link",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"body": "file:///data/data/x"}}})",
         true},
        {"intent link",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"body": "intent://scan/#Intent;end"}}})",
         true},
        {"two links",
         R"({"replies": {"/android/ad/appspot/redirect.pl": {"body": "market://details?id=a market://x"}}})",
         true},
    };
    const std::string url = AdServer::androidUrl("/android/ad/appspot/redirect.pl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks below want empty lists, not growth as in the table of callers, so each row
        // starts with a new engine. The reply is set afterwards, once set-up has run again.
        fresh();
        serverConfig(c.config);
        exchange(appSpotRedirect(url, "App Spot Android", "a.png", false));
        EXPECT_TRUE(eng::Device::openedURLs().empty());
        EXPECT_TRUE(eng::Analytics::events().empty());
        // Compared for equality, so a row without a link must not log a refusal either.
        EXPECT_EQ(eng::log::contains("the link was refused"), c.readAsLink);
        EXPECT_FALSE(eng::find("QVWebInstance"));
    }
}

}  // namespace
}  // namespace qv::test
