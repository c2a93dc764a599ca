#include "engine/core/content_preload.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/content_path.h"
#include "engine/core/engine.h"
#include "engine/core/load_workers.h"
#include "engine/core/read_file.h"

namespace eng {

using json = nlohmann::json;

namespace {

std::vector<AssetKind>& kinds() {
    static std::vector<AssetKind> all;
    return all;
}

std::string extensionOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext;
}

const AssetKind* kindOf(std::string_view path) {
    const std::string ext = extensionOf(path);
    for (const AssetKind& k : kinds())
        if (std::find(k.extensions.begin(), k.extensions.end(), ext) != k.extensions.end())
            return &k;
    return nullptr;
}

ParsedJson parseText(const std::string& path, const std::string& text, std::string& error) {
    auto parsed = std::make_shared<json>(json::parse(text, nullptr, false));
    if (parsed->is_discarded()) {
        error = path + ": not valid JSON";
        return nullptr;
    }
    return parsed;
}

ParsedJson parseFile(const std::string& path, std::string& error) {
    std::string text;
    if (!readFile(path, text)) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    return parseText(path, text, error);
}

// Objects nest through "children" and templates, values through lists and objects; past this
// the rest is not looked at (the build itself refuses such a file's deeper part).
constexpr int kMaxDepth = 64;

}  // namespace

void registerAssetKind(AssetKind kind) {
    kinds().push_back(std::move(kind));
}

std::any takePreparedAny(const std::string& path, std::string& error) {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->scenes().preload().takeAsset(path, error) : std::any();
}

struct ContentPreload::Shared {
    std::string contentDir, generatedDir;

    std::mutex mutex;
    std::condition_variable changed;
    struct Asset {
        bool done = false;  // prepared (or failed) on a worker
        std::any value;
        std::string error;
        const AssetKind* kind = nullptr;  // set when its kind has a finish step to run
        bool finished = false;            // main thread: the finish step is over
    };
    std::unordered_map<std::string, Asset> assets;  // made ready, not yet taken
    std::unordered_map<std::string, ParsedJson> templates;

    std::string fullPath(std::string_view relative) const {
        return contentFilePath(contentDir, generatedDir, relative);
    }

    ParsedJson templateJson(const std::string& path, std::string& error) {
        {
            std::lock_guard lock(mutex);
            if (auto it = templates.find(path); it != templates.end()) return it->second;
        }
        ParsedJson parsed = parseFile(path, error);
        if (!parsed) return nullptr;
        std::lock_guard lock(mutex);
        return templates.emplace(path, std::move(parsed)).first->second;
    }
};

struct ScenePreload::State {
    std::shared_ptr<ContentPreload::Shared> shared;
    std::string path;
    // Written by the worker that reads the scene, under shared->mutex.
    bool parsed = false;
    ParsedJson scene;
    std::string error;
    std::vector<std::string> assetPaths;  // full paths, in the order met
    // The assets this preparation put in the shared store, and how many are still under way
    // (under shared->mutex).
    std::vector<std::string> made;
    int pending = 0;
    bool released = false;       // nothing more goes into the store for it
    bool asked = false;          // main thread
    std::vector<std::any> held;  // main thread: loaded assets kept for the build
};

namespace {

// Walks a parsed scene or template on a worker: follows the templates it includes, and gathers
// the files its fields name.
struct Collector {
    ContentPreload::Shared& shared;
    ScenePreload::State& state;
    std::vector<std::string> chain;  // template files being walked, outermost first
    std::unordered_set<std::string> seen;

    void objects(const json& list, int depth) {
        if (!list.is_array()) return;
        for (const json& o : list) object(o, depth);
    }

    void object(const json& j, int depth) {
        if (!j.is_object() || depth > kMaxDepth) return;
        if (auto t = j.find("template"); t != j.end() && t->is_string())
            templateFile(shared.fullPath(t->get<std::string>()), depth);
        if (auto c = j.find("components"); c != j.end() && c->is_array())
            for (const json& component : *c)
                if (component.is_object())
                    if (auto f = component.find("fields"); f != component.end())
                        value(*f, depth + 1);
        if (auto c = j.find("children"); c != j.end()) objects(*c, depth + 1);
    }

