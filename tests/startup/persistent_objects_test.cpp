// The framework objects the start-up scene makes once per process: kept across scene loads, a
// later copy (the start-up scene entered again) removed; the platform variants' switch.
#include <gtest/gtest.h>

#include "engine/core/persistent_object.h"
#include "promo/parental_gate.h"
#include "services/qv_call_state_bridge.h"
#include "startup/loading_activity_indicator.h"
#include "startup/platform_variants.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// Checks which start-up objects stay alive and which switch themselves off. The fixture's template
// walks one component type through the scenes Start, Game and Start again, and follows the first
// instance through a Ref that turns false once its object is destroyed. A separate test changes
// the platform and reads whether a newly added driver is enabled.
class PersistentObjects : public eng::test::EngineTest {
protected:
    // An ASSERT in here ends this call but not the calling test, so the next type is still tried.
    // Each call registers "Start" and "Game" anew, and the builder for the current T has to be the
    // one that runs, or no T would be found.
    template <class T>
    void keptOnceAcrossLoads(const char* name) {
        SCOPED_TRACE(name);
        engine().scenes().registerBuilder(
            "Start", [name](eng::Engine& e) { e.createObject(name)->addComponent<T>(); });
        engine().scenes().registerBuilder("Game",
                                          [](eng::Engine& e) { e.createObject("Game marker"); });
        ASSERT_TRUE(engine().scenes().loadSceneNow("Start"));
        frames(1);
        eng::Ref<T> first(engine().findComponent<T>(true));
        ASSERT_TRUE(first);
        ASSERT_TRUE(engine().scenes().loadSceneNow("Game"));
        frames(1);
        EXPECT_TRUE(first) << "kept across the load";
        ASSERT_TRUE(engine().scenes().loadSceneNow("Start"));
        // The second copy is built by the load, and this frame gives it the time to remove itself.
        // One instance left while `first` is still alive means that the later one went.
        frames(1);
        EXPECT_TRUE(first);
        EXPECT_EQ(engine().findComponents<T>(true).size(), 1u) << "the later copy removed itself";
    }
};

TEST_F(PersistentObjects, FrameworkObjectsOfTheStartUpScene) {
    keptOnceAcrossLoads<QVCallStateBridge>("Call State Bridge");
    keptOnceAcrossLoads<loadingActivityIndicator>("Loading Indicator");
    keptOnceAcrossLoads<QVParentalGate>("Parental Gate");
}

TEST_F(PersistentObjects, TheWindowsPhoneDriverRunsOnlyOnItsPlatformsAndInTheEditor) {
    struct Case {
        eng::Platform platform;
        bool on;
    };
    for (Case c : {Case{eng::Platform::Android, false}, Case{eng::Platform::WSAPlayerARM, true},
                   Case{eng::Platform::WSAPlayerX64, true}, Case{eng::Platform::LinuxEditor, true},
                   Case{eng::Platform::IPhonePlayer, false}}) {
        // The platform must be set before the component is added, because enabled() is read
        // straight away, with no frame in between.
        engine().application().platform = c.platform;
        auto* d = make("WP")->addComponent<PostPreAdWindowsPhone>();
        EXPECT_EQ(d->enabled(), c.on) << eng::platformName(c.platform);
    }
}

}  // namespace
}  // namespace qv::test
