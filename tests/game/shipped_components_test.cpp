// Every component entry of every shipped scene, its templates included, becomes a live component
// of its own type on its object, holding the fields the entry gives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/json_field_reader.h"
#include "engine/core/scene_file.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

using json = nlohmann::json;

// A member of a content object, null (an empty list to walk) when it has none.
const json& member(const json& j, const char* key) {
    static const json none;
    auto it = j.find(key);
    return it != j.end() ? *it : none;
}

// One component an object should have: its type and its fields, each with the file it is from.
struct Expected {
    const eng::TypeInfo* type;
    std::string where;
    std::vector<std::tuple<std::string, const json*, const eng::ContentFileScope*>> fields;
};

class ShippedComponents : public SceneFiles {
protected:
    const json& file(const std::string& relative) {
        auto [it, added] = files_.try_emplace(relative);
        if (added) {
            std::ifstream in(engine().contentPath(relative));
            it->second = json::parse(in, nullptr, false);
        }
        return it->second;
    }

    void addEntries(std::vector<Expected>& into, const json& object, const std::string& where,
                    const eng::ContentFileScope& roots, bool overrides) {
        std::map<const eng::TypeInfo*, size_t> seen;
        const json& list = member(object, "components");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const std::string cwhere = where + ".components[" + std::to_string(i) + "]";
            const eng::TypeInfo* type = eng::TypeRegistry::find(entry.value("type", ""));
            ASSERT_NE(type, nullptr) << cwhere;
            Expected* target = nullptr;
            if (overrides) {
                size_t rank = seen[type]++;
                for (Expected& e : into)
                    if (e.type == type && rank-- == 0) {
                        target = &e;
                        break;
                    }
            }
            if (!target) target = &into.emplace_back(Expected{type, cwhere, {}});
            for (const auto& [key, value] : member(entry, "fields").items())
                target->fields.emplace_back(key, &value, &roots);
        }
    }

    // Checks the live object against its entry; `roots` are those of the entry's file.
    void check(eng::GameObject& live, const json& object, const std::string& where,
               const eng::ContentFileScope& roots) {
        std::vector<Expected> expected;
        const json* shape = &object;
        // The template's references start at its own object, by the name the template gives it.
        eng::ContentFileScope templateRoots{engine(), "", {}};
        if (object.contains("template")) {
            const std::string path = object["template"].get<std::string>();
            const json& t = file(path);
            ASSERT_TRUE(t.is_object() && t.contains("object")) << where << ": " << path;
            shape = &t["object"];
            templateRoots.file = path;
            templateRoots.roots.emplace_back(shape->value("name", "GameObject"), &live);
            addEntries(expected, *shape, path + ": object", templateRoots, false);
            addEntries(expected, object, where, roots, true);
            EXPECT_FALSE(object.contains("children")) << where << ": children of an instance";
        } else {
            addEntries(expected, object, where, roots, false);
        }
        const eng::ContentFileScope& childRoots =
            object.contains("template") ? templateRoots : roots;

        std::vector<eng::Component*> components;
        for (const auto& c : live.components()) components.push_back(c.get());
        ASSERT_EQ(components.size(), expected.size()) << where << " (" << live.name() << ")";
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            eng::Component& c = *components[i];
            ASSERT_EQ(&c.type(), e.type) << e.where;
            // The entries in loading order (an instance's after its template's), then each
            // field as the live component holds it.
            std::unique_ptr<eng::Component> fresh = e.type->create();
            std::set<std::string> keys;
            for (const auto& [key, value, from] : e.fields) {
                const eng::FieldInfo* f = e.type->field(key);
                ASSERT_NE(f, nullptr) << e.where << "." << key;
                std::string error;
                ASSERT_TRUE(f->read(*fresh, eng::JsonFieldReader(*value, key, *from), error))
                    << e.where << "." << key << ": " << error;
                keys.insert(key);
            }
            for (const std::string& key : keys) {
                const eng::FieldInfo* f = e.type->field(key);
                EXPECT_EQ(f->print(c), f->print(*fresh)) << e.where << "." << key;
            }
        }

        const json& children = member(*shape, "children");
        ASSERT_EQ(live.transform().childCount(), static_cast<int>(children.size())) << where;
        for (size_t i = 0; i < children.size(); ++i)
            check(live.transform().child(static_cast<int>(i))->gameObject(), children[i],
                  where + ".children[" + std::to_string(i) + "]", childRoots);
    }

    std::map<std::string, json> files_;
};

TEST_F(ShippedComponents, EveryEntryOfEveryShippedSceneIsALiveComponentWithItsFields) {
    for (const std::string& scene : engine().scenes().buildList()) {
        SCOPED_TRACE(scene);
        const std::string relative = "scenes/" + scene + ".json";
        const json& j = file(relative);
        ASSERT_TRUE(j.is_object() && j.contains("objects"));
        std::vector<eng::GameObject*> created;
        ASSERT_TRUE(eng::loadSceneFile(engine(), engine().contentPath(relative),
                                       engine().scenes().activeScene(), created));
        std::vector<eng::GameObject*> roots;
        for (eng::GameObject* o : created)
            if (!o->transform().parent()) roots.push_back(o);
        const json& objects = j["objects"];
        ASSERT_EQ(roots.size(), objects.size());
        // References of the scene file reach every root, built before the fields are read.
        eng::ContentFileScope sceneRoots{engine(), relative, {}};
        for (size_t i = 0; i < objects.size(); ++i)
            sceneRoots.roots.emplace_back(roots[i]->name(), roots[i]);
        for (size_t i = 0; i < objects.size(); ++i)
            check(*roots[i], objects[i], relative + ": objects[" + std::to_string(i) + "]",
                  sceneRoots);
        engine().destroySceneObjects(engine().scenes().activeScene());
        frames(1);
    }
}

}  // namespace
}  // namespace qv::test
