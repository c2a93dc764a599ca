#include "engine/render/assets.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/content_preload.h"
#include "engine/core/engine.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/render/material.h"
#include "engine/render/mesh_file.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/texture.h"

namespace eng {

namespace {
// One object per file while anyone uses it: a scene's pictures go with the scene, and the next
// scene that names a file still in use shares it.
template <class T>
using Kept = std::map<std::string, std::weak_ptr<T>>;
struct AssetCache {
    Kept<Texture> textures;
    Kept<Mesh> meshes;
    Kept<Material> materials;
};
PerRun<std::shared_ptr<AssetCache>> cacheSlot;
PerRun<std::shared_ptr<std::set<std::string>>> readableSlot;

AssetCache& cache() {
    auto& slot = cacheSlot.get();
    if (!slot) slot = std::make_shared<AssetCache>();
    return *slot;
}

template <class T>
std::shared_ptr<T> inUse(const Kept<T>& map, const std::string& path) {
    auto it = map.find(path);
    return it == map.end() ? nullptr : it->second.lock();
}

template <class T, class Load>
std::shared_ptr<T> cached(Kept<T>& map, const std::string& path, Load load) {
    std::string bytes;
    if (!readFile(path, bytes)) {
        log::warning("render: cannot read '" + path + "'");
        return nullptr;
    }
    std::shared_ptr<T> made = load(bytes);
    if (made) map[path] = made;
    return made;
}

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// The full paths of the content pictures that keep their pixels for code to read: "pictures.json"
// in the content folder lists them under "readable", as content paths like scene fields. Read
// once a run; a list that is missing or unusable leaves every content picture unreadable.
const std::set<std::string>& readablePictures(const Engine& engine) {
    auto& slot = readableSlot.get();
    if (slot) return *slot;
    slot = std::make_shared<std::set<std::string>>();
    std::string file = engine.contentPath("pictures.json"), text;
    if (!readFile(file, text)) {
        log::info("render: no picture list at '" + file + "'; content pictures are not readable");
        return *slot;
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    auto list = json.is_object() ? json.find("readable") : json.end();
    if (list == json.end() || !list->is_array()) {
        log::warning("render: '" + file +
                     "' has no \"readable\" list; content pictures are not readable");
        return *slot;
    }
    for (const nlohmann::json& name : *list) {
        if (name.is_string())
            slot->insert(engine.contentPath(name.get<std::string>()));
        else
            log::warning("render: '" + file +
                         "' lists a readable picture that is not a path: " + name.dump());
    }
    return *slot;
}

// A texture for the content picture at `path`, its pixels still to come: unreadable unless
// listed (it then keeps no CPU copy once the GPU has it all).
std::shared_ptr<Texture> contentTexture(const std::string& path) {
    auto t = std::make_shared<Texture>();
    t->name = stem(path);
    if (const Engine* engine = Engine::currentOrNull())
        t->isReadable = readablePictures(*engine).contains(path);
    return t;
}

// A decoded picture of a scene's preparation on its way to the GPU: made a texture, then sent in
// slices as the budget allows; true once all of it went.
bool sendPicture(const std::string& path, std::any& value, size_t& budget) {
    if (auto* picture = std::any_cast<std::shared_ptr<DecodedPicture>>(&value);
        picture && *picture) {
        std::shared_ptr<Texture> t = contentTexture(path);
        t->adoptPixels((*picture)->width, (*picture)->height, std::move((*picture)->pixels));
        value = std::move(t);
    }
    auto* texture = std::any_cast<std::shared_ptr<Texture>>(&value);
    return !texture || (*texture)->applyWithin(budget);
}

// A file that a scene load made ready on the load workers: true with `made` set (null when its
// preparation failed, which is logged); false when there was none, or it came in a form that
// `make` does not take (nullopt), and the caller reads it.
template <class T, class Make>
bool fromPreload(Kept<T>& map, const std::string& path, std::shared_ptr<T>& made, Make make) {
    std::string error;
    std::any prepared = takePreparedAny(path, error);
    if (!prepared.has_value()) {
        if (error.empty()) return false;
        log::warning("render: '" + path + "': " + error);
        return true;
    }
    std::optional<std::shared_ptr<T>> result = make(prepared);
    if (!result) return false;
    made = std::move(*result);
    if (made) map[path] = made;
    return true;
}

template <class T>
std::optional<std::shared_ptr<T>> as(std::any& value) {
    auto* p = std::any_cast<std::shared_ptr<T>>(&value);
    if (!p) return std::nullopt;
    return std::move(*p);
}

// Pictures and meshes are decoded on the load workers when a scene names them.
const bool kindsRegistered = [] {
    registerAssetKind(
        {{".png", ".jpg", ".jpeg"},
         [](const std::string&, std::string bytes, std::string& error) -> std::any {
             auto picture = std::make_shared<DecodedPicture>();
             if (!decodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                *picture, error))
                 return {};
             return picture;
         },
         [](const std::string& path) { return heldIn(cache().textures, path); },
         "",
         sendPicture});
    registerAssetKind({{".mesh"},
                       [](const std::string&, std::string bytes, std::string& error) -> std::any {
                           std::shared_ptr<Mesh> mesh = readMeshFile(bytes, error);
                           if (!mesh) return {};
                           return mesh;
                       },
                       [](const std::string& path) { return heldIn(cache().meshes, path); },
                       "vertices"});
    return true;
}();
}  // namespace

std::shared_ptr<Texture> loadTextureFile(const std::string& path) {
    if (auto kept = inUse(cache().textures, path)) return kept;
    std::shared_ptr<Texture> made;
    // What the preparation has not sent yet goes now.
    if (fromPreload(cache().textures, path, made, [&](std::any& prepared) {
            size_t all = SIZE_MAX;
            sendPicture(path, prepared, all);
            return as<Texture>(prepared);
        }))
        return made;
    return cached(
        cache().textures, path, [&](const std::string& bytes) -> std::shared_ptr<Texture> {
            std::shared_ptr<Texture> t = contentTexture(path);
            if (!t->loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}))
                return nullptr;
            t->apply();
            return t;
        });
}

