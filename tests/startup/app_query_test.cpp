// The app query: its keys in order, the cleaning of each value and the version block.
#include <gtest/gtest.h>

#include "startup/about.h"
#include "startup/app_query.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// Each cleaner drops characters and puts nothing in their place, so "Ünicorn" becomes "nicorn" and
// "a=b&c", which would split the query, becomes "abc". The app name is also put in lower case;
// identifiers keep their case and dots, and versions lose the dots too.
TEST(AppQueryCleaning, KeepsOnlyWhatTheServerMayReadUnencoded) {
    struct Case {
        std::string (*clean)(std::string_view);
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {cleanAppName, "Toy Box 2", "toybox2"},
        {cleanAppName, "Ünicorn & Friends!", "nicornfriends"},
        {cleanIdentifier, "Galaxy S9+", "GalaxyS9"},
        {cleanIdentifier, "com.quor.pre-ad plugin_test", "com.quor.preadplugintest"},
        {cleanIdentifier, "Android OS 13 / API-33", "AndroidOS13API33"},
        {cleanIdentifier, "a=b&c", "abc"},
        {cleanVersion, "2016.01.05", "20160105"},
        {cleanVersion, "18.2.0", "1820"},
        {cleanVersion, "1.2.1", "121"},
        {cleanVersion, "AdMob 18.2.0 / GoogleAds_4.0.0-x", "AdMob1820GoogleAds400x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.clean(c.in), c.out) << c.in;
}

// A whole number has no decimal point, and 0.1f must not show the digits of its inexact binary
// value.
TEST(AppQueryCleaning, FloatsInTheirShortestForm) {
    EXPECT_EQ(shortestFloat(145.4f), "145.4");
    EXPECT_EQ(shortestFloat(146.f), "146");
    EXPECT_EQ(shortestFloat(145.25f), "145.25");
    EXPECT_EQ(shortestFloat(0.1f), "0.1");
}

// The whole string is compared because the order of the keys is part of the result. deviceName
// fills build_model, build_brand and the device part of build_fingerprint; own_apps stays empty.
TEST(AppQueryBuild, KeysInOrderWithTheDeviceNameThreeTimes) {
    AppQueryParts p;
    p.appVersion = "1.0";
    p.appName = "toybox2";
    p.appId = "com.example.toys";
    p.language = "German";
    p.deviceName = "GalaxyS9";
    p.deviceModel = "SMG960F";
    p.deviceType = "Handheld";
    p.versionCode = 12;
    p.userId = "0123abcd";
    p.operatingSystem = "AndroidOS13API33";
    p.processors = 8;
    p.systemMemory = 3712;
    p.graphicsMemory = 512;
    EXPECT_EQ(buildAppQuery(p),
              "own_apps=&app_ver=1.0&app_name=toybox2&app_id=com.example.toys&app_la=German"
              "&build_fingerprint=device:GalaxyS9.model:SMG960F.type:Handheld&build_model=GalaxyS9"
              "&build_brand=GalaxyS9&app_code=12&user_id=0123abcd&sysos=AndroidOS13API33&cpus=8"
              "&smemory=3712&gmemory=512");
}

// About is a component, so its test needs a running engine, unlike the plain functions above.
class AboutBlock : public eng::test::EngineTest {};

TEST_F(AboutBlock, VersionBlockAndPatchVersion) {
    auto* about = make("About")->addComponent<About>();
    EXPECT_EQ(
        about->alltogether,
        "vaqv=145.4&vaam=AdMob1820GoogleAds400Analytics660&vaqvva=121&vawa=20160105&vagps=1820");
    EXPECT_FLOAT_EQ(about->patchVersion(), 145.4f);
    // patchVersion() takes the larger of verQuorvel and 145.4: 144 gives 145.4 and 150.5 is
    // returned as it is.
    about->verQuorvel = 144.f;
    EXPECT_FLOAT_EQ(about->patchVersion(), 145.4f) << "never below 145.4";
    about->verQuorvel = 150.5f;
    EXPECT_FLOAT_EQ(about->patchVersion(), 150.5f);
}

}  // namespace
}  // namespace qv::test