    void templateFile(const std::string& full, int depth) {
        if (std::find(chain.begin(), chain.end(), full) != chain.end()) return;
        std::string error;
        ParsedJson t = shared.templateJson(full, error);
        if (!t || !t->is_object()) return;  // the build says why
        auto o = t->find("object");
        if (o == t->end()) return;
        chain.push_back(full);
        object(*o, depth + 1);
        chain.pop_back();
    }

    void value(const json& v, int depth) {
        if (depth > kMaxDepth) return;
        if (v.is_string()) {
            named(v.get<std::string>());
        } else if (v.is_array() || v.is_object()) {
            for (const json& e : v) value(e, depth + 1);
        }
    }

    void named(const std::string& relative) {
        const std::string full = shared.fullPath(relative);
        if (!seen.insert(full).second) return;
        if (kindOf(full)) {
            state.assetPaths.push_back(full);
        } else if (extensionOf(full) == ".json") {
            fieldJson(full);
        }
    }

    // A JSON file a field names: a template that a component builds later is parsed for then; a
    // file of an asset kind (a mesh) is prepared as that kind; a material is handed to its
    // loader parsed, with its pictures prepared too; any other (a clip, an animator) is handed
    // over as the text read, for its loader to parse.
    void fieldJson(const std::string& full) {
        std::string text, error;
        if (!readFile(full, text)) return;  // the build says why
        ParsedJson parsed = parseText(full, text, error);
        if (!parsed || !parsed->is_object()) return;
        if (parsed->contains("object")) {
            std::lock_guard lock(shared.mutex);
            shared.templates.emplace(full, std::move(parsed));
            return;
        }
        std::any handed;
        const auto kind = std::find_if(kinds().begin(), kinds().end(), [&](const AssetKind& k) {
            return !k.jsonKey.empty() && parsed->contains(k.jsonKey);
        });
        if (kind != kinds().end()) {
            handed = kind->prepare(full, std::move(text), error);
            if (!handed.has_value()) return;  // the build reads it and says why
        } else if (auto t = parsed->find("textures"); t != parsed->end() && t->is_object()) {
            for (const json& picture : *t)
                if (picture.is_string()) named(picture.get<std::string>());
            handed = ParsedJson(std::move(parsed));
        } else {
            handed =
                std::shared_ptr<const std::string>(std::make_shared<std::string>(std::move(text)));
        }
        std::lock_guard lock(shared.mutex);
        if (!state.released &&
            shared.assets
                .emplace(full,
                         ContentPreload::Shared::Asset{true, std::move(handed), {}, nullptr, true})
                .second)
            state.made.push_back(full);
    }
};

}  // namespace

bool ScenePreload::poll() {
    return advance(kUploadBytesPerPoll);
}

bool ScenePreload::advance(size_t uploadBudget) {
    State& s = *state_;
    std::unique_lock lock(s.shared->mutex);
    if (!s.parsed) return false;
    if (!s.asked && !s.released) {
        s.asked = true;
        const std::vector<std::string> paths = s.assetPaths;
        lock.unlock();
        for (const std::string& full : paths) {
            const AssetKind* kind = kindOf(full);
            if (!kind) continue;
            if (std::any loaded = kind->held ? kind->held(full) : std::any(); loaded.has_value()) {
                s.held.push_back(std::move(loaded));
                continue;
            }
            {
                std::lock_guard guard(s.shared->mutex);
                ContentPreload::Shared::Asset asset;
                asset.kind = kind->finish ? kind : nullptr;
                if (!s.shared->assets.emplace(full, std::move(asset)).second) continue;
                s.made.push_back(full);
                ++s.pending;
            }
            loadwork::post([state = state_, full, prepare = kind->prepare] {
                std::string bytes, error;
                std::any value;
                // A file too big to hold fails its own field; the load goes on.
                try {
                    if (!readFile(full, bytes))
                        error = "cannot read the file";
                    else
                        value = prepare(full, std::move(bytes), error);
                } catch (const std::exception& e) {
                    value.reset();
                    error = std::string("cannot be read: ") + e.what();
                }
                ContentPreload::Shared& shared = *state->shared;
                std::lock_guard guard(shared.mutex);
                if (auto it = shared.assets.find(full);
                    it != shared.assets.end() && !it->second.done) {
                    it->second.done = true;
                    it->second.value = std::move(value);
                    it->second.error = std::move(error);
                }
                --state->pending;
                shared.changed.notify_all();
            });
        }
        lock.lock();
    }
    const bool prepared = s.pending == 0;
    if (uploadBudget == 0) return prepared;
    // What is prepared is finished as far as the budget goes. Prepared entries are no longer
    // written by the workers, and only this thread takes them out of the store, so their finish
    // steps run without the lock.
    std::vector<std::pair<const std::string*, ContentPreload::Shared::Asset*>> toFinish;
    for (const std::string& full : s.made)
        if (auto it = s.shared->assets.find(full);
            it != s.shared->assets.end() && it->second.done && !it->second.finished)
            toFinish.emplace_back(&it->first, &it->second);
    lock.unlock();
    bool finished = true;
    for (auto& [path, asset] : toFinish) {
        asset->finished = !asset->kind || !asset->value.has_value() ||
                          asset->kind->finish(*path, asset->value, uploadBudget);
        finished = finished && asset->finished;
    }
    return prepared && finished;
}

