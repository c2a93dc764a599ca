// Device services: links, the device and its storage, profiles, reachability, analytics,
// permissions, the call state and shipped resources.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/platform/link_launch.h"
#include "engine/platform/platform.h"
#include "engine/platform/resources.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Events that PlatformPauseProbe hears, as strings in arrival order. The log sits at namespace
// scope so a test can read it without keeping a pointer to the probe. It outlives a single test,
// so PlatformTest::SetUp empties it; the tests that compare the whole vector depend on that.
std::vector<std::string> platformCalls;

class PlatformPauseProbe : public Component {
    ENG_COMPONENT(PlatformPauseProbe, Component)
public:
    void onApplicationPause(bool paused) override {
        platformCalls.push_back(paused ? "pause" : "resume");
    }
    void OnCallStateChange(std::string state) { platformCalls.push_back("call " + state); }
};
// The handler is found by its text name, so this string must match the one that
// CallStateReachesTheNamedObject passes to Device::sendCallState.
ENG_REGISTER(PlatformPauseProbe) {
    b.message("OnCallStateChange", &PlatformPauseProbe::OnCallStateChange);
}

// Puts the platform on top of the engine that EngineTest provides. The installation belongs to one
// engine: a test that rebuilds engine_ has to call installPlatform again before it uses Device.
class PlatformTest : public EngineTest {
protected:
    // The base SetUp runs first because installPlatform needs engine(). Calling options() here,
    // not in a constructor, lets the virtual call reach a derived fixture's override.
    void SetUp() override {
        EngineTest::SetUp();
        platformCalls.clear();
        installPlatform(engine(), options());
    }
    // Fixes the reachability so that the result does not hang on the network of the machine
    // running the tests. ReachabilityCanBeForcedAndFollowsTheHost expects exactly this value
    // before it forces another.
    virtual PlatformOptions options() {
        PlatformOptions o;
        o.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        return o;
    }
};

TEST_F(PlatformTest, UnsafeLinksNeverReachTheOpener) {
    // The entries fail for different reasons: a scheme that is not accepted, in either letter
    // case; a line break or space inside an otherwise acceptable https link; a missing host or an
    // empty remainder after the scheme; and no scheme at all.
    const std::vector<std::string> refused{"file:///etc/passwd",
                                           "javascript:alert(1)",
                                           "intent://scan/#Intent;scheme=zxing;end",
                                           "data:text/html,hi",
                                           "",
                                           "https://example.org/\nSet-Cookie: x",
                                           "https://example.org/ a",
                                           "ftp://example.org/",
                                           "http:/nohost",
                                           "market:",
                                           "FILE:///etc/passwd",
                                           "content://x/y",
                                           "no scheme here",
                                           ":empty"};
    for (const std::string& link : refused) {
        SCOPED_TRACE(link);
        // Emptied for each link, so the "link: refused" found below was logged for this link and
        // not for an earlier one.
        log::clearCaptured();
        EXPECT_FALSE(launchLink(link));
        EXPECT_TRUE(log::contains("link: refused"));
    }
    // An allowed own scheme does not open the dangerous ones.
    EXPECT_FALSE(launchLink("file:///etc/passwd", "file"));
    EXPECT_FALSE(launchLink("javascript:alert(1)", "javascript"));
    // An own scheme counts only when the caller names it: without a second argument this is
    // refused, while SafeLinksAreOpenedAndRecorded opens a toyapp link by passing "toyapp".
    EXPECT_FALSE(launchLink("toyapp://open"));
    EXPECT_TRUE(Device::openedURLs().empty());
}

TEST_F(PlatformTest, SafeLinksAreOpenedAndRecorded) {
    EXPECT_TRUE(launchLink("market://details?id=com.quorvel.dinoeggs"));
    EXPECT_TRUE(launchLink("https://example.org/privacy?x=1"));
    EXPECT_TRUE(launchLink("HTTP://example.org"));
    EXPECT_TRUE(launchLink("toyapp://open/page", "toyapp"));
    EXPECT_EQ(Device::openedURLs(),
              (std::vector<std::string>{"market://details?id=com.quorvel.dinoeggs",
                                        "https://example.org/privacy?x=1", "HTTP://example.org",
                                        "toyapp://open/page"}));
}

