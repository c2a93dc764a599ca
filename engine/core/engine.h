#pragma once
// The engine: owns the objects, the phase lists, the routines, time, randomness, scenes, the
// settings store and the application state, and steps one frame in the documented order.
// One engine runs at a time; Engine::current() is it. Every per-run static (Ref fields,
// PerRun values) starts afresh with a new engine.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/calendar.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"

namespace eng {

// A module of the runtime (input, physics, rendering, GUI, audio, web) plugged into the frame.
// Each hook runs at its point of the frame order; see Engine::step.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void beginFrame() {}             // input, web pump
    virtual void afterFixedUpdate(float) {}  // physics step and its collision calls
    virtual void afterUpdate() {}            // animation, audio
    virtual void render() {}
    // The GUI pass: call `drawAll` (every onGUI) as often as the GUI needs.
    virtual bool runGui(const std::function<void()>& drawAll) {
        (void)drawAll;
        return false;
    }
    virtual void endFrame() {}
};

// The content folders of the tree this build came from (the defaults of EngineConfig).
std::string builtContentDir();
std::string builtGeneratedDir();

struct EngineConfig {
    std::string dataDir;  // empty: settings in memory, no log file
    std::string contentDir = builtContentDir();
    // Content made by the generator at build time; named "generated/..." in content paths.
    std::string generatedDir = builtGeneratedDir();
    uint64_t seed = 1;
    bool realClock = false;       // virtual clock unless asked
    double frameStep = 1.0 / 60;  // virtual clock advance per frame
    Platform platform = Platform::Android;
    // Where the device's calendar starts (ticks of local time); nothing: the host's local now.
    std::optional<int64_t> calendarStart;
};

// The objects of one name, first to last, linked through the objects; each object points at
// its list, so leaving it needs no look-up of the name.
struct ObjectNameList {
    GameObject* first = nullptr;
    GameObject* last = nullptr;
};

class Engine {
public:
    // Longest real time a frame on the virtual clock waits for a scene's content.
    static constexpr double kLoadWaitSeconds = 30;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    const EngineConfig& config() const { return config_; }
    // Host path of a content path: "generated/x" lies in the generated folder, the rest under
    // the authored content folder.
    std::string contentPath(std::string_view relative) const;
    TimeState& time() { return time_; }
    const Clock& clock() const { return *clock_; }
    // Null when the engine runs on the real clock.
    VirtualClock* virtualClock() { return virtualClock_; }
    // The device's local date and time; it runs with clock().
    Calendar& calendar() { return *calendar_; }
    RandomSource& random() { return random_; }
    SettingsStore& settings() { return *settings_; }
    ApplicationState& application() { return app_; }
    SceneManager& scenes() { return *scenes_; }
    uint32_t epoch() const { return epoch_; }

