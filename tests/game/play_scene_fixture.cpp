/*
 * Builds the play scene in code for tests: camera, foil, egg, capsule, buttons, hints and the
 * progress component that ties them together. SetUp() must run first, since it loads the empty
 * scene that objects are made in and creates the camera that makeEggScene() hands on.
 * makeEggScene() creates the parts before the components that refer to them and returns them in an
 * EggScene, so tests can reach each one directly. The smaller helpers make textured squares, hint
 * panels, animators and toy templates, and the input helpers pass on to the scripted mouse.
 */
#include "play_scene_fixture.h"
#include "support/scripted_mouse.h"

#include <filesystem>
#include <fstream>

#include "engine/anim/animator_controller.h"
#include "engine/anim/mesh_fragmenter.h"
#include "engine/audio/audio_source.h"
#include "engine/gui/canvas.h"
#include "engine/physics/rigidbody.h"
#include "game/egg_roster.h"
#include "game/rotate_egg.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "game/shake_button.h"
#include "game/shake_egg.h"
#include "game/slice_in_the_middle.h"
#include "game/surprise_egg.h"

namespace qv::test {

ENG_REGISTER(TestCloser) {}

void PlayScene::SetUp() {
    EngineTest::SetUp();
    eng::installRuntime(engine(), {});
    engine().scenes().registerBuilder("test", [](eng::Engine&) {});
    // The place in this list is the build index: PrePostAd is 0, home 1 and test 2.
    engine().scenes().setBuildList({"PrePostAd", "home", "test"});
    engine().scenes().loadSceneNow("test");
    // Made after the load, which would otherwise clear it away with the old scene.
    auto* cam = make("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 0, -10});
    camera_ = cam->addComponent<eng::Camera>();
}

// Makes a square that faces the camera at negative z. Mesh and collider share one geometry, so
// what is drawn and what a ray hits agree. The texture may be null.
eng::GameObject* PlayScene::makeQuad(const std::string& name, glm::vec3 centre, float size,
                                     std::shared_ptr<eng::Texture> texture,
                                     eng::GameObject* parent) {
    auto mesh = std::make_shared<eng::Mesh>();
    const float h = size / 2;
    mesh->vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    // The corners span the whole texture once, so a place on the square maps straight to the
    // texture: the centre is (0.5, 0.5).
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The order 0, 2, 1 turns the face towards negative z, in line with the normals; 0, 1, 2 would
    // turn it away from the camera.
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    mesh->recalculateBounds();
    auto* quad = make(name, parent);
    quad->transform().setPosition(centre);
    quad->addComponent<eng::MeshFilter>()->mesh = mesh;
    auto* renderer = quad->addComponent<eng::MeshRenderer>();
    // Each square gets a material of its own, so changing one square's texture leaves the others
    // alone.
    renderer->materials.push_back(std::make_shared<eng::Material>());
    renderer->materials[0]->setMainTexture(std::move(texture));
    quad->addComponent<eng::MeshCollider>()->sharedMesh = mesh;
    return quad;
}

std::shared_ptr<eng::Texture> PlayScene::solid(int side, eng::Color32 colour) {
    auto t = std::make_shared<eng::Texture>(side, side);
    // Widened before the multiplication, so the pixel count is not computed in int.
    t->setPixels32(std::vector<eng::Color32>(static_cast<size_t>(side) * side, colour));
    t->apply();
    return t;
}

eng::GameObject* PlayScene::makeTutorialPanel(const std::string& name, bool open) {
    auto* panel = make(name);
    make(name + " Closer", panel)->addComponent<TestCloser>();
    panel->setActive(open);
    return panel;
}

// Pastes three JSON arrays into a controller with one layer. The states must include "Idle", the
// layer's default. A parse error fails the test but does not stop it, and the animator is then
// left with a null controller.
eng::Animator* PlayScene::addAnimator(eng::GameObject* object, const std::string& parametersJson,
                                      const std::string& statesJson,
                                      const std::string& transitionsJson) {
    std::string error;
    auto controller = eng::AnimatorController::parse(
        R"({"parameters": )" + parametersJson +
            R"(, "layers": [{"name": "Base", "default": "Idle", "states": )" + statesJson +
            R"(, "transitions": )" + transitionsJson + "}]}",
        [](const std::string& p) { return p; }, error);
    EXPECT_TRUE(controller) << error;
    auto* animator = object->addComponent<eng::Animator>();
    animator->controller = controller;
    return animator;
}

void PlayScene::drag(glm::vec2 from, glm::vec2 to, int steps) {
    eng::test::mouseDrag(engine(), from, to, steps);
}

void PlayScene::tap(glm::vec2 at) {
    eng::test::mouseClick(engine(), at);
}

}  // namespace qv::test

namespace qv::test {

// Writes a template into the content folder and returns its path relative to that folder. The same
// name overwrites the earlier file. With withCP the object gets a child "CP" two units up,
// otherwise an empty child list.
std::string PlayScene::writeToyTemplate(const std::string& name, bool withCP) {
    const std::string relative = "templates/" + name + ".json";
    const std::filesystem::path file =
        std::filesystem::path(engine().config().contentDir) / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone can read it.
    std::ofstream(file) << R"({"object": {"name": ")" << name << R"(", "children": [)"
                        << (withCP ? R"({"name": "CP", "position": [0, 2, 0]})" : "") << "]}}";
    return relative;
}

EggScene PlayScene::makeEggScene() {
    EggScene s;
    auto* root = make("Play");
    auto* controller = make("Controller", root);
    controller->addComponent<eng::AudioSource>();
    controller->addComponent<eng::ProgressBar>();
    // Counts from 1 so that the index matches the panel's name; entry 0 stays empty.
    for (int i = 1; i <= 5; ++i) {
        s.tutorial[i] = make("Tutorial" + std::to_string(i), root);
        make("Closer", s.tutorial[i].get())->addComponent<TestCloser>();
        s.tutorial[i]->setActive(false);
    }
    s.half1 = make("Foil Left", root)->addComponent<ScratchIt>();
    s.half2 = make("Foil Right", root)->addComponent<ScratchIt>();
    s.partical = make("Foil Sparkles", root);
    s.innerP1 = make("Inner 1", root);
    s.innerP2 = make("Inner 2", root);

    s.egg = make("Chocolate Egg", root);
    s.egg->tag = "Egg";
    s.egg->addComponent<eng::BoxCollider>();
    // Kinematic, so gravity does not pull the egg away while frames run.
    s.egg->addComponent<eng::Rigidbody>()->isKinematic = true;
    addAnimator(s.egg.get(), R"([{"name": "isSplite", "type": "trigger"}])",
                R"([{"name": "Idle"}, {"name": "Cut"}])",
                R"([{"from": "Idle", "to": "Cut", "conditions": [{"trigger": "isSplite"}]}])");
    s.eggShaker = s.egg->addComponent<ShakEgg>();
    s.slice = s.egg->addComponent<SliceInTheMiddle>();
    auto* burst = make("Shell Burst", root);
    s.shellBurst = burst->addComponent<eng::MeshFragmenter>();
    auto shell = std::make_shared<eng::Mesh>();
    // Two triangles that share the edge from 1 to 2, a small shell that can still break into more
    // than one piece.
    shell->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    shell->setTriangles({0, 1, 2, 1, 3, 2});
    s.shellBurst->mesh = shell;
    s.slice->shellBurst = s.shellBurst;

    s.capsule = make("Capsule", root);
    // Three units above the root. The spawn point is a child one unit higher, so it sits at y = 4
    // and moves with the capsule.
    s.capsule->transform().localPosition = {0, 3, 0};
    s.capsule->addComponent<eng::Rigidbody>()->isKinematic = true;
    s.capsule->addComponent<eng::SphereCollider>();
    s.capsuleShaker = s.capsule->addComponent<ShakEgg>();
    s.capsuleAnimator = addAnimator(
        make("Capsule Model", s.capsule.get()), R"([{"name": "isPopUp", "type": "trigger"}])",
        R"([{"name": "Idle"}, {"name": "PopUp"}])",
        R"([{"from": "Idle", "to": "PopUp", "conditions": [{"trigger": "isPopUp"}]}])");
    s.spawnPoint = make("Spawn", s.capsule.get());
    s.spawnPoint->transform().localPosition = {0, 1, 0};
    s.downPart = make("Capsule Bottom", s.capsule.get());
    s.surprise = s.capsule->addComponent<SuppriceEgg>();
    s.surprise->SP = s.spawnPoint;
    s.surprise->DownPart = s.downPart;
    s.surprise->MainEgg = s.egg;
    // Switched off only after its children and components are in place, so activating it later
    // brings up a complete capsule.
    s.capsule->setActive(false);

    auto* shakeButton = make("Shake", root);
    auto* stopButton = make("StopShake", root);
    shakeButton->addComponent<eng::Button>();
    stopButton->addComponent<eng::Button>();
    s.startShake = shakeButton->addComponent<ShakeButton>();
    s.stopShake = stopButton->addComponent<ShakeButton>();
    s.startShake->isStartShake = true;
    // Both components get the same two button objects and the same shaker; isStartShake alone
    // tells them apart.
    for (ShakeButton* b : {s.startShake.get(), s.stopShake.get()}) {
        b->Shake = shakeButton;
        b->StopShake = stopButton;
        b->ShakeEgg = s.eggShaker;
    }
    stopButton->setActive(false);

    for (bool left : {true, false}) {
        auto* button = make(left ? "Rotate Left" : "Rotate Right", root);
        // The pair sits at x = -3 and x = 3, five units below the egg, so their colliders do not
        // cover it.
        button->transform().setPosition({left ? -3.f : 3.f, -5, 0});
        button->addComponent<eng::BoxCollider>();
        button->addComponent<eng::Button>();
        // One state and no transitions are enough, since the animator only has to own the
        // parameter "P2".
        addAnimator(button, R"([{"name": "P2", "type": "bool", "default": false}])",
                    R"([{"name": "Idle"}])", "[]");
        auto* rotate = button->addComponent<RotateEgg>();
        rotate->isLeft = left;
        rotate->Egg = s.egg;
        (left ? s.rotateLeft : s.rotateRight) = rotate;
    }

    s.roster = make("Roster", root)->addComponent<LoadSurpriseEgg>();
    // One skin with one template, so the toy is known in advance however the roster picks.
    s.roster->Skins.push_back({0, nullptr, {writeToyTemplate("toy_a", true)}});

    // Added last because its fields point to nearly everything above. No frame runs inside this
    // function, so they are all filled before the first update.
    s.progress = controller->addComponent<ScretchProgress>();
    s.progress->sT1 = s.half1;
    s.progress->sT2 = s.half2;
    s.progress->partical = s.partical;
    s.progress->egg = s.egg;
    s.progress->SuppriceEgg = s.capsule;
    s.progress->innerP1 = s.innerP1;
    s.progress->innerP2 = s.innerP2;
    s.progress->Tutorial2 = s.tutorial[2];
    s.progress->Tutorial3 = s.tutorial[3];
    s.progress->Tutorial4 = s.tutorial[4];
    s.progress->Tutorial5 = s.tutorial[5];
    s.progress->MainCamera = camera_;
    s.progress->CameraZoomValue = 30;
    s.progress->ObjectPulseButtonL = &s.rotateLeft->gameObject();
    s.progress->ObjectPulseButtonR = &s.rotateRight->gameObject();
    // One text per stage leaves no choice, so a test can name the exact words it expects.
    s.progress->Stage1 = {"Shiny!"};
    s.progress->Stage2 = {"Crack!"};
    s.progress->Stage3 = {"A surprise!"};
    s.progress->SB = s.stopShake;
    return s;
}

}  // namespace qv::test
