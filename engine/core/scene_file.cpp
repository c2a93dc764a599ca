/*
 * Turns scene and template JSON into held engine objects in two passes. The first walks the object
 * tree depth-first, creating objects and components and applying names, transforms and the like;
 * the second, fillFields, writes component fields once the file's objects exist. A template entry
 * runs both passes on its own file before the entry's overrides are read, so nested files finish
 * from the inside out. Each file has its own LoadContext, while the template chain and the nesting
 * depth are shared across nested files. A bad entry is logged and skipped, and the rest is still
 * built.
 */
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
#include "engine/core/json_field_reader.h"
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

// Counts down on every way out of buildObject, including the early returns, so that a skipped
// object does not use up depth for its siblings.
struct DepthGuard {
    DepthGuard() { ++objectDepth; }
    ~DepthGuard() { --objectDepth; }
};

struct LoadContext : ContentFileScope {
    // Field values are read once every object of the file exists, so references resolve.
    struct PendingFields {
        Component* component;
        // Points into the parsed document, which has to outlive the fillFields call for this file.
        const json* fields;
        std::string where;
    };
    std::vector<PendingFields> pending;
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

// Only keys that are present change the object. For a template instance this runs a second time on
// the built root: with layer 3 in the template and only a position in the entry, layer 3 stays. A
// tag, layer or active value of the wrong type is ignored without a message.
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
        JsonFieldReader r(*it, where + ".rotation", ctx);
        std::string error;
        if (!FieldCodec<glm::quat>::read(t.localRotation, r, error))
            complain(ctx, where + ".rotation", error);
    }
}

// The n-th component of exactly `type` among `from`, or null.
Component* nthOfType(const std::vector<Component*>& from, const TypeInfo& type, int n) {
    // The count n goes down only when the type matches, as && stops before it otherwise. For type
    // A and n = 1 in [A, B, A], the first A lowers n to 0, B is passed over and the last A is
    // returned.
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
        // The counter goes up with each entry of the type. If the template has one A and the entry
        // lists two, the first gets number 0 and overrides it; the second gets 1, finds nothing
        // and adds a new A.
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
    // Compares resolved paths against the files still being built, so only nesting counts: a
    // template used twice side by side is accepted, while A inside B inside A stops here before it
    // can recurse without end.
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
    // loadTemplateFile has no scene argument and uses the active scene when there is no parent.
    // During a background load that is the old scene, so the root is moved to the one being built.
    ctx.engine.addToScene(*o, scene);
    readObjectHeader(ctx, j, where, *o);
    std::vector<Component*> templateComponents;
    for (const auto& c : o->components()) templateComponents.push_back(c.get());
    // The template's fields are already written at this point, and those queued here wait for the
    // outer file's fillFields, which makes the entry's values win.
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
    // The guard has already counted this object, so level 64 is built and level 65 is skipped. A
    // template takes two levels, one for the entry and one for the root in its file.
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
            JsonFieldReader r(value, where, ctx);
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

// False comes back only before any object is created. Entries that fail later are logged and left
// out of the roots, and the result is still true.
bool buildSceneJson(Engine& engine, const std::string& path, const json& j, Scene& scene,
                    std::vector<GameObject*>& created) {
    LoadContext ctx{{engine, path, {}}, {}};
    auto it = j.find("objects");
    if (!j.is_object() || it == j.end() || !it->is_array()) {
        log::error(path + ": a scene file needs an \"objects\" list");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i)
        if (GameObject* o = buildObject(ctx, (*it)[i], "objects[" + std::to_string(i) + "]", &scene,
                                        nullptr, created))
            ctx.roots.emplace_back(o->name(), o);
    // Has to come after the loop: a field of the first object may refer to the last one, which is
    // in the roots only now.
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
    LoadContext ctx{{engine, path, {}}, {}};
    // Must hold the same resolved path that buildFromTemplate compares, and go in before
    // buildObject, which may meet nested templates. The guard takes it off on the null return as
    // well.
    templateChain.push_back(path);
    struct ChainGuard {
        ~ChainGuard() { templateChain.pop_back(); }
    } chainGuard;
    Scene* scene = parent ? parent->gameObject().scene() : &engine.scenes().activeScene();
    GameObject* root = buildObject(ctx, *it, "object", scene, parent, created);
    if (!root) return nullptr;
    // The template's fields are read against a roots list of their own with this single entry,
    // under the name from the template file; the entry that uses the template may rename the
    // object later.
    ctx.roots.emplace_back(root->name(), root);
    fillFields(ctx);
    return root;
}

}  // namespace eng
