/*
 * Owns the running game's objects, components, routines and clock, and moves them all on by one
 * frame at a time. Creation appends to lists kept in creation order and threads each object onto a
 * list for its name; components also enter the lists of their phases and types. While a frame
 * runs, destruction for the most part marks objects and empties slots, and flushDestroyed frees
 * and closes the gaps at the end of step, so the walks by index stay valid. Code that can run
 * callbacks holds Refs rather than raw pointers, since a callback may destroy what comes next.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/core/content_path.h"
#include "engine/core/load_workers.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/scene_file.h"
#include "source_paths.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// Each engine takes the next number and gives it to its object table, so two engines made one
// after the other in a process have different epochs.
uint32_t g_nextEpoch = 1;

// The order must match PhaseIndex: the same index picks the bit here, the list in phases_ and the
// component's place in phaseSlots_.
constexpr uint32_t kPhaseBits[kPhaseCount] = {PhaseFixedUpdate, PhaseUpdate, PhaseLateUpdate,
                                              PhaseGUI};
enum PhaseIndex { FixedIdx = 0, UpdateIdx = 1, LateIdx = 2, GuiIdx = 3 };

// Hands a walked batch's buffer back to its queue when nothing was queued meanwhile, so that a
// frame that empties a large queue neither frees nor regrows it.
template <class T>
void keepBuffer(std::vector<T>& queue, std::vector<T>& walked) {
    // clear() keeps the capacity, and the swap gives that capacity back. If callbacks queued
    // something meanwhile, the queue keeps its own buffer and the walked one is let go.
    walked.clear();
    if (queue.empty()) queue.swap(walked);
}

// The order of a type's registry: by object, then by component, as they were made.
constexpr auto byCreation = [](const auto& a, const auto& b) {
    // Component numbers run across the whole engine, so the object must be compared first:
    // component 9 of object 3 sorts before component 5 of object 4.
    return a.object != b.object ? a.object < b.object : a.component < b.component;
};
}  // namespace

// The engine's record of one coroutine. It outlives the coroutine's frame: killing a routine
// destroys the frame and marks the record dead, and flushDestroyed frees the record later, so
// walks over routines_ can go on.
struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    std::coroutine_handle<Routine::promise_type> handle;
    bool dead = false;
    bool running = false;  // inside resume(), possibly with nested routines above it
    // Its place in the owner's list of live routines, while it lives.
    Component* listedIn = nullptr;
    // New routines go to the front of the owner's list, so prevOfOwner is the one started later
    // and nextOfOwner the one started earlier.
    RoutineState* prevOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
};

// Joined by the compiler as adjacent literals, so the macro must be a string literal; the path is
// fixed when the program is built.
std::string builtContentDir() {
    return QV_SOURCE_DIR "/content";
}

std::string builtGeneratedDir() {
    return QV_GENERATED_DIR;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), epoch_(g_nextEpoch++), random_(config_.seed) {
    if (g_current) log::error("engine: a second engine was created while one is running");
    g_current = this;
    // The table is made current before the members below and before any object exists, so that a
    // handle made from here on finds it.
    table_ = std::make_unique<ObjectTable>(epoch_);
    ObjectTable::current = table_.get();

    if (config_.realClock) {
        clock_ = std::make_unique<RealClock>();
    } else {
        auto vc = std::make_unique<VirtualClock>();
        // A plain pointer beside the owning clock_; it stays null with the real clock, which is
        // how runFrames and runSeconds tell the two apart.
        virtualClock_ = vc.get();
        clock_ = std::move(vc);
    }
    calendar_ = std::make_unique<Calendar>(*clock_, config_.calendarStart);
    app_.platform = config_.platform;
    app_.contentPath = config_.contentDir;
    app_.persistentDataPath = config_.dataDir;

    std::string settingsPath;
    // Without a data folder there is no log file, and the settings store gets an empty path. A
    // folder that cannot be created is only warned about; the engine still starts.
    if (!config_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config_.dataDir, ec);
        if (ec)
            log::warning("engine: cannot create data folder " + config_.dataDir + ": " +
                         ec.message());
        log::setFile(config_.dataDir + "/engine.log");
        settingsPath = config_.dataDir + "/settings.db";
    }
    settings_ = std::make_unique<SettingsStore>(settingsPath);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Everything goes at once; components still hear onDisable and onDestroy.
    for (auto& r : routines_) {
        // Taken off its owner's list before the frame goes, so that stopRoutines, called when the
        // owner is deleted below, no longer meets it.
        markDead(*r);
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    // The roots are gathered first because onDisable and onDestroy run during the deletion, and a
    // callback that creates an object would grow objects_ under the loop.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* root : roots) {
        markDestroyed(*root);
        deleteObjectNow(*root);
    }
    freeDeleted();
    objects_.clear();
    // Subsystems, scenes and settings go after the objects, so the components' last callbacks can
    // still use them. The object table and the current pointer go last.
    subsystems_.clear();
    scenes_.reset();
    settings_.reset();
    if (!config_.dataDir.empty()) log::setFile("");
    ObjectTable::current = nullptr;
    table_.reset();
    g_current = nullptr;
}

// For callers that cannot go on without an engine: it ends the program when there is none. Code
// that may run outside an engine's life uses currentOrNull and checks for null.
Engine& Engine::current() {
    if (!g_current) {
        log::error("engine: no engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

// Returns an empty string for a refused path, so callers must be ready for one.
std::string Engine::contentPath(std::string_view relative) const {
    std::string path = contentFilePath(config_.contentDir, config_.generatedDir, relative);
    if (path.empty())
        log::warning("content: the path \"" + log::outside(relative) +
                     "\" leads outside the content folder; refused");
    return path;
}

// ---- objects ----------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* o = objects_.back().get();
    // Numbers start at 1 and only grow, and objects are only appended, so objects_ stays sorted by
    // order_. compactRegistry depends on this.
    o->order_ = ++objectsMade_;
    objectRenamed(*o, std::string());
    if (parent) {
        // Scene and held flag are taken over before the parent is attached, so whatever attaching
        // sets off already sees them. A child of a held object is thus held too.
        o->scene_ = parent->gameObject().scene_;
        o->held_ = parent->gameObject().held_;
        o->transform_.setParent(parent, false);
    } else {
        o->scene_ = &scenes_->activeScene();
        o->hierarchyChanged();
    }
    return o;
}

void Engine::addToScene(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* child : object.transform().children()) addToScene(child->gameObject(), scene);
}

// Makes an object that stays out of sight while it is being built: find and matches skip held
// objects, and a root is not announced through hierarchyChanged. Pair it with releaseHeld.
GameObject* Engine::createHeld(std::string name, Scene* scene, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* o = objects_.back().get();
    o->order_ = ++objectsMade_;
    objectRenamed(*o, std::string());
    o->held_ = true;
    o->scene_ = scene;
    if (parent) o->transform_.setParent(parent, false);
    return o;
}

void Engine::releaseHeld(const std::vector<GameObject*>& created, Scene* scene) {
    // The tops are found while the held flags still stand. For a new tree A with children B and C
    // under a live parent, only A is a top, since the parents of B and C are held.
    std::vector<Ref<GameObject>> tops;
    for (GameObject* o : created) {
        Transform* p = o->transform().parent();
        if (!p || !p->gameObject().held_) tops.emplace_back(o);
    }
    // The whole batch is released before the first top is announced, so an awake that looks up
    // another object of the batch finds it. The tops are Refs because an awake may destroy one of
    // them.
    for (GameObject* o : created) {
        o->held_ = false;
        o->scene_ = scene;
    }
    // Awake and onEnable run top down, object by object.
    for (auto& t : tops)
        if (t) t->hierarchyChanged();
}

// Takes the object out of its name's linked list without a search. The name must be the one it was
// listed under; with any other, an emptied list would stay in names_.
void Engine::unlistName(GameObject& object, std::string_view name) {
    NameList* list = object.nameList_;
    if (!list) return;
    (object.namePrev_ ? object.namePrev_->nameNext_ : list->first) = object.nameNext_;
    (object.nameNext_ ? object.nameNext_->namePrev_ : list->last) = object.namePrev_;
    object.namePrev_ = object.nameNext_ = nullptr;
    object.nameList_ = nullptr;
    // The name is looked up only when its last object leaves.
    if (list->first) return;
    auto it = names_.find(name);
    // Objects keep the address of their list, so names_ must be a map whose values stay in place
    // as it grows. The address check makes sure that the entry erased is the list just emptied.
    if (it != names_.end() && &it->second == list) names_.erase(it);
}

// Also lists a new object for the first time; it has no list yet, so the unlisting does nothing. A
// renamed object goes to the end, behind those that already had the name.
void Engine::objectRenamed(GameObject& object, const std::string& oldName) {
    unlistName(object, oldName);
    auto it = names_.find(object.name());
    if (it == names_.end()) it = names_.emplace(object.name(), NameList{}).first;
    NameList& list = it->second;
    object.namePrev_ = list.last;
    (list.last ? list.last->nameNext_ : list.first) = &object;
    list.last = &object;
    object.nameList_ = &list;
}

// Returns the object that has had the name longest among those in a loaded scene, neither held nor
// being destroyed. Inactive objects are found too, unlike in findWithTag.
GameObject* Engine::find(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (GameObject* o = it->second.first; o; o = o->nameNext_)
        if (!o->destroying_ && !o->held_ && o->scene_ && o->scene_->isLoaded()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::findAll(std::string_view name) const {
    std::vector<GameObject*> out;
    auto it = names_.find(name);
    if (it == names_.end()) return out;
    for (GameObject* o = it->second.first; o; o = o->nameNext_)
        if (!o->destroying_ && !o->held_ && o->scene_ && o->scene_->isLoaded()) out.push_back(o);
    return out;
}

// Walks all objects, as tags have no index; find by name costs one lookup and a short list.
GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// An object or component marked for destruction stops matching at once, even with includeInactive,
// although its registry entry may last until the flush.
bool Engine::matches(const Component& c, bool includeInactive) {
    const GameObject& o = *c.gameObject_;
    if (o.destroying_ || o.held_ || c.destroying_) return false;
    return includeInactive || (o.activeInHierarchy() && c.enabled_);
}

Component* Engine::findComponent(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    // The callback's false ends the walk, so this is the first match in creation order;
    // findComponents returns true to see them all.
    forEachComponent(type, includeInactive, [&](Component* c) {
        found = c;
        return false;
    });
    return found;
}

std::vector<Component*> Engine::findComponents(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    forEachComponent(type, includeInactive, [&](Component* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

void Engine::componentAdded(Component& c) {
    uint32_t phases = c.type().phases;
    for (int i = 0; i < kPhaseCount; ++i)
        if (phases & kPhaseBits[i]) {
            // The slot remembered here lets unlistPhases empty the place without a search. It must
            // be updated whenever the list is compacted, as flushDestroyed does.
            c.phaseSlots_[i] = static_cast<uint32_t>(phases_[i].size());
            phases_[i].push_back(&c);
        }
    c.order_ = ++componentsMade_;
    // Listed under its type and every base type; a component added to an older object goes
    // before those of the objects made after it.
    TypedComponent entry{c.gameObject_->order_, c.order_, &c, 0};
    // Level 0 is the component's own type and each base adds one: a type with two ancestors enters
    // three lists, at levels 0, 1 and 2. The level also picks the place in typeSlots_.
    for (const TypeInfo* t = &c.type(); t; t = t->base, ++entry.level) {
        auto& list = byType_[t].entries;
        // The usual case is a plain append. If the list ends with object 9 and a component is
        // added to object 5, the entry must go before object 9's.
        if (list.empty() || byCreation(list.back(), entry)) {
            noteSlot(entry, list.size());
            list.push_back(entry);
        } else {
            auto at =
                list.insert(std::upper_bound(list.begin(), list.end(), entry, byCreation), entry);
            // The insertion moved every later entry up by one, so their remembered slots are
            // renewed as well.
            for (size_t i = static_cast<size_t>(at - list.begin()); i < list.size(); ++i)
                noteSlot(list[i], i);
        }
    }
}

// Base types deeper than kTypeSlots have no remembered slot; unlistComponent finds those by binary
// search. Entries already emptied have no component to tell.
void Engine::noteSlot(const TypedComponent& entry, size_t slot) {
    if (entry.target && entry.level < Component::kTypeSlots)
        entry.target->typeSlots_[entry.level] = static_cast<uint32_t>(slot);
}

// A component switched on and off before its start may be queued more than once; runPendingStarts
// skips it once it has started.
void Engine::componentEnabled(Component& c) {
    if (!c.started_) pendingStart_.emplace_back(&c);
}

// Empties the slot instead of erasing it, because runPhase may be walking this list by index right
// now. The bounds and identity checks make a second call harmless to other components.
void Engine::unlistPhases(Component& c) {
    uint32_t phases = c.type().phases;
    for (int i = 0; i < kPhaseCount; ++i)
        if (phases & kPhaseBits[i] && c.phaseSlots_[i] < phases_[i].size() &&
            phases_[i][c.phaseSlots_[i]] == &c)
            phases_[i][c.phaseSlots_[i]] = nullptr;
    listsDirty_ = true;
}

void Engine::unlistComponent(Component& c) {
    unlistPhases(c);
    // An emptied entry keeps its numbers, so the list stays sorted and the binary search still
    // works with gaps in it.
    TypedComponent key{c.gameObject_->order_, c.order_, nullptr, 0};
    for (const TypeInfo* t = &c.type(); t; t = t->base, ++key.level) {
        auto found = byType_.find(t);
        if (found == byType_.end()) continue;
        auto& list = found->second.entries;
        size_t slot =
            key.level < Component::kTypeSlots
                ? c.typeSlots_[key.level]
                : static_cast<size_t>(std::lower_bound(list.begin(), list.end(), key, byCreation) -
                                      list.begin());
        if (slot < list.size() && list[slot].target == &c) {
            list[slot].target = nullptr;
            found->second.dirty = true;
            registryDirty_ = true;
        }
    }
}

// Expects goneObjects in rising order, as freeDeleted collects them. With entries of objects 2, 2,
// 5, 7 and object 5 gone, the entry of 7 moves from slot 3 to slot 2 and its component is told. A
// list whose range the gone objects do not touch, and that has no emptied entry, is skipped.
void Engine::compactRegistry(const std::vector<uint64_t>& goneObjects) {
    if (!registryDirty_ && goneObjects.empty()) return;
    for (auto& [type, list] : byType_) {
        auto& entries = list.entries;
        // Both are in creation order: one merged pass finds the entries of the gone objects.
        bool overlaps = !goneObjects.empty() && !entries.empty() &&
                        goneObjects.front() <= entries.back().object &&
                        goneObjects.back() >= entries.front().object;
        if (!list.dirty && !overlaps) continue;
        size_t kept = 0;
        auto gone = goneObjects.begin();
        for (size_t i = 0; i < entries.size(); ++i) {
            const TypedComponent& e = entries[i];
            while (gone != goneObjects.end() && *gone < e.object) ++gone;
            if (!e.target || (gone != goneObjects.end() && *gone == e.object)) continue;
            if (kept != i) {
                entries[kept] = e;
                noteSlot(entries[kept], kept);
            }
            ++kept;
        }
        entries.resize(kept);
        list.dirty = false;
    }
    registryDirty_ = false;
}

// Copies in two passes: first the tree of objects, then the components and their fields. All of it
// is held meanwhile, so no copy wakes before its fields are filled in.
GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene_ : &scenes_->activeScene();
    std::vector<GameObject*> created;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    auto cloneTree = [&](auto& self, const GameObject& from, Transform* under) -> GameObject* {
        GameObject* to = createHeld(from.name(), scene, under);
        created.push_back(to);
        to->tag = from.tag;
        to->layer = from.layer;
        to->activeSelf_ = from.activeSelf_;
        to->transform().localPosition = from.transform().localPosition;
        to->transform().localRotation = from.transform().localRotation;
        to->transform().localScale = from.transform().localScale;
        pairs.emplace_back(&from, to);
        for (Transform* child : from.transform().children())
            self(self, child->gameObject(), &to->transform());
        return to;
    };
    GameObject* copy = cloneTree(cloneTree, original, parent);
    // Only the top of the copy gets the suffix: "Lamp" becomes "Lamp(Clone)", and its children
    // keep their names.
    copy->setName(original.name() + "(Clone)");
    // Without a parent the copy takes the original's world pose. An original at x 1 under an
    // unrotated, unscaled parent at x 10 gives a copy at x 11; with a parent given, the local
    // values are kept as they are.
    if (!parent) {
        copy->transform().localPosition = original.transform().position();
        copy->transform().localRotation = original.transform().rotation();
        copy->transform().localScale = original.transform().lossyScale();
    }
    for (auto& [from, to] : pairs)
        for (auto& c : from->components_) {
            // Components being destroyed are left out, and so are types without a create function,
            // as these cannot be made from their type alone.
            if (c->destroying_ || !c->type().create) continue;
            Component* nc = to->addComponent(c->type());
            nc->enabled_ = c->enabled_;
            for (const FieldInfo& f : c->type().fields)
                if (f.copy) f.copy(*nc, *c);
        }
    releaseHeld(created, scene);
    return copy;
}

// Returns null when the template cannot be loaded. Otherwise the objects stay held until the whole
// file is built, and are then woken together.
GameObject* Engine::instantiateTemplate(std::string_view path, Transform* parent) {
    std::vector<GameObject*> created;
    std::string file = contentPath(path);
    GameObject* root = loadTemplateFile(*this, file, parent, created);
    if (!root) return nullptr;
    releaseHeld(created, parent ? parent->gameObject().scene_ : &scenes_->activeScene());
    return root;
}

// Sets flags only, over the whole tree, and runs no callbacks. From here on lookups skip these
// objects and a further destroy of them returns at once.
void Engine::markDestroyed(GameObject& o) {
    for (Transform* child : o.transform().children()) markDestroyed(child->gameObject());
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0) {
        // Measured in scaled game time: a delay of 2 asked for at time 10 is due in the first
        // flush at time 12 or later, and time stands still while timeScale is 0. The Ref turns
        // null if the object goes sooner.
        delayed_.push_back({Ref<GameObject>(object), time_.time + delay});
        return;
    }
    // Disable first (onDisable, routines end), then mark; the flush deletes it last in the frame.
    bool wasActive = object->activeInHierarchy_;
    // The active state is read before this because refreshActive is needed only if the tree was
    // active. Marking first means that an onDisable that destroys the object again does nothing.
    markDestroyed(*object);
    if (wasActive) object->refreshActive(false);
    destroyQueue_.emplace_back(object);
}

// Disables at once but keeps the component until the flush, where onDestroy follows.
void Engine::destroy(Component* component) {
    if (!component || component->destroying_) return;
    stopRoutines(*component);
    if (component->enableCalled_) {
        // Cleared before the call, so that a nested destroy from within onDisable does not call it
        // a second time.
        component->enableCalled_ = false;
        component->onDisable();
    }
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::deleteComponentNow(Component& c) {
    stopRoutines(c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    // onDestroy pairs with awake: a component that was never awoken does not hear it.
    if (c.awoken_) c.onDestroy();
    unlistComponent(c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // This frees the component, so nothing may touch c afterwards.
    if (it != list.end()) list.erase(it);
}

void Engine::destroyImmediate(Component* component) {
    if (!component) return;
    component->destroying_ = true;
    deleteComponentNow(*component);
}

void Engine::deleteObjectNow(GameObject& o) {
    // Callbacks can lead back here for the same object; the flag is set near the end, once the
    // object has been emptied.
    if (o.deleted_) return;
    // Children first.
    while (!o.transform().children().empty())
        deleteObjectNow(o.transform().children().back()->gameObject());
    // All components hear onDisable before the first onDestroy, so none is told to go while a
    // neighbour is still enabled.
    for (auto& c : o.components_) {
        stopRoutines(*c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
    }
    for (auto& c : o.components_)
        if (c->awoken_) c->onDestroy();
    // The components stay allocated until the batch is freed, where the registry drops the entries
    // of all deleted objects in one pass; references to them turn null now.
    for (auto& c : o.components_) {
        unlistPhases(*c);
        c->releaseHandle();
    }
    // Leaving the parent is also what shortens its list of children; the loop that deletes a
    // parent's children waits for exactly that.
    o.transform().setParent(nullptr, false);
    unlistName(o, o.name());
    // Gone for everyone now; it stays in the list of objects, inactive and empty, until the
    // batch is over, so that removing n objects costs one pass over the list, not n.
    o.activeInHierarchy_ = false;
    o.deleted_ = true;
    o.releaseHandle();
    ++deleted_;
}

void Engine::freeDeleted() {
    if (deleted_ == 0) return;
    goneObjects_.clear();
    for (auto& o : objects_)
        if (o->deleted_) goneObjects_.push_back(o->order_);
    // The registry forgets the components before their memory goes, so no type list is left
    // pointing at a freed one.
    compactRegistry(goneObjects_);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->deleted_; });
    deleted_ = 0;
}

void Engine::destroyImmediate(GameObject* object) {
    if (!object || object->deleted_) return;
    markDestroyed(*object);
    deleteObjectNow(*object);
    freeDeleted();
}

void Engine::destroySceneObjects(Scene& scene) {
    // Refs, because the callbacks of one root may delete another before its turn.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o->scene_ == &scene && !o->transform().parent()) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) {
            markDestroyed(*r);
            deleteObjectNow(*r);
        }
    freeDeleted();
}

void Engine::flushDestroyed() {
    // One pass takes out the gone and the due, so that n delayed destroys cost O(n), not O(n^2);
    // the due ones are then destroyed in their order. A destroy delayed from now is never due yet.
    if (!delayed_.empty()) {
        dueNow_.clear();
        size_t kept = 0;
        // With entries due at 3, 8 and 5 and the time at 5, the first and third go to dueNow_ in
        // that order and the one due at 8 moves to the front.
        for (DelayedDestroy& d : delayed_) {
            if (!d.object) continue;
            if (d.at <= time_.time)
                dueNow_.push_back(d.object);
            else
                delayed_[kept++] = std::move(d);
        }
        delayed_.resize(kept);
        for (auto& o : dueNow_)
            if (o) destroy(o.get());
    }
    // onDestroy may destroy more: loop until the queues are empty.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        // The queue is moved out before the walk, since callbacks may add to it; what they add is
        // taken on the next round. Components go before objects, and a component whose object is
        // already gone is a null Ref.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : components)
            if (c) deleteComponentNow(*c);
        keepBuffer(componentDestroyQueue_, components);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objects)
            if (o) deleteObjectNow(*o);
        keepBuffer(destroyQueue_, objects);
    }
    freeDeleted();
    // Closes the gaps that unlistPhases left and renews the remembered slots. This shifts indices,
    // so it must not happen while runPhase walks a list; step calls it after all phases.
    if (listsDirty_) {
        for (int i = 0; i < kPhaseCount; ++i) {
            auto& list = phases_[i];
            size_t kept = 0;
            for (Component* c : list)
                if (c) {
                    c->phaseSlots_[i] = static_cast<uint32_t>(kept);
                    list[kept++] = c;
                }
            list.resize(kept);
        }
        listsDirty_ = false;
    }
    // Needed for frames in which single components were destroyed but no object was, where
    // freeDeleted returns early.
    compactRegistry({});
    // While the engine runs, this is the one place where routine records are freed, which keeps
    // the indices in resumeRoutines valid.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->dead; });
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    // From here the coroutine's frame belongs to this method, so the refusal below must destroy it
    // itself.
    auto h = routine.release();
    if (!h) return {};
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy() || owner.destroying_) {
        log::warning("routine: cannot start a routine on inactive object '" + owner.name() + "'");
        h.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = Ref<Component>(&owner);
    state->handle = h;
    state->listedIn = &owner;
    state->nextOfOwner = owner.routines_;
    if (owner.routines_) owner.routines_->prevOfOwner = state.get();
    owner.routines_ = state.get();
    // routines_ holds pointers, so this reference stays good even if the routine starts others and
    // the vector grows during resume.
    RoutineState& r = *state;
    routines_.push_back(std::move(state));
    resume(r);  // runs at once up to its first wait
    // The routine may have ended already, without a wait; its id is still returned and
    // routineRunning answers false for it.
    return {r.id};
}

// Runs the coroutine to its next wait or its end, then cleans up. A routine that ends, throws, or
// is stopped from inside its own call has its frame destroyed here, after control has come back.
void Engine::resume(RoutineState& r) {
    if (r.dead || !r.handle) return;
    r.running = true;
    // Cleared so that an old wait cannot count again; the routine sets the next one as it
    // suspends.
    r.handle.promise().wait = {};
    r.handle.resume();
    r.running = false;
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log::error(std::string("routine: ended by an exception: ") + e.what());
        } catch (...) {
            log::error("routine: ended by an exception");
        }
        markDead(r);
    }
    if (r.handle.done()) markDead(r);
    // Killed while it ran (its owner went away inside the call): reap it now that it has returned.
    if (r.dead) killRoutine(r);
}

// Unlinks from the owner's list, moving the list's head when this was the newest. A second call
// finds listedIn null and changes nothing more, which lets killRoutine follow a markDead.
void Engine::markDead(RoutineState& r) {
    r.dead = true;
    if (!r.listedIn) return;
    (r.prevOfOwner ? r.prevOfOwner->nextOfOwner : r.listedIn->routines_) = r.nextOfOwner;
    if (r.nextOfOwner) r.nextOfOwner->prevOfOwner = r.prevOfOwner;
    r.listedIn = nullptr;
    r.prevOfOwner = r.nextOfOwner = nullptr;
}

void Engine::killRoutine(RoutineState& r) {
    markDead(r);
    // A routine that is running is reaped when its resume() returns.
    if (r.running || !r.handle) return;
    // Destroying the suspended frame runs the destructors of the routine's locals. The handle is
    // cleared so that a later kill does not destroy it twice.
    r.handle.destroy();
    r.handle = {};
}

void Engine::stopRoutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r->id == handle.id && !r->dead) {
            killRoutine(*r);
        }
}

void Engine::stopRoutines(const Component& owner) {
    // Oldest first, as they were started.
    RoutineState* r = owner.routines_;
    while (r && r->nextOfOwner) r = r->nextOfOwner;
    while (r) {
        // Read before the kill, which clears the links.
        RoutineState* newer = r->prevOfOwner;
        killRoutine(*r);
        r = newer;
    }
}

// An id whose record was already freed also gives false, so waiting for a routine that ended long
// ago does not hang.
bool Engine::routineRunning(RoutineHandle handle) const {
    for (auto& r : routines_)
        if (r->id == handle.id) return !r->dead;
    return false;
}

void Engine::resumeRoutines(bool endOfFrame) {
    // Routines started during this walk wait for the next one.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        if (r.dead || !r.handle) continue;
        if (!r.owner || !r.owner->isActiveAndEnabled()) {
            // An inactive or missing object ends the routine. If only the component is disabled,
            // the routine is kept and goes on waiting until it is enabled again.
            if (!r.owner || !r.owner->gameObject().activeInHierarchy()) killRoutine(r);
            continue;
        }
        WaitState& w = r.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::EndOfFrame:
                    break;
                // Stands still while timeScale is 0, unlike RealTime below, which compares with
                // the clock itself; under the virtual clock that is virtual time too.
                case WaitKind::ScaledTime:
                    ready = time_.time >= w.until;
                    break;
                case WaitKind::RealTime:
                    ready = clock_->now() >= w.until;
                    break;
                case WaitKind::Until:
                    ready = !w.condition || w.condition();
                    break;
                case WaitKind::Routine:
                    // The walk runs in start order, so if the awaited routine was started earlier
                    // and ends in this walk, the waiting one goes on in the same frame.
                    ready = !routineRunning({w.routine});
                    break;
            }
        }
        if (ready) resume(r);
    }
}

// ---- frame -------------------------------------------------------------------------------

void Engine::updateTime() {
    double now = clock_->now();
    // The first frame has no earlier clock reading to subtract, so it takes the configured step.
    double raw = time_.frameCount == 0 ? config_.frameStep : now - lastClock_;
    lastClock_ = now;
    // Caps what a long stall does to the game: with a maximum of 0.1, a pause of 2 seconds moves
    // it by 0.1 before scaling. unscaledTime below is the clock's own reading and is not capped.
    double unscaled = std::min(raw, static_cast<double>(time_.maximumDeltaTime));
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledTime = now;
    time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
    time_.time += unscaled * time_.timeScale;
    // Moves a fifth of the way towards the new value each frame: from 0.016 with a frame of 0.026
    // it becomes 0.018.
    time_.smoothDeltaTime =
        time_.frameCount == 0
            ? time_.deltaTime
            : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;
    ++time_.frameCount;
}

void Engine::runPendingStarts() {
    // A start may enable further components; looping until the queue is empty starts those as well
    // before the coming phase.
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // An inactive component is dropped, not kept: componentEnabled queues it again when it
            // is next enabled.
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so that a duplicate entry or a nested runPendingStarts does not
            // start it twice.
            c->started_ = true;
            c->start();
        }
        keepBuffer(pendingStart_, pending);
    }
}

void Engine::runPhase(int index) {
    auto& list = phases_[index];
    // Components added during the walk join at the next phase.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Checked for each component at its turn, because one that ran earlier in this walk may
        // have disabled or destroyed it.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        switch (index) {
            case FixedIdx:
                c->fixedUpdate();
                break;
            case UpdateIdx:
                c->update();
                break;
            case LateIdx:
                c->lateUpdate();
                break;
            default:
                if (beforeEachGui_) beforeEachGui_(*c);
                c->onGUI();
                break;
        }
    }
}

void Engine::callOnGUI() {
    runPhase(GuiIdx);
}

// The frame order. System behaviour depends on it; change it only here.
//  1. time; input and the web pump (beginFrame)
//  2. fixed steps: fixedUpdate, then physics with its collision calls (afterFixedUpdate)
//  3. update
//  4. routines waiting a frame, seconds or a condition
//  5. animation and audio (afterUpdate), then lateUpdate
//  6. rendering
//  7. the GUI pass (onGUI)
//  8. routines waiting for the end of the frame
//  9. background scene loads and their activation
// 10. the settings store's retry of writes that did not reach the disk
// 11. deferred destruction, last
void Engine::step() {
    updateTime();
    for (auto& s : subsystems_) s.system->beginFrame();

    runPendingStarts();
    float dt = time_.fixedDeltaTime;
    if (dt > 0 && time_.timeScale > 0) {
        int guard = 0;
        // Runs as many whole steps as fit: with dt 0.02 and 0.05 to catch up, two steps run and
        // 0.01 stays for later frames. The small tolerance keeps rounding from putting off a step
        // that is exactly due.
        while (time_.fixedTime + dt <= time_.time + 1e-9 && guard++ < 50) {
            time_.fixedTime += dt;
            time_.inFixedStep = true;
            float frameDelta = time_.deltaTime;
            // fixedUpdate and its callees read deltaTime like any other code, so it holds the
            // fixed step during the step and is put back afterwards.
            time_.deltaTime = dt;
            runPendingStarts();
            runPhase(FixedIdx);
            for (auto& s : subsystems_) s.system->afterFixedUpdate(dt);
            time_.deltaTime = frameDelta;
            time_.inFixedStep = false;
        }
        // A frame that used up its 50 steps gives up the rest of the backlog, so slow steps cannot
        // pile up ever more of them for the next frame.
        if (guard >= 50) time_.fixedTime = time_.time;
    }

    runPendingStarts();
    runPhase(UpdateIdx);
    resumeRoutines(false);
    for (auto& s : subsystems_) s.system->afterUpdate();
    runPendingStarts();
    runPhase(LateIdx);

    for (auto& s : subsystems_) s.system->render();
    // A subsystem that returns true has taken care of the GUI pass. If none does, for instance
    // because there are no subsystems, onGUI still runs once.
    bool guiDone = false;
    for (auto& s : subsystems_)
        if (s.system->runGui([this] { callOnGUI(); })) guiDone = true;
    if (!guiDone) callOnGUI();
    resumeRoutines(true);
    for (auto& s : subsystems_) s.system->endFrame();

    scenes_->step();
    settings_->flush();
    flushDestroyed();
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames && !app_.quitRequested; ++i) {
        // Under the virtual clock, loads are waited for before each frame, up to a limit, so the
        // frame in which a load arrives does not hang on the workers' speed. The real clock does
        // not wait.
        if (virtualClock_) {
            scenes_->awaitLoads(kLoadWaitSeconds);
            loadwork::awaitIdle(kLoadWaitSeconds);
            virtualClock_->advance(config_.frameStep);
        }
        step();
    }
}

void Engine::runSeconds(double seconds) {
    if (!virtualClock_) {
        log::error("engine: runSeconds needs the virtual clock");
        return;
    }
    // The tolerance absorbs rounding: ten steps of 0.1 can add up to 0.9999999999999999, which
    // without it would run an eleventh frame for one second.
    double end = virtualClock_->now() + seconds - 1e-9;
    while (virtualClock_->now() < end && !app_.quitRequested) {
        scenes_->awaitLoads(kLoadWaitSeconds);
        loadwork::awaitIdle(kLoadWaitSeconds);
        virtualClock_->advance(config_.frameStep);
        step();
    }
}

void Engine::setPaused(bool paused) {
    // Only a change is announced. step does not look at the flag itself, so frames go on for as
    // long as the caller runs them.
    if (app_.paused == paused) return;
    app_.paused = paused;
    // Collected as Refs first, since a callback may create or destroy objects while the others are
    // being told.
    std::vector<Ref<Component>> all;
    for (auto& o : objects_)
        if (o->activeInHierarchy())
            for (auto& c : o->components_)
                if (c->isActiveAndEnabled()) all.emplace_back(c.get());
    for (auto& c : all)
        if (c) c->onApplicationPause(paused);
}

void Engine::requestQuit() {
    if (app_.quitRequested) return;
    // Set before the callbacks, so asking again from one of them does nothing. The current frame
    // still finishes; runFrames and runSeconds stop before the next.
    app_.quitRequested = true;
    std::vector<Ref<Component>> all;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->isActiveAndEnabled()) all.emplace_back(c.get());
    for (auto& c : all)
        if (c) c->onApplicationQuit();
}

// ---- shorthands --------------------------------------------------------------------------

GameObject* find(std::string_view name) {
    // Like the other shorthands here, this goes through Engine::current and so ends the program
    // when no engine is running.
    return Engine::current().find(name);
}
void destroy(GameObject* object, float delay) {
    Engine::current().destroy(object, delay);
}
void destroy(Component* component) {
    Engine::current().destroy(component);
}

double Time::time() {
    return Engine::current().time().time;
}
float Time::deltaTime() {
    // Inside a fixed step this is the fixed step's length, as step swaps it in.
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return Engine::current().time().smoothDeltaTime;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    // Reads the clock anew rather than the time noted at the frame's start, so with the real clock
    // it moves on within a frame.
    return Engine::current().clock().now();
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so game time cannot run backwards; at 0 step runs no fixed steps.
    Engine::current().time().timeScale = std::max(0.f, scale);
}
float Time::fixedDeltaTime() {
    return Engine::current().time().fixedDeltaTime;
}
int Time::frameCount() {
    return Engine::current().time().frameCount;
}

double RealClock::now() const {
    // The steady clock does not jump when the system's time of day is changed, so the differences
    // taken in updateTime are never negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace eng
