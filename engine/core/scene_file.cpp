#include "engine/core/scene_file.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/content_preload.h"
#include "engine/core/engine.h"
#include "engine/core/field_codecs.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace eng {

using json = nlohmann::json;

namespace {

// Objects nest through "children" and templates; past this depth the rest is skipped, so that a
// hostile file cannot run the reader off its stack.
constexpr int kMaxObjectDepth = 64;

// The template files being built, outermost first, and how deep objects nest right now (across
// files). Content is loaded on the main thread only.
std::vector<std::string> templateChain;
int objectDepth = 0;

struct DepthGuard {
    DepthGuard() { ++objectDepth; }
    ~DepthGuard() { --objectDepth; }
};

struct LoadContext {
    Engine& engine;
    std::string file;
    std::vector<GameObject*> roots;
    // Field values are read once every object of the file exists, so references resolve.
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string where;
    };
    std::vector<PendingFields> pending;
};

class JsonReader : public FieldReader {
public:
    JsonReader(const json& j, std::string where, const LoadContext& ctx)
        : j_(j), where_(std::move(where)), ctx_(ctx) {}
    bool isNull() const override { return j_.is_null(); }
    bool getBool(bool& out) const override {
        if (!j_.is_boolean()) return false;
        out = j_.get<bool>();
        return true;
    }
    bool getNumber(double& out) const override {
        if (!j_.is_number()) return false;
        out = j_.get<double>();
        return true;
    }
    bool getString(std::string& out) const override {
        if (!j_.is_string()) return false;
        out = j_.get<std::string>();
        return true;
    }
    bool isArray() const override { return j_.is_array(); }
    size_t size() const override { return j_.is_array() ? j_.size() : 0; }
    std::unique_ptr<FieldReader> at(size_t i) const override {
        static const json null;
        const json& e = j_.is_array() && i < j_.size() ? j_[i] : null;
        return std::make_unique<JsonReader>(e, where_ + "[" + std::to_string(i) + "]", ctx_);
    }
    std::unique_ptr<FieldReader> member(std::string_view key) const override {
        static const json null;
        const json* e = &null;
        if (j_.is_object()) {
            auto it = j_.find(std::string(key));
            if (it != j_.end()) e = &*it;
        }
        return std::make_unique<JsonReader>(*e, where_ + "." + std::string(key), ctx_);
    }
    GameObject* findObject(std::string_view path) const override {
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* root : ctx_.roots)
            if (root->name() == first) {
                if (slash == std::string_view::npos) return root;
                if (Transform* t = root->transform().find(path.substr(slash + 1)))
                    return &t->gameObject();
            }
        return slash == std::string_view::npos ? ctx_.engine.find(path) : nullptr;
    }
    std::string assetPath(std::string_view relative) const override {
        return ctx_.engine.contentPath(relative);
    }
    std::string where() const override { return ctx_.file + ": " + where_; }

private:
    const json& j_;
    std::string where_;
    const LoadContext& ctx_;
};

void complain(const LoadContext& ctx, const std::string& where, const std::string& what) {
    log::error(ctx.file + ": " + where + ": " + what);
}

bool readVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!jsonfield::toFloat(j[i], out[i])) return false;
    }
    return true;
}

json readJsonFile(const std::string& path, bool& ok) {
    ok = false;
    std::string text, why;
    if (!readFile(path, text, kContentFileLimit, &why)) {
        log::error(path + ": cannot read the file: " + why);
        return {};
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        log::error(path + ": not valid JSON");
        return {};
    }
    ok = true;
    return j;
}

GameObject* buildObject(LoadContext& ctx, const json& j, const std::string& where, Scene* scene,
                        Transform* parent, std::vector<GameObject*>& created);

void readObjectHeader(LoadContext& ctx, const json& j, const std::string& where, GameObject& o) {
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string())
            o.setName(it->get<std::string>());
        else
            complain(ctx, where + ".name", "expected a string");
    }
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) o.tag = it->get<std::string>();
    if (auto it = j.find("layer"); it != j.end() && it->is_number_integer())
        o.layer = it->get<int>();
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) o.setActive(it->get<bool>());
    Transform& t = o.transform();
    struct {
        const char* key;
        glm::vec3* target;
    } vecs[] = {{"position", &t.localPosition}, {"scale", &t.localScale}};
    for (auto& v : vecs)
        if (auto it = j.find(v.key); it != j.end() && !readVec3(*it, *v.target))
            complain(ctx, where + "." + v.key, "expected [x, y, z]");
    if (auto it = j.find("rotation"); it != j.end()) {
        JsonReader r(*it, where + ".rotation", ctx);
        std::string error;
        if (!FieldCodec<glm::quat>::read(t.localRotation, r, error))
            complain(ctx, where + ".rotation", error);
    }
}

// The n-th component of exactly `type` among `from`, or null.
Component* nthOfType(const std::vector<Component*>& from, const TypeInfo& type, int n) {
    for (Component* c : from)
        if (&c->type() == &type && n-- == 0) return c;
    return nullptr;
}

