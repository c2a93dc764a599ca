/*
 * Keeps one active scene and swaps it for another, whose objects come from a JSON file or from a
 * function registered in code. Requests take three paths: loadSceneNow swaps before it returns,
 * loadScene leaves one pending name, and loadSceneAsync queues an operation; step() advances the
 * last two. All three end in activate(), which destroys the old scene's objects, installs a new
 * Scene, fills it and then tells the subscribers. Objects read ahead of time wait in the staging
 * scene until activate() releases them into the active one.
 */
#include "engine/core/scene.h"

#include <filesystem>

#include "engine/core/content_preload.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace eng {

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : Engine::current().objects())
        if (o->scene() == this && !o->transform().parent() && !o->isDestroying())
            out.push_back(o.get());
    return out;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>()),
      persistent_(std::make_unique<Scene>()),
      staging_(std::make_unique<Scene>()),
      preload_(std::make_unique<ContentPreload>(engine.config().contentDir,
                                                engine.config().generatedDir)) {
    active_->loaded_ = true;
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
    staging_->name_ = "(loading)";
}

// Defaulted here, not in the header, because destroying the unique_ptr to ContentPreload needs its
// full type, which the header only forward-declares.
SceneManager::~SceneManager() = default;

void SceneManager::setBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
}

// The first match wins. With the list {A, B, A}, loadScene(2) turns into the name A, and the scene
// is then activated with index 0.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::registerBuilder(const std::string& name, SceneBuilder builder) {
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(name, std::move(builder));
}

// A builder takes precedence over a file of the same name: startPreload, build and activate all
// look for one first.
bool SceneManager::hasBuilder(std::string_view name) const {
    for (auto& [n, b] : builders_)
        if (n == name) return true;
    return false;
}

std::shared_ptr<ScenePreload> SceneManager::startPreload(const std::string& name) {
    if (hasBuilder(name)) return nullptr;
    return preload_->startScene(engine_.contentPath("scenes/" + name + ".json"));
}

// A name on the build list passes without a look at the disk, so a missing file shows only later,
// when the read fails. The error_code overload keeps a filesystem error from throwing; it counts
// as not found.
bool SceneManager::known(std::string_view name) const {
    if (buildIndexOf(name) >= 0 || hasBuilder(name)) return true;
    std::error_code ec;
    return std::filesystem::exists(engine_.contentPath("scenes/" + std::string(name) + ".json"),
                                   ec);
}

