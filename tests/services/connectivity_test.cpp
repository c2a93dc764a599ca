#include "engine/audio/audio_system.h"
#include "engine/platform/device.h"
#include "engine/platform/platform.h"
#include "services/qv_call_state_bridge.h"
#include "services/qv_network.h"
#include "services/qv_permission.h"
#include "support/engine_fixture.h"

namespace qv::test {

// Stands in for the quit menu: only its flag matters here.
class QuitMenuFlagHolder : public eng::Component {
    ENG_COMPONENT(QuitMenuFlagHolder, eng::Component)
public:
    bool doNotShowResume = false;
};
ENG_REGISTER(QuitMenuFlagHolder) {
    b.field("doNotShowResume", &QuitMenuFlagHolder::doNotShowResume);
}

namespace {

using eng::NetworkReachability;

class QVConnectivityTest : public eng::test::EngineTest {
protected:
    // The base set-up comes first because both installs need its engine. Carrier reachability
    // makes a test start online, so being offline is something a test has to force.
    void SetUp() override {
        EngineTest::SetUp();
        eng::PlatformOptions options;
        options.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
        eng::installPlatform(engine(), options);
        eng::installAudio(engine(), eng::AudioBackendKind::Silent);
    }
};

// Traces the cache: true at the start, still true 4.5 s after the forced loss, false at 5.1 s. The
// return of the network is hidden in the same way until another 5.1 s have passed. Carrier data
// and local network both count as online.
TEST_F(QVConnectivityTest, OnlineAsksThePlatformAtMostEveryFiveSeconds) {
    EXPECT_TRUE(QVNetwork::QVOnline());
    eng::Reachability::force(NetworkReachability::NotReachable);
    seconds(4.5);
    EXPECT_TRUE(QVNetwork::QVOnline()) << "the loss is seen only after 5 s";
    seconds(0.6);
    EXPECT_FALSE(QVNetwork::QVOnline());
    eng::Reachability::force(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(QVNetwork::QVOnline());
    seconds(5.1);
    EXPECT_TRUE(QVNetwork::QVOnline());
}

// The loss is forced before the first call, so an initial cached "online" or a wait for the first
// 5 s to pass would fail here.
TEST_F(QVConnectivityTest, FirstCallAlwaysAsks) {
    eng::Reachability::force(NetworkReachability::NotReachable);
    EXPECT_FALSE(QVNetwork::QVOnline());
}

TEST_F(QVConnectivityTest, OfflineMovesTheOfflineUntilTimeOnly) {
    seconds(2);
    const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
    QVNetwork::QVOffline();
    EXPECT_NEAR(QVNetwork::QVNetworkTime.get(), now + 30, 1e-3);
    EXPECT_TRUE(QVNetwork::QVOnline()) << "the online test answers from reachability alone";
    seconds(1);
    QVNetwork::QVOffline();
    // The second call, one second later, sets the time afresh to its own now + 30, which is the
    // old now + 31; adding to the stored value would give now + 60.
    EXPECT_NEAR(QVNetwork::QVNetworkTime.get(), now + 31, 0.05);
}

TEST_F(QVConnectivityTest, UnsupportedPermissionIsRefusedWithoutAsking) {
    auto* platform = eng::PlatformSystem::find();
    // Names match exactly: wrong case, the full Android name and an empty string are refused just
    // like an unknown type. The empty answer keeps "unsupported" apart from "denied".
    for (const char* type : {"CAMERA", "record_audio", "android.permission.RECORD_AUDIO", ""}) {
        EXPECT_FALSE(QVPermission::askPermission(type)) << type;
        EXPECT_EQ(QVPermission::checkPermission(type), "") << type;
    }
    // A dialog needs frames to appear, so the count means something only after a few have run.
    frames(3);
    EXPECT_EQ(platform->permissions().dialogsShown(), 0);
    EXPECT_FALSE(engine().application().paused);
}

TEST_F(QVConnectivityTest, CheckPermissionMapsTheStates) {
    auto& permissions = eng::PlatformSystem::find()->permissions();
    EXPECT_EQ(QVPermission::checkPermission("RECORD_AUDIO"), "shouldask");
    // The platform is keyed by the full Android name while the service takes the short one, so
    // this also checks the prefix that joins them.
    permissions.set("android.permission.RECORD_AUDIO", eng::PermissionState::Granted);
    permissions.set("android.permission.READ_EXTERNAL_STORAGE", eng::PermissionState::Denied);
    EXPECT_EQ(QVPermission::checkPermission("RECORD_AUDIO"), "granted");
    EXPECT_EQ(QVPermission::checkPermission("READ_EXTERNAL_STORAGE"), "denied");
    // Denying READ leaves WRITE undecided: the states are held per permission.
    EXPECT_EQ(QVPermission::checkPermission("WRITE_EXTERNAL_STORAGE"), "shouldask");
    EXPECT_TRUE(QVPermission::askPermission("RECORD_AUDIO"));
    EXPECT_FALSE(QVPermission::askPermission("READ_EXTERNAL_STORAGE"));
}

TEST_F(QVConnectivityTest, AskingMarksAnActiveQuitMenuAndShowsTheDialog) {
    auto& permissions = eng::PlatformSystem::find()->permissions();
    eng::GameObject* menu = make("Quit Menu");
    auto* flag = menu->addComponent<QuitMenuFlagHolder>();
    EXPECT_FALSE(QVPermission::askPermission("WRITE_EXTERNAL_STORAGE"));
    // The flag is already set when the call returns, before a frame runs; the dialog is checked
    // one frame later. The false answer above means "not granted yet", not "denied".
    EXPECT_TRUE(flag->doNotShowResume);
    frames(1);
    EXPECT_TRUE(permissions.dialogOpen());
    EXPECT_EQ(permissions.dialogPermission(), "android.permission.WRITE_EXTERNAL_STORAGE");
}

TEST_F(QVConnectivityTest, InactiveQuitMenuOrDecidedPermissionLeavesTheFlag) {
    auto& permissions = eng::PlatformSystem::find()->permissions();
    eng::GameObject* menu = make("Quit Menu");
    auto* flag = menu->addComponent<QuitMenuFlagHolder>();
    menu->setActive(false);
    QVPermission::askPermission("RECORD_AUDIO");
    EXPECT_FALSE(flag->doNotShowResume);
    // With the menu active again, only the decided permission can be what keeps the flag false in
    // the second half.
    menu->setActive(true);
    permissions.set("android.permission.READ_EXTERNAL_STORAGE", eng::PermissionState::Denied);
    QVPermission::askPermission("READ_EXTERNAL_STORAGE");
    EXPECT_FALSE(flag->doNotShowResume);
}

TEST_F(QVConnectivityTest, GoToSettingsOpensTheAppPageAndHidesThePanel) {
    eng::GameObject* panel = make("Permission Panel");
    auto* tools = make("Permissions")->addComponent<permissionTools>();
    tools->PermissionCanvas = eng::Ref<eng::GameObject>(panel);
    tools->gameObject().sendMessage("goToSettings");
    EXPECT_EQ(eng::Device::appSettingsOpened(), 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(QVConnectivityTest, CallStatePausesAndResumesAllAudio) {
    make("CallState")->addComponent<QVCallStateBridge>();
    const std::pair<const char*, bool> sequence[] = {
        {"1", true}, {"0", false}, {"2", true}, {"", false},
        {"2", true}, {"3", false}, {"1", true}, {"ringing", false},
    };
    for (auto [state, paused] : sequence) {
        ASSERT_TRUE(eng::Device::sendCallState("CallState", "OnCallStateChange", state));
        EXPECT_EQ(eng::AudioSystem::allPaused(), paused) << "state '" << state << "'";
    }
}

}  // namespace
}  // namespace qv::test