    template <class T, class... A>
    T& addSubsystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        subsystems_.push_back({typeid(T), std::move(s)});
        return ref;
    }
    template <class T>
    T* subsystem() const {
        for (auto& entry : subsystems_)
            if (entry.type == typeid(T)) return static_cast<T*>(entry.system.get());
        for (auto& entry : subsystems_)
            if (auto* t = dynamic_cast<T*>(entry.system.get())) return t;
        return nullptr;
    }

    // Objects. A new object joins the active scene unless a parent is given.
    GameObject* createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Copies an object and its descendants, their components and field values.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    // Builds an object template (a JSON file under the content folder); null on failure.
    GameObject* instantiateTemplate(std::string_view path, Transform* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` seconds of game time).
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);
    void destroyImmediate(GameObject* object);
    void destroyImmediate(Component* component);

    // Exact name over all loaded scenes, inactive objects included.
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> findAll(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Components by type, in the order of their objects' creation and then of the components on
    // each object. A registry per type keeps them, so a look-up visits that type's components only.
    Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> findComponents(const TypeInfo& type,
                                           bool includeInactive = false) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        return static_cast<T*>(findComponent(T::staticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        findComponents(out, includeInactive);
        return out;
    }
    // Visits what findComponents<T> gives, in its order, without making a list; `f` returns
    // false to stop. `f` must not add or destroy components.
    template <class T, class F>
    void visitComponents(F&& f, bool includeInactive = false) const {
        forEachComponent(T::staticType(), includeInactive,
                         [&](Component* c) { return f(static_cast<T*>(c)); });
    }
    // The same into `out` (cleared first): a caller that keeps its buffer allocates nothing.
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        forEachComponent(T::staticType(), includeInactive, [&](Component* c) {
            out.push_back(static_cast<T*>(c));
            return true;
        });
    }
    // Every live object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // One frame in the documented order.
    void step();
    // On the virtual clock both let the scene loads under way get their content ready, and the
    // load workers finish their jobs, before each frame, as the headless player does.
    void runFrames(int frames);
    // Runs frames until `seconds` of clock time have passed (virtual clock only).
    void runSeconds(double seconds);
    // Pause and resume as the device does (an ad or a dialog in front, the home key).
    void setPaused(bool paused);
    // Called before each component's onGUI with that component, so that GUI state (depth,
    // colours, matrix) is the component's own and the GUI knows who draws.
    void setBeforeEachGui(std::function<void(const Component&)> fn) {
        beforeEachGui_ = std::move(fn);
    }
    void requestQuit();
    bool quitRequested() const { return app_.quitRequested; }

    // Used by components and routines.
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(const Component& owner);
    bool routineRunning(RoutineHandle handle) const;
    void componentAdded(Component& component);
    void componentEnabled(Component& component);
    void objectRenamed(GameObject& object, const std::string& oldName);
    void addToScene(GameObject& object, Scene* scene);
    // Loaders build objects held (no calls, not findable) and release them all at once.
    GameObject* createHeld(std::string name, Scene* scene, Transform* parent);
    void releaseHeld(const std::vector<GameObject*>& created, Scene* scene);
    // All objects of `scene` are destroyed at once (a single load replaces it).
    void destroySceneObjects(Scene& scene);

private:
    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> system;
    };

    // One component in the registry of a type; ordered by (object, component) creation.
    struct TypedComponent {
        uint64_t object;
        uint64_t component;
        Component* target;  // null once removed, until the list is compacted
        int level;          // how far up the target's chain of types this list's type is
    };
    static void noteSlot(const TypedComponent& entry, size_t slot);
    struct TypeList {
        std::vector<TypedComponent> entries;
        bool dirty = false;
    };
    // Calls `f` with each matching component until it returns false.
    template <class F>
    void forEachComponent(const TypeInfo& type, bool includeInactive, F&& f) const {
        auto it = byType_.find(&type);
        if (it == byType_.end()) return;
        for (const TypedComponent& e : it->second.entries)
            if (e.target && matches(*e.target, includeInactive) && !f(e.target)) return;
    }
    static bool matches(const Component& c, bool includeInactive);
    // Drops the registry's removed entries and those of the deleted objects `goneObjects` (their
    // creation orders, ascending).
    void compactRegistry(const std::vector<uint64_t>& goneObjects);

    void updateTime();
    void runPendingStarts();
    void runPhase(int phaseIndex);
    void resumeRoutines(bool endOfFrame);
    void resume(RoutineState& r);
    void killRoutine(RoutineState& r);
    void markDead(RoutineState& r);
    void flushDestroyed();
    void markDestroyed(GameObject& object);
    void deleteObjectNow(GameObject& object);
    void deleteComponentNow(Component& component);
    void unlistComponent(Component& component);
    void unlistPhases(Component& component);
    void unlistName(GameObject& object, std::string_view name);
    // Frees the objects whose removal is finished.
    void freeDeleted();
    void callOnGUI();

    EngineConfig config_;
    uint32_t epoch_;
    std::unique_ptr<ObjectTable> table_;
    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    std::unique_ptr<Calendar> calendar_;
    TimeState time_;
    double lastClock_ = 0;
    RandomSource random_;
    ApplicationState app_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<SubsystemEntry> subsystems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<const TypeInfo*, TypeList> byType_;
    bool registryDirty_ = false;
    uint64_t objectsMade_ = 0;
    uint64_t componentsMade_ = 0;
    // Objects by name: each name's first and last object, linked through the objects.
    using NameList = ObjectNameList;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, NameList, NameHash, std::equal_to<>> names_;
    size_t deleted_ = 0;
    std::vector<uint64_t> goneObjects_;  // freeDeleted's buffer
    std::vector<Component*> phases_[kPhaseCount];
    std::vector<Ref<Component>> pendingStart_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Ref<GameObject>> dueNow_;  // flushDestroyed's buffer
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool listsDirty_ = false;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::function<void(const Component&)> beforeEachGui_;
};

// Shorthands on the running engine, for system code.
GameObject* find(std::string_view name);
void destroy(GameObject* object, float delay = 0);
void destroy(Component* component);

// A per-run static: reads as its initial value again in every new engine.
template <class T>
class PerRun {
public:
    explicit PerRun(T initial = T{}) : initial_(initial), value_(initial) {}
    T& get() {
        uint32_t e = ObjectTable::current ? ObjectTable::current->epoch() : 0;
        if (e != epoch_) {
            value_ = initial_;
            epoch_ = e;
        }
        return value_;
    }
    operator T&() { return get(); }
    PerRun& operator=(const T& v) {
        get() = v;
        return *this;
    }

private:
    T initial_;
    T value_;
    uint32_t epoch_ = 0;
};

}  // namespace eng
