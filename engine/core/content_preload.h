#pragma once
// A scene's content made ready before the scene is built, on the load workers: the scene file
// is read and parsed, the templates it includes are parsed (once for the run: a template built
// 25 times is parsed once), and the asset files that it and its templates name (pictures,
// sounds, meshes, a material's pictures) are read and decoded; materials, clips and animators
// are read. The main thread then builds the scene from the parsed file and takes each prepared
// file as its field is read: no file is read twice in a load, and what is left is creating
// objects and handing the decoded data over.
//
// Asset kinds register by file extension. A file the asset's own cache already holds is kept,
// not prepared again; a file named by a field that is not an asset (a template a component builds
// later) is parsed, its own assets are left to when it is built.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

struct AssetKind {
    std::vector<std::string> extensions;  // lower case, with the dot: ".png"
    // On a load worker: the bytes of the file at a full path made ready for the main thread, as
    // a shared_ptr of the kind's own type; empty with the reason.
    std::function<std::any(const std::string& path, std::string bytes, std::string& error)> prepare;
    // On the main thread: the object that the asset's own cache holds for the file at this full
    // path, while anyone uses it (empty when none). The preparation keeps it until the build has
    // taken it, so a file the scene going away still holds is neither read again nor let go.
    std::function<std::any(const std::string& path)> held;
    // A JSON file with this top-level key is of this kind too (prepared from its text).
    std::string jsonKey;
    // On the main thread, optional: moves a prepared value on towards what the build takes,
    // spending at most about `budget` bytes of uploads (taken off it); true once it is done. A
    // picture goes to the GPU here while the preparation is polled, a big one over several frames.
    std::function<bool(const std::string& path, std::any& value, size_t& budget)> finish;
};
// Called once per kind, before any scene loads (at static initialisation).
void registerAssetKind(AssetKind kind);
// What a kind's `held` answers for a cache of weak references by path: the object while anyone
// holds it, else empty.
template <class Cache>
std::any heldIn(const Cache& cache, const std::string& path) {
    auto it = cache.find(path);
    if (it == cache.end()) return {};
    if (auto value = it->second.lock()) return value;
    return {};
}
// The decoded asset at a full path that the running engine's preparation made (see
// ContentPreload::takeAsset); null when there is none, it is of another type or no engine runs.
std::any takePreparedAny(const std::string& path, std::string& error);
template <class T>
std::shared_ptr<T> takePreparedAsset(const std::string& path, std::string& error) {
    std::any prepared = takePreparedAny(path, error);
    auto* value = std::any_cast<std::shared_ptr<T>>(&prepared);
    return value ? std::move(*value) : nullptr;
}

using ParsedJson = std::shared_ptr<const nlohmann::json>;

// One scene's preparation. Main thread only, except where said.
class ScenePreload {
public:
    // What the kinds' finish steps may upload in one poll.
    static constexpr size_t kUploadBytesPerPoll = size_t{2} << 20;

    // Moves the preparation on, once a frame: asks for the assets once the scene file is read and
    // finishes what is prepared within kUploadBytesPerPoll; true once everything it asked for is
    // prepared and finished.
    bool poll();
    // The workers are done with everything it asked for (what is not finished yet the build
    // finishes as it takes it).
    bool prepared() const;
    // Waits, at most `seconds`, until everything is prepared and finished, doing queued load
    // work meanwhile; false on time-out.
    bool await(double seconds);
    // The same until the workers are done, leaving the finishing to the frames' polls.
    bool awaitPrepared(double seconds);
    // Once ready: the parsed scene file, or null with the reason in error().
    const ParsedJson& scene() const;
    const std::string& error() const;
    // Drops the decoded assets that the build did not take.
    void release();

    struct State;
    explicit ScenePreload(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    // Asks for the assets once the scene file is read and, with a budget, runs the finish steps
    // within it; true once the workers are done.
    bool advance(size_t uploadBudget);
    bool wait(double seconds, size_t uploadBudget);
    std::shared_ptr<State> state_;
};

class ContentPreload {
public:
    // Content paths ("generated/x" or "x") map to files as Engine::contentPath does.
    ContentPreload(std::string contentDir, std::string generatedDir);
    ~ContentPreload();
    ContentPreload(const ContentPreload&) = delete;
    ContentPreload& operator=(const ContentPreload&) = delete;

    // Begins preparing the scene file at the full path `path`.
    std::shared_ptr<ScenePreload> startScene(const std::string& path);

    // The decoded asset at a full path if a preparation made it, waiting for it while it is
    // still under way; null when none was made. A preparation that failed gives null with the
    // reason in `error`. The value is handed over: the asset's own cache keeps it from then on.
    std::any takeAsset(const std::string& path, std::string& error);

    // The parsed template file at a full path, read once for the run (by a worker when a
    // preparation met it first). Null with the reason when it cannot be read or parsed.
    ParsedJson templateJson(const std::string& path, std::string& error);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace eng
