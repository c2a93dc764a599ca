// The shipped start-up scene with its age gate taken out: the gate is optional, so a first start
// goes on into the game as with the age gate off.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/scene_file.h"
#include "engine/core/settings.h"
#include "game/shipped_scene.h"
#include "startup/call_java_bridge.h"

namespace qv::test {
namespace {

TEST_F(SceneFiles, AStartUpSceneWithoutTheAgeGateWarnsOnceAndGoesOnIntoTheGame) {
    const std::string path = engine().contentPath("scenes/PrePostAd.json");
    std::ifstream in(path);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_object());
    auto& objects = scene["objects"];
    const auto before = objects.size();
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const nlohmann::json& o) {
                                     return o.value("name", "") == "Quorvel Age Verification";
                                 }),
                  objects.end());
    ASSERT_EQ(objects.size(), before - 1);
    engine().scenes().registerBuilder("PrePostAd", [&](eng::Engine& e) {
        std::vector<eng::GameObject*> created;
        eng::buildSceneJson(e, path, scene, e.scenes().activeScene(), created);
        e.releaseHeld(created, &e.scenes().activeScene());
    });

    eng::Settings::deleteAll();  // a first start: no year of birth yet
    ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
    seconds(20);
    EXPECT_EQ(engine().scenes().activeScene().name(), "home");
    int warnings = 0;
    for (const auto& line : eng::log::captured())
        if (line.level == eng::LogLevel::Warning &&
            line.text.find("no \"Quorvel Age Verification\"") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace qv::test