std::shared_ptr<Mesh> loadMeshFile(const std::string& path) {
    if (auto kept = inUse(cache().meshes, path)) return kept;
    std::shared_ptr<Mesh> made;
    if (fromPreload(cache().meshes, path, made, as<Mesh>)) return made;
    return cached(cache().meshes, path,
                  [&](const std::string& text) { return parseMeshFile(text, path); });
}

namespace {
std::shared_ptr<Material> materialFromJson(const nlohmann::json& json, const std::string& path) {
    if (json.is_discarded() || !json.is_object()) {
        log::warning("render: '" + path + "' is not a material file");
        return nullptr;
    }
    std::string shaderName = "Standard", why;
    if (!jsonfield::read(json, "shader", shaderName, why)) {
        log::warning("render: '" + path + "': " + why + "; using Standard");
        shaderName = "Standard";
    }
    std::shared_ptr<Shader> shader = Shader::find(shaderName);
    if (!shader) {
        log::warning("render: '" + path + "' names an unknown shader; using Standard");
        shader = Shader::find("Standard");
    }
    auto m = std::make_shared<Material>(shader);
    m->name = stem(path);
    if (auto c = json.find("color"); c != json.end() && c->is_array() && c->size() >= 3) {
        // A colour part that is missing or not a usable number keeps its default.
        auto at = [&](size_t i, float d) {
            if (i < c->size()) (void)jsonfield::toFloat((*c)[i], d);
            return d;
        };
        m->setColor({at(0, 1), at(1, 1), at(2, 1), at(3, 1)});
    }
    if (auto t = json.find("textures"); t != json.end() && t->is_object()) {
        auto folder = std::filesystem::path(path).parent_path();
        for (auto& [property, file] : t->items()) {
            if (!file.is_string()) continue;
            // Texture paths are relative to the content folder, as in scene files.
            Engine* engine = Engine::currentOrNull();
            std::string name = file.get<std::string>();
            std::string full = engine ? engine->contentPath(name) : (folder / name).string();
            if (auto tex = loadTextureFile(full)) m->setTexture(property, tex);
        }
    }
    return m;
}
}  // namespace

std::shared_ptr<Material> loadMaterialFile(const std::string& path) {
    if (auto kept = inUse(cache().materials, path)) return kept;
    std::shared_ptr<Material> made;
    // A scene load hands a material file over parsed, or as its text when it names no pictures.
    if (fromPreload(cache().materials, path, made,
                    [&](std::any& prepared) -> std::optional<std::shared_ptr<Material>> {
                        if (auto json = as<const nlohmann::json>(prepared); json && *json)
                            return materialFromJson(**json, path);
                        if (auto text = as<const std::string>(prepared); text && *text)
                            return materialFromJson(nlohmann::json::parse(**text, nullptr, false),
                                                    path);
                        return std::nullopt;
                    }))
        return made;
    return cached(cache().materials, path, [&](const std::string& text) {
        return materialFromJson(nlohmann::json::parse(text, nullptr, false), path);
    });
}

bool FieldCodec<std::shared_ptr<Texture>>::read(std::shared_ptr<Texture>& v, const FieldReader& r,
                                                std::string& error) {
    return codec::readAsset(v, r, error, "texture", loadTextureFile);
}
std::string FieldCodec<std::shared_ptr<Texture>>::print(const std::shared_ptr<Texture>& v) {
    return v ? codec::quoted(v->name) : "null";
}

bool FieldCodec<std::shared_ptr<Mesh>>::read(std::shared_ptr<Mesh>& v, const FieldReader& r,
                                             std::string& error) {
    return codec::readAsset(v, r, error, "mesh", loadMeshFile);
}
std::string FieldCodec<std::shared_ptr<Mesh>>::print(const std::shared_ptr<Mesh>& v) {
    return v ? codec::quoted(v->name) : "null";
}

bool FieldCodec<std::shared_ptr<Material>>::read(std::shared_ptr<Material>& v, const FieldReader& r,
                                                 std::string& error) {
    return codec::readAsset(v, r, error, "material", loadMaterialFile);
}
std::string FieldCodec<std::shared_ptr<Material>>::print(const std::shared_ptr<Material>& v) {
    return v ? codec::quoted(v->name) : "null";
}

}  // namespace eng