bool SceneManager::loadScene(std::string_view name) {
    // An unknown name returns before the pending load is touched, so an earlier request stays in
    // force.
    if (!known(name)) {
        log::error("scenes: cannot load unknown scene '" + std::string(name) + "'");
        return false;
    }
    // A later ask replaces an earlier one that has not activated yet; what it made ready goes.
    if (pendingPreload_) pendingPreload_->release();
    pendingLoad_ = name;
    pendingPreload_ = startPreload(pendingLoad_);
    pendingSince_ = engine_.time().frameCount;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("scenes: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return loadScene(buildList_[buildIndex]);
}

// Pending and queued loads are left alone, so they can still activate in a later step() and
// replace this scene.
bool SceneManager::loadSceneNow(std::string_view name) {
    if (!known(name)) {
        log::error("scenes: cannot load unknown scene '" + std::string(name) + "'");
        return false;
    }
    const std::string scene(name);
    std::shared_ptr<ScenePreload> preload = startPreload(scene);
    // Past the wait, the build reads what is still missing itself.
    if (preload && !preload->await(Engine::kLoadWaitSeconds))
        log::warning("scenes: the content of '" + scene +
                     "' is not ready in time; the rest is read now");
    std::vector<GameObject*> none;
    activate(scene, buildIndexOf(scene), none, preload);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name,
                                                             LoadPriority priority) {
    if (!known(name)) {
        log::error("scenes: cannot load unknown scene '" + std::string(name) + "'");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->buildIndex_ = buildIndexOf(name);
    op->priority = priority;
    op->preload_ = startPreload(op->sceneName_);
    loads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex,
                                                             LoadPriority priority) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::error("scenes: no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return loadSceneAsync(buildList_[buildIndex], priority);
}

bool SceneManager::build(const std::string& name, ScenePreload* preload,
                         std::vector<GameObject*>& created) {
    if (hasBuilder(name)) return true;  // code builders run at activation
    const std::string path = engine_.contentPath("scenes/" + name + ".json");
    // Prepared content without a scene means the preparation failed, and its error is reported
    // here. Content that is not prepared yet is no failure: the file is read on the spot.
    if (preload && preload->prepared()) {
        if (!preload->scene()) {
            log::error(preload->error());
            return false;
        }
        return buildSceneJson(engine_, path, *preload->scene(), *staging_, created);
    }
    return loadSceneFile(engine_, path, *staging_, created);
}

void SceneManager::activate(const std::string& name, int buildIndex,
                            std::vector<GameObject*>& built,
                            const std::shared_ptr<ScenePreload>& preload) {
    // Held to the end of the function, since the changed callbacks still get a reference to the
    // old scene after its objects have been destroyed.
    std::unique_ptr<Scene> previous = std::move(active_);
    engine_.destroySceneObjects(*previous);
    previous->loaded_ = false;
    active_ = std::make_unique<Scene>();
    active_->name_ = name;
    active_->buildIndex_ = buildIndex;
    active_->loaded_ = true;

    SceneBuilder* builder = nullptr;
    for (auto& [n, b] : builders_)
        if (n == name) builder = &b;
    if (builder) {
        (*builder)(engine_);
    } else {
        // The list is empty for loadScene and loadSceneNow, which build only now, and for a
        // background build that created nothing, which is therefore tried a second time.
        if (built.empty() && !build(name, preload.get(), built))
            log::error("scenes: scene '" + name + "' could not be read; it stays empty");
        engine_.releaseHeld(built, active_.get());
    }
    built.clear();
    if (preload) preload->release();
    log::info("scenes: loaded '" + name + "'");
    // A copy, because a callback may subscribe or unsubscribe and so alter the vector during the
    // loop. One removed by an earlier callback is still called this time.
    auto subs = subscriptions_;
    for (auto& s : subs)
        if (s.loaded) s.loaded(*active_);
    for (auto& s : subs)
        if (s.changed) s.changed(*previous, *active_);
}

void SceneManager::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    engine_.addToScene(root->gameObject(), persistent_.get());
}

void SceneManager::moveToActiveScene(GameObject* object) {
    if (!object) return;
    if (object->transform().parent()) object->transform().setParent(nullptr, true);
    engine_.addToScene(*object, active_.get());
}

SubscriptionId SceneManager::onSceneLoaded(std::function<void(Scene&)> fn) {
    subscriptions_.push_back({nextId_, std::move(fn), nullptr});
    return nextId_++;
}

SubscriptionId SceneManager::onActiveSceneChanged(std::function<void(Scene&, Scene&)> fn) {
    subscriptions_.push_back({nextId_, nullptr, std::move(fn)});
    return nextId_++;
}

void SceneManager::unsubscribe(SubscriptionId id) {
    std::erase_if(subscriptions_, [id](const Subscription& s) { return s.id == id; });
}

// Only the front of the queue counts, as step() activates no other; a held front load keeps those
// behind it from activating.
bool SceneManager::activationWaiting() const {
    return !pendingLoad_.empty() || (!loads_.empty() && loads_.front()->allowSceneActivation);
}

void SceneManager::awaitLoads(double seconds) {
    // The waits run one after another, so a pending load and two background loads with 5 seconds
    // each can take 15 in total.
    auto await = [&](const std::shared_ptr<ScenePreload>& preload, const std::string& name) {
        if (preload && !preload->awaitPrepared(seconds))
            log::warning("scenes: the content of '" + name + "' is still not ready after " +
                         std::to_string(static_cast<int>(seconds)) + " s");
    };
    if (!pendingLoad_.empty()) await(pendingPreload_, pendingLoad_);
    for (const auto& op : loads_) await(op->preload_, op->sceneName_);
}

void SceneManager::step() {
    // A scene file asked for at once activates from the next frame on, once its content is
    // ready; a scene built in code at once.
    // It does not wait for its pictures to reach the GPU in slices: the activation sends the rest.
    const bool pendingReady =
        !pendingPreload_ || (engine_.time().frameCount > pendingSince_ &&
                             (pendingPreload_->poll() || pendingPreload_->prepared()));
    if (!pendingLoad_.empty() && pendingReady) {
        // Name and preload are taken out before activate(), so that a loadScene call made from a
        // builder or callback is kept for a later step() and not wiped afterwards.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        std::shared_ptr<ScenePreload> preload = std::move(pendingPreload_);
        std::vector<GameObject*> none;
        activate(name, buildIndexOf(name), none, preload);
    }
    // Background loads: build in stages, then wait for activation. Low priority builds slower.
    // Only the oldest load may activate, as loads finish in the order they were asked for.
    std::shared_ptr<AsyncOperation> activating;
    for (size_t i = 0; i < loads_.size(); ++i) {
        AsyncOperation& op = *loads_[i];
        // Its pictures go to the GPU a slice every frame, whatever the priority.
        const bool sent = op.stage_ != 1 || !op.preload_ || op.preload_->poll();
        int framesPerStage = op.priority == LoadPriority::Low ? 4 : 1;
        // Stages 0 and 1 last framesPerStage steps each; stage 2 is checked in every step. Counted
        // from the first step that sees the load, Normal builds in step 2 and can activate in step
        // 3, Low builds in step 8 and can activate in step 9, if its pictures have gone by then.
        if (op.stage_ < 2 && ++op.framesInStage_ < framesPerStage) continue;
        op.framesInStage_ = 0;
        if (op.stage_ == 0) {
            op.stage_ = 1;
            op.progress_ = 0.45f;
        } else if (op.stage_ == 1) {
            if (!sent) continue;
            if (!build(op.sceneName_, op.preload_.get(), op.built_))
                log::error("scenes: background load of '" + op.sceneName_ + "' failed to read");
            op.stage_ = 2;
            op.progress_ = 0.9f;
        } else if (i == 0 && op.allowSceneActivation) {
            // Only noted here, because activate() can run code that adds loads while this loop
            // walks the list.
            activating = loads_[0];
        }
    }
    if (activating) {
        // Off the list first: the new scene's objects see no load under way.
        loads_.erase(loads_.begin());
        activate(activating->sceneName_, activating->buildIndex_, activating->built_,
                 activating->preload_);
        // Set last: callbacks run by activate() still read progress 0.9 and isDone() false.
        activating->progress_ = 1;
        activating->done_ = true;
    }
}

}  // namespace eng