TEST_F(PlatformTest, DeviceIdentifierIsStablePerDataFolder) {
    const std::string first = Device::deviceUniqueIdentifier();
    ASSERT_EQ(first.size(), 32u);
    // Destroys the old engine before the new one is built. Assigning make_unique alone would
    // construct the second engine while the first still existed.
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
    installPlatform(engine(), options());
    EXPECT_EQ(Device::deviceUniqueIdentifier(), first);

    TempDir other;
    engine_.reset();
    // Works on a copy, so the data folder is the only setting that differs from the first engine,
    // and a different identifier can be put down to it.
    EngineConfig c = config_;
    c.dataDir = other.path();
    engine_ = std::make_unique<Engine>(c);
    installPlatform(engine(), options());
    EXPECT_NE(Device::deviceUniqueIdentifier(), first);
}

// The engine is gone while the bad file is written, so the next one meets it at start. "not-an-id"
// has 9 characters where an identifier has 32; the test expects a full-length replacement and a
// log line about the damage.
TEST_F(PlatformTest, DamagedIdentifierFileIsReplaced) {
    engine_.reset();
    std::ofstream(dir_.path() + "/device-id") << "not-an-id";
    engine_ = std::make_unique<Engine>(config_);
    installPlatform(engine(), options());
    EXPECT_EQ(Device::deviceUniqueIdentifier().size(), 32u);
    EXPECT_TRUE(log::contains("is damaged"));
}