// Adds the entries of "components" to the object. `templateComponents` are those a template
// instance already has: there the n-th entry of a type overrides the fields of the n-th component
// of that type; every other entry adds a component of its own.
void readComponents(LoadContext& ctx, const json& j, const std::string& where, GameObject& o,
                    const std::vector<Component*>& templateComponents = {}) {
    auto it = j.find("components");
    if (it == j.end()) return;
    if (!it->is_array()) {
        complain(ctx, where + ".components", "expected a list");
        return;
    }
    std::map<const TypeInfo*, int> entriesOfType;
    for (size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        std::string cwhere = where + ".components[" + std::to_string(i) + "]";
        auto tj = cj.find("type");
        if (!cj.is_object() || tj == cj.end() || !tj->is_string()) {
            complain(ctx, cwhere, "a component needs a \"type\"");
            continue;
        }
        std::string typeName = tj->get<std::string>();
        const TypeInfo* type = TypeRegistry::find(typeName);
        if (!type) {
            complain(ctx, cwhere, "unknown component type '" + typeName + "'");
            continue;
        }
        Component* c = nthOfType(templateComponents, *type, entriesOfType[type]++);
        if (!c) c = o.addComponent(*type);
        if (!c) {
            complain(ctx, cwhere, "component type '" + typeName + "' cannot be created");
            continue;
        }
        if (auto ej = cj.find("enabled"); ej != cj.end() && ej->is_boolean())
            c->setEnabled(ej->get<bool>());
        if (auto fj = cj.find("fields"); fj != cj.end()) {
            if (fj->is_object())
                ctx.pending.push_back({c, &*fj, cwhere + ".fields"});
            else
                complain(ctx, cwhere + ".fields", "expected an object");
        }
    }
}

GameObject* buildFromTemplate(LoadContext& ctx, const json& j, const std::string& where,
                              Scene* scene, Transform* parent, std::vector<GameObject*>& created) {
    std::string path = j["template"].is_string() ? j["template"].get<std::string>() : "";
    const std::string full = ctx.engine.contentPath(path);
    if (std::find(templateChain.begin(), templateChain.end(), full) != templateChain.end()) {
        std::string chain;
        for (const std::string& t : templateChain) chain += t + " -> ";
        complain(ctx, where + ".template",
                 "template '" + path + "' includes itself (" + chain + full + ")");
        return nullptr;
    }
    GameObject* o = loadTemplateFile(ctx.engine, full, parent, created);
    if (!o) {
        complain(ctx, where + ".template", "cannot build template '" + path + "'");
        return nullptr;
    }
    ctx.engine.addToScene(*o, scene);
    readObjectHeader(ctx, j, where, *o);
    std::vector<Component*> templateComponents;
    for (const auto& c : o->components()) templateComponents.push_back(c.get());
    readComponents(ctx, j, where, *o, templateComponents);
    return o;
}

GameObject* buildObject(LoadContext& ctx, const json& j, const std::string& where, Scene* scene,
                        Transform* parent, std::vector<GameObject*>& created) {
    if (!j.is_object()) {
        complain(ctx, where, "expected an object");
        return nullptr;
    }
    const DepthGuard depth;
    if (objectDepth > kMaxObjectDepth) {
        complain(ctx, where,
                 "objects nested deeper than " + std::to_string(kMaxObjectDepth) + "; skipped");
        return nullptr;
    }
    if (j.contains("template")) return buildFromTemplate(ctx, j, where, scene, parent, created);
    GameObject* o = ctx.engine.createHeld("GameObject", scene, parent);
    created.push_back(o);
    readObjectHeader(ctx, j, where, *o);
    readComponents(ctx, j, where, *o);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            complain(ctx, where + ".children", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                buildObject(ctx, (*it)[i], where + ".children[" + std::to_string(i) + "]", scene,
                            &o->transform(), created);
        }
    }
    return o;
}

void fillFields(LoadContext& ctx) {
    for (auto& p : ctx.pending) {
        const TypeInfo& type = p.component->type();
        for (auto& [key, value] : p.fields->items()) {
            std::string where = p.where + "." + key;
            const FieldInfo* f = type.field(key);
            if (!f) {
                complain(ctx, where, "unknown field '" + key + "' of " + type.name);
                continue;
            }
            JsonReader r(value, where, ctx);
            std::string error;
            if (!f->read(*p.component, r, error)) complain(ctx, where, error);
        }
    }
    ctx.pending.clear();
}

}  // namespace

bool loadSceneFile(Engine& engine, const std::string& path, Scene& scene,
                   std::vector<GameObject*>& created) {
    bool ok;
    json j = readJsonFile(path, ok);
    if (!ok) return false;
    return buildSceneJson(engine, path, j, scene, created);
}

bool buildSceneJson(Engine& engine, const std::string& path, const json& j, Scene& scene,
                    std::vector<GameObject*>& created) {
    LoadContext ctx{engine, path, {}, {}};
    auto it = j.find("objects");
    if (!j.is_object() || it == j.end() || !it->is_array()) {
        log::error(path + ": a scene file needs an \"objects\" list");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i)
        if (GameObject* o = buildObject(ctx, (*it)[i], "objects[" + std::to_string(i) + "]", &scene,
                                        nullptr, created))
            ctx.roots.push_back(o);
    fillFields(ctx);
    return true;
}

GameObject* loadTemplateFile(Engine& engine, const std::string& path, Transform* parent,
                             std::vector<GameObject*>& created) {
    std::string error;
    const ParsedJson parsed = engine.scenes().preload().templateJson(path, error);
    if (!parsed) {
        log::error(error);
        return nullptr;
    }
    const json& j = *parsed;
    auto it = j.find("object");
    if (!j.is_object() || it == j.end()) {
        log::error(path + ": a template file needs an \"object\"");
        return nullptr;
    }
    LoadContext ctx{engine, path, {}, {}};
    templateChain.push_back(path);
    struct ChainGuard {
        ~ChainGuard() { templateChain.pop_back(); }
    } chainGuard;
    Scene* scene = parent ? parent->gameObject().scene() : &engine.scenes().activeScene();
    GameObject* root = buildObject(ctx, *it, "object", scene, parent, created);
    if (!root) return nullptr;
    ctx.roots.push_back(root);
    fillFields(ctx);
    return root;
}

}  // namespace eng
