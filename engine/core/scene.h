#pragma once
// Scenes: a build list maps indexes to names (index 0 is the start-up scene). A scene is built
// from content/scenes/<name>.json or by a builder registered in code. Loads are single: the
// objects of the old scene are destroyed, those marked to survive loads are kept.
//
// A scene file's content is made ready on the load workers first (ContentPreload), for every
// kind of load: the frame that activates it only creates objects from what is ready. A load
// asked for at once therefore activates at the first frame after the one that asked, once its
// content is ready; until then the old scene takes no new input. On the virtual clock,
// awaitLoads() between frames lets the workers finish, so that loads take the same frames on
// every run. While a load waits, its decoded pictures go to the GPU a few megabytes a frame: a
// background load builds its objects once they all went; a load asked for at once does not wait
// for them, its activation sends what is left.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Engine;
class ContentPreload;
class ScenePreload;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> rootObjects() const;

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
};

enum class LoadPriority { Low, Normal };

// A background load. Progress climbs to 0.9 while the scene is built; with activation held it
// stays there until `allowSceneActivation` is set, then the scene is activated at the
// background-activation point of the frame and `isDone` turns true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    LoadPriority priority = LoadPriority::Normal;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    int stage_ = 0;
    int framesInStage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::vector<GameObject*> built_;
    std::shared_ptr<ScenePreload> preload_;  // null for a scene built in code
};

using SceneBuilder = std::function<void(Engine&)>;
using SubscriptionId = int;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    // Builds the named scene in code instead of from its file.
    void registerBuilder(const std::string& name, SceneBuilder builder);

    // Loads at the background-activation point of this frame. False for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads now: the old scene goes and the new one is active when this returns.
    bool loadSceneNow(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                   LoadPriority priority = LoadPriority::Normal);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex,
                                                   LoadPriority priority = LoadPriority::Normal);

    // True from loadSceneAsync until that scene is activated (a held activation counts as under
    // way); the scene's own awake and the "scene loaded" event already see it finished.
    bool isLoading() const { return !loads_.empty(); }
    // The oldest background load under way, the next to activate; null when none is.
    std::shared_ptr<AsyncOperation> currentLoad() const {
        return loads_.empty() ? nullptr : loads_.front();
    }

    Scene& activeScene() { return *active_; }
    // Holds the objects that survive loads.
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(GameObject* object);
    void moveToActiveScene(GameObject* object);

    SubscriptionId onSceneLoaded(std::function<void(Scene&)> fn);
    SubscriptionId onActiveSceneChanged(std::function<void(Scene& previous, Scene& next)> fn);
    void unsubscribe(SubscriptionId id);

    // An activation has been asked for and waits for its content: the old scene takes no new
    // input meanwhile.
    bool activationWaiting() const;
    // Virtual clock, between frames: lets the content of the loads under way get ready in real
    // time (at most `seconds` each), the game's clock standing still.
    void awaitLoads(double seconds);
    // The run's content preparation: parsed templates and decoded assets made ready.
    ContentPreload& preload() { return *preload_; }

    // Engine side: advances background loads and runs pending activations.
    void step();

private:
    bool known(std::string_view name) const;
    bool hasBuilder(std::string_view name) const;
    // Null for a scene built in code.
    std::shared_ptr<ScenePreload> startPreload(const std::string& name);
    bool build(const std::string& name, ScenePreload* preload, std::vector<GameObject*>& created);
    void activate(const std::string& name, int buildIndex, std::vector<GameObject*>& built,
                  const std::shared_ptr<ScenePreload>& preload);

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::vector<std::pair<std::string, SceneBuilder>> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<ContentPreload> preload_;
    std::string pendingLoad_;
    std::shared_ptr<ScenePreload> pendingPreload_;
    int pendingSince_ = 0;  // the frame that asked for the pending load
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    struct Subscription {
        SubscriptionId id;
        std::function<void(Scene&)> loaded;
        std::function<void(Scene&, Scene&)> changed;
    };
    std::vector<Subscription> subscriptions_;
    SubscriptionId nextId_ = 1;
};

}  // namespace eng