// A device path is appended to the storage root after tidying: a trailing slash is dropped, and
// empty or "." segments vanish, so "/data//./data" becomes root + "/data/data".
TEST_F(PlatformTest, StoragePathMapsDevicePathsUnderTheRoot) {
    const std::string root = dir_.path() + "/device-storage";
    EXPECT_EQ(Device::storageRoot(), root);
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_EQ(Device::storagePath("/storage/emulated/0/Android/data/com.x/files"),
              root + "/storage/emulated/0/Android/data/com.x/files");
    EXPECT_EQ(Device::storagePath("/data/data/com.x/files/"), root + "/data/data/com.x/files");
    EXPECT_EQ(Device::storagePath("/data//./data"), root + "/data/data");
    // A ".." segment refuses the whole path, even in "/a/b/..", which would still lie under the
    // root. Backslashes do not hide one, and relative or empty paths are refused too. The answer
    // is an empty string, so callers must check for it before using the path.
    for (const char* bad :
         {"/storage/../../etc", "/..", "/a/b/..", "relative/path", "", "/a\\..\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Device::storagePath(bad), "");
    }
}

// Delivery is immediate: no frame runs between sending and comparing. The call to "Nobody" returns
// false and leaves no entry, which is why the log holds two strings after three calls.
TEST_F(PlatformTest, CallStateReachesTheNamedObject) {
    make("CallBridge")->addComponent<PlatformPauseProbe>();
    EXPECT_TRUE(Device::sendCallState("CallBridge", "OnCallStateChange", "1"));
    EXPECT_TRUE(Device::sendCallState("CallBridge", "OnCallStateChange", "0"));
    EXPECT_FALSE(Device::sendCallState("Nobody", "OnCallStateChange", "2"));
    EXPECT_EQ(platformCalls, (std::vector<std::string>{"call 1", "call 0"}));
}

TEST_F(PlatformTest, ReachabilityCanBeForcedAndFollowsTheHost) {
    EXPECT_EQ(Reachability::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::force(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
    Reachability::force(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    // Drops the forced value, and also the one set through options(). The expectation asks
    // hostReachability() because the real network state differs between machines.
    Reachability::followHost();
    EXPECT_EQ(Reachability::internetReachability(), hostReachability());
}

TEST_F(PlatformTest, AnalyticsEventsAreKeptAndWrittenAsJsonLines) {
    // Advances the frame counter first, so the frame stored with an event can be told from a
    // default of 0.
    frames(3);
    Analytics::logEvent("interstitial", "ad_network", "admob");
    Analytics::logEvent("quit", "quit", "quit_click");
    ASSERT_EQ(Analytics::events().size(), 2u);
    EXPECT_EQ(Analytics::events()[1].name, "quit");
    EXPECT_EQ(Analytics::events()[0].frame, 3);

    // The file is read while the engine is still running, so events have to reach the disk as they
    // are logged, not at shutdown. Each line is parsed by itself and must be a complete JSON
    // value.
    std::ifstream in(dir_.path() + "/analytics.jsonl");
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "interstitial");
    EXPECT_EQ(lines[0]["parameter"], "ad_network");
    EXPECT_EQ(lines[0]["value"], "admob");
    EXPECT_EQ(lines[1]["value"], "quit_click");
}

TEST_F(PlatformTest, PermissionDialogPausesUntilAnswered) {
    make("probe")->addComponent<PlatformPauseProbe>();
    frames(1);
    const char* mic = "android.permission.RECORD_AUDIO";
    EXPECT_EQ(Permissions::state(mic), PermissionState::ShouldAsk);
    Permissions::request(mic);
    EXPECT_TRUE(platformCalls.empty());  // the dialog comes in the next frame
    frames(1);
    EXPECT_TRUE(Permissions::dialogOpen());
    EXPECT_TRUE(engine().application().paused);
    frames(5);
    EXPECT_TRUE(engine().application().paused);  // waits for an answer
    // The answer is given between frames and takes effect in the next one, which is when the pause
    // ends and the state becomes Granted.
    Permissions::answerDialog(PermissionAnswer::Allow);
    frames(1);
    EXPECT_FALSE(engine().application().paused);
    EXPECT_FALSE(Permissions::dialogOpen());
    EXPECT_EQ(Permissions::state(mic), PermissionState::Granted);
    // One pause and one resume for the whole dialog, although it stayed open over several frames.
    EXPECT_EQ(platformCalls, (std::vector<std::string>{"pause", "resume"}));

    // Granted: asking again shows nothing.
    Permissions::request(mic);
    frames(2);
    EXPECT_EQ(PlatformSystem::find()->permissions().dialogsShown(), 1);
}

// A scripted answer stands in for the user, so the game is not left paused. Deny keeps the state
// at ShouldAsk, and a later request may show the dialog again; DenyAlways makes it Denied, and the
// third request shows nothing. That gives 2 dialogs for 3 requests.
TEST_F(PlatformTest, ScriptedAnswersAndDenyingForGood) {
    auto& service = PlatformSystem::find()->permissions();
    service.setScriptedAnswer(PermissionAnswer::Deny);
    const char* storage = "android.permission.WRITE_EXTERNAL_STORAGE";
    Permissions::request(storage);
    frames(2);
    EXPECT_FALSE(engine().application().paused);
    EXPECT_EQ(Permissions::state(storage), PermissionState::ShouldAsk);

    service.setScriptedAnswer(PermissionAnswer::DenyAlways);
    Permissions::request(storage);
    frames(2);
    EXPECT_EQ(Permissions::state(storage), PermissionState::Denied);
    Permissions::request(storage);
    frames(2);
    EXPECT_EQ(service.dialogsShown(), 2);
}

TEST_F(PlatformTest, AppSettingsPageIsRecorded) {
    EXPECT_EQ(Device::appSettingsOpened(), 0);
    Device::openAppSettings();
    EXPECT_EQ(Device::appSettingsOpened(), 1);
}

// Replaces the base options completely, so reachability keeps its default here. The result of
// named() is empty for unknown names, so "slow" has to be a built-in profile for the dereference
// to be valid.
class PlatformSlowDeviceTest : public PlatformTest {
protected:
    PlatformOptions options() override {
        PlatformOptions o;
        o.profile = *DeviceProfile::named("slow");
        return o;
    }
};

TEST_F(PlatformSlowDeviceTest, ProfileValuesReachTheDevice) {
    EXPECT_EQ(Device::processorCount(), 1);
    EXPECT_EQ(Device::systemMemorySize(), 512);
    EXPECT_EQ(Device::deviceType(), DeviceType::Handheld);
    EXPECT_EQ(Device::profile().name, "slow");
}

TEST(PlatformProfile, NamedProfilesAndUnknownNames) {
    EXPECT_EQ(DeviceProfile::named("tablet")->screenWidth, 1600);
    EXPECT_EQ(DeviceProfile::named("phone")->processorCount, 8);
    EXPECT_FALSE(DeviceProfile::named("toaster"));
    // The host profile describes the machine running the test, so only lower bounds can be
    // checked.
    DeviceProfile host = DeviceProfile::host();
    EXPECT_GE(host.processorCount, 1);
    EXPECT_GT(host.systemMemorySize, 0);
}

TEST(PlatformProfile, JsonOverridesOnlyTheFieldsItNames) {
    DeviceProfile p = *DeviceProfile::named("phone");
    std::string error;
    ASSERT_TRUE(p.applyJson(
        R"({"deviceName": "Galaxy S9+", "systemMemorySize": 3072, "deviceType": "Desktop",
                                "systemLanguage": "German"})",
        &error))
        << error;
    EXPECT_EQ(p.deviceName, "Galaxy S9+");
    EXPECT_EQ(p.systemMemorySize, 3072);
    EXPECT_EQ(p.deviceType, DeviceType::Desktop);
    EXPECT_EQ(p.systemLanguage, SystemLanguage::German);
    // Setting the language alone moves the locale with it: the phone profile now yields "deu"
    // though the JSON named no locale.
    EXPECT_EQ(iso3LanguageFromLocale(p.locale), "deu");
    EXPECT_EQ(p.processorCount, 8);

    // The other direction: a locale alone resets the language. Hindi has no SystemLanguage value,
    // so German gives way to Unknown, while the three-letter code is still found from the locale.
    ASSERT_TRUE(p.applyJson(R"({"locale": "hi_IN"})", &error)) << error;
    EXPECT_EQ(p.systemLanguage, SystemLanguage::Unknown);
    EXPECT_EQ(iso3LanguageFromLocale(p.locale), "hin");

    // Snapshot for the failure cases: a zero count, unknown names or keys, a non-object, cut-off
    // text and a wrong value type. A rejected text must leave the profile as it was.
    const DeviceProfile before = p;
    for (const char* bad :
         {R"({"processorCount": 0})", R"({"systemLanguage": "Klingon"})", R"({"cpus": 2})",
          R"({"deviceType": "Phone"})", "[1]", "{", R"({"deviceName": 3})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(p.applyJson(bad, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(p.deviceName, before.deviceName);
        EXPECT_EQ(p.processorCount, before.processorCount);
    }
}

TEST(PlatformProfile, LoadsAProfileFile) {
    TempDir dir;
    const std::string path = dir.path() + "/profile.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadFile reads it.
    std::ofstream(path) << R"({"name": "old phone", "processorCount": 2, "systemMemorySize": 900})";
    auto p = DeviceProfile::loadFile(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "old phone");
    EXPECT_EQ(p->processorCount, 2);
    EXPECT_FALSE(DeviceProfile::loadFile(dir.path() + "/missing.json"));
}

TEST(PlatformLanguage, LocalesMapToLanguageAndThreeLetterCode) {
    struct Case {
        const char* locale;
        SystemLanguage language;
        const char* iso3;
    };
    // Encoding and "@" suffixes are ignored, and "-" works like "_". The region matters for
    // Chinese: TW gives Traditional, CN Simplified, and a bare "zh" the general value. The two
    // results are independent: hr_HR shares SerboCroatian but keeps "hrv", and fa_IR has a code
    // without a language. Only an unknown locale such as xx_YY yields neither.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English, "eng"},
        {"C.UTF-8", SystemLanguage::English, "eng"},
        {"de_DE", SystemLanguage::German, "deu"},
        {"pt-BR", SystemLanguage::Portuguese, "por"},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional, "zho"},
        {"zh_CN", SystemLanguage::ChineseSimplified, "zho"},
        {"zh", SystemLanguage::Chinese, "zho"},
        {"nb_NO", SystemLanguage::Norwegian, "nob"},
        {"iw_IL", SystemLanguage::Hebrew, "heb"},
        {"hr_HR", SystemLanguage::SerboCroatian, "hrv"},
        {"ko_KR", SystemLanguage::Korean, "kor"},
        {"hi_IN", SystemLanguage::Unknown, "hin"},
        {"fa_IR", SystemLanguage::Unknown, "fas"},
        {"xx_YY", SystemLanguage::Unknown, ""},
        {"it_IT@euro", SystemLanguage::Italian, "ita"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(languageFromLocale(c.locale), c.language);
        EXPECT_EQ(iso3LanguageFromLocale(c.locale), c.iso3);
    }
}

TEST(PlatformLanguage, AllFortyThreeNamesRoundTrip) {
    // Casting the index relies on the enumerators running from 0 to kSystemLanguageCount - 1
    // without gaps.
    for (int i = 0; i < kSystemLanguageCount; ++i) {
        auto language = static_cast<SystemLanguage>(i);
        SystemLanguage back{};
        ASSERT_TRUE(parseSystemLanguage(systemLanguageName(language), back));
        EXPECT_EQ(back, language);
        // These two are held to the name round trip only; the trip through a default locale is not
        // required of them.
        if (language != SystemLanguage::Unknown && language != SystemLanguage::Chinese) {
            EXPECT_EQ(languageFromLocale(defaultLocaleFor(language)), language)
                << systemLanguageName(language);
        }
    }
    EXPECT_EQ(systemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(systemLanguageName(SystemLanguage::Unknown), "Unknown");
}

class PlatformResourcesTest : public EngineTest {
protected:
    // Builds an authored and a generated root. QVPversion.txt exists in both with different text,
    // so the value loaded shows which root wins; icon.png exists only in the generated one.
    // outside.txt lies beside the resources folder, as a real target for paths that climb out.
    void configure(EngineConfig& c) override {
        c.contentDir = content_.path();
        fs::create_directories(content_.path() + "/resources/_QuorvelBasic/pp");
        std::ofstream(content_.path() + "/resources/QVPversion.txt") << "2.4.1";
        // The explicit length of 5 keeps the zero byte at the end, which a plain C string would
        // lose. The size check in the test below counts on it.
        std::ofstream(content_.path() + "/resources/_QuorvelBasic/pp/pre.png", std::ios::binary)
            << std::string("\x89PNG\0", 5);
        std::ofstream(content_.path() + "/outside.txt") << "secret";
        c.generatedDir = generated_.path();
        fs::create_directories(generated_.path() + "/resources/_QuorvelBasic/as");
        std::ofstream(generated_.path() + "/resources/QVPversion.txt") << "9.9";
        std::ofstream(generated_.path() + "/resources/_QuorvelBasic/as/icon.png") << "made";
    }
    TempDir content_, generated_;
};

TEST_F(PlatformResourcesTest, LoadsByRelativePathAndRefusesEscapes) {
    EXPECT_EQ(Resources::loadText("QVPversion.txt"), "2.4.1");
    // The extension may be left out: "QVPversion" finds the .txt file, as "_QuorvelBasic/pp/pre"
    // finds the .png. The text is "2.4.1" and not "9.9" because the authored root is searched
    // first.
    EXPECT_EQ(Resources::loadText("QVPversion"), "2.4.1");
    auto bytes = Resources::loadBytes("_QuorvelBasic/pp/pre.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 5u);
    EXPECT_TRUE(Resources::exists("_QuorvelBasic/pp/pre"));
    EXPECT_FALSE(Resources::exists("_QuorvelBasic/pp/none.png"));
    // Generated resources come after the authored ones.
    EXPECT_EQ(Resources::loadText("_QuorvelBasic/as/icon"), "made");
    // "_QuorvelBasic/../../outside.txt" goes down one folder and up two, landing on the file that
    // configure wrote. Since that file exists, a false result means the path was refused, not that
    // nothing was there.
    for (const char* bad :
         {"../outside.txt", "/etc/passwd", "_QuorvelBasic/../../outside.txt", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Resources::loadText(bad));
        EXPECT_FALSE(Resources::exists(bad));
    }
}

}  // namespace
}  // namespace eng::test