bool ScenePreload::prepared() const {
    std::lock_guard lock(state_->shared->mutex);
    return state_->parsed && (state_->asked || state_->released) && state_->pending == 0;
}

bool ScenePreload::await(double seconds) {
    return wait(seconds, SIZE_MAX);
}

bool ScenePreload::awaitPrepared(double seconds) {
    return wait(seconds, 0);
}

bool ScenePreload::wait(double seconds, size_t uploadBudget) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    State& s = *state_;
    for (;;) {
        if (advance(uploadBudget)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        // The waiting thread takes queued work rather than idling until a worker gets to it.
        if (loadwork::runOne()) continue;
        std::unique_lock lock(s.shared->mutex);
        const bool moved = s.shared->changed.wait_until(
            lock, until, [&] { return (s.parsed && !s.asked) || (s.asked && s.pending == 0); });
        if (!moved) return false;
    }
}

const ParsedJson& ScenePreload::scene() const {
    return state_->scene;
}
const std::string& ScenePreload::error() const {
    return state_->error;
}

void ScenePreload::release() {
    State& s = *state_;
    std::lock_guard lock(s.shared->mutex);
    for (const std::string& full : s.made) s.shared->assets.erase(full);
    s.made.clear();
    s.held.clear();
    s.released = true;
}

ContentPreload::ContentPreload(std::string contentDir, std::string generatedDir)
    : shared_(std::make_shared<Shared>()) {
    shared_->contentDir = std::move(contentDir);
    shared_->generatedDir = std::move(generatedDir);
}

ContentPreload::~ContentPreload() = default;

std::shared_ptr<ScenePreload> ContentPreload::startScene(const std::string& path) {
    auto state = std::make_shared<ScenePreload::State>();
    state->shared = shared_;
    state->path = path;
    loadwork::post([state] {
        std::string error;
        ParsedJson scene;
        // A file too big to hold is a scene that cannot be read; the build says so.
        try {
            scene = parseFile(state->path, error);
            Collector collect{*state->shared, *state, {}, {}};
            if (scene && scene->is_object())
                if (auto it = scene->find("objects"); it != scene->end()) collect.objects(*it, 0);
        } catch (const std::exception& e) {
            scene.reset();
            state->assetPaths.clear();
            error = state->path + ": cannot be read: " + e.what();
        }
        std::lock_guard lock(state->shared->mutex);
        state->scene = std::move(scene);
        state->error = std::move(error);
        state->parsed = true;
        state->shared->changed.notify_all();
    });
    return std::make_shared<ScenePreload>(state);
}

std::any ContentPreload::takeAsset(const std::string& path, std::string& error) {
    std::unique_lock lock(shared_->mutex);
    auto it = shared_->assets.find(path);
    if (it == shared_->assets.end()) return {};
    // Workers add entries while this waits: an iterator may not survive that, a reference does
    // (and only the main thread removes entries).
    ContentPreload::Shared::Asset& asset = it->second;
    shared_->changed.wait(lock, [&] { return asset.done; });
    std::any value = std::move(asset.value);
    error = std::move(asset.error);
    shared_->assets.erase(path);
    return value;
}

ParsedJson ContentPreload::templateJson(const std::string& path, std::string& error) {
    return shared_->templateJson(path, error);
}

}  // namespace eng
