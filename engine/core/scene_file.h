#pragma once
// Scene files and object templates: JSON that names objects and their component types and
// fills their fields. Errors name the file and the place in it; loading goes on past them.
//
// {
//   "objects": [
//     { "name": "Egg", "tag": "Egg", "layer": 8, "active": true,
//       "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "Spinner", "enabled": true, "fields": { "speed": 45 } } ],
//       "children": [ ... ] },
//     { "template": "templates/toy.json", "name": "Toy", "position": [0, 0, 2] }
//   ]
// }
//
// A template file holds one object: { "object": { ... } }. Paths in references are
// "Root/Child/..." from a root object of the same file. A template that includes itself, directly
// or through others, and objects nested deeper than 64 (children and templates together) are
// errors that skip that part.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Engine;
class GameObject;
class Scene;
class Transform;

// Builds every object of a scene file into `scene`, held (no calls yet). Returns false when
// the file cannot be read or parsed; smaller errors are logged and skipped.
bool loadSceneFile(Engine& engine, const std::string& path, Scene& scene,
                   std::vector<GameObject*>& created);
// The same from the file's parsed JSON; `path` names the file in error messages.
bool buildSceneJson(Engine& engine, const std::string& path, const nlohmann::json& file,
                    Scene& scene, std::vector<GameObject*>& created);
// Builds a template's object under `parent` (or as a root), held. Null on failure. A template
// file is read and parsed once for the run.
GameObject* loadTemplateFile(Engine& engine, const std::string& path, Transform* parent,
                             std::vector<GameObject*>& created);

}  // namespace eng
