#include "engine/render/mesh_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"

namespace eng {

namespace {
template <int N>
bool readVectors(const nlohmann::json& j, const char* key, std::vector<glm::vec<N, float, glm::defaultp>>& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& item : *it) {
        if (!item.is_array() || item.size() != N) return false;
        glm::vec<N, float, glm::defaultp> v;
        for (int i = 0; i < N; ++i) {
            if (!jsonfield::toFloat(item[i], v[i])) return false;
        }
        out.push_back(v);
    }
    return true;
}

template <class V>
nlohmann::json toJson(const std::vector<V>& list, int n) {
    auto out = nlohmann::json::array();
    for (const V& v : list) {
        auto item = nlohmann::json::array();
        for (int i = 0; i < n; ++i) item.push_back(v[i]);
        out.push_back(item);
    }
    return out;
}
}  // namespace

std::shared_ptr<Mesh> parseMeshFile(std::string_view text, const std::string& nameForLog) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        log::warning("mesh file '" + nameForLog + "': " + why);
        return nullptr;
    };
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto mesh = std::make_shared<Mesh>();
    std::string why;
    if (!jsonfield::read(j, "name", mesh->name, why)) return fail(why);
    std::vector<glm::vec4> colors;
    if (!readVectors<3>(j, "vertices", mesh->vertices) || !readVectors<3>(j, "normals", mesh->normals) ||
        !readVectors<4>(j, "tangents", mesh->tangents) || !readVectors<2>(j, "uv", mesh->uv) ||
        !readVectors<2>(j, "uv2", mesh->uv2) || !readVectors<4>(j, "colors", colors))
        return fail("a vertex list is malformed (each entry a list of finite numbers)");
    if (mesh->vertices.empty()) return fail("no vertices");
    for (const glm::vec4& c : colors) mesh->colors.push_back({c.r, c.g, c.b, c.a});
    auto subs = j.find("subMeshes");
    if (subs != j.end()) {
        if (!subs->is_array()) return fail("subMeshes is not a list");
        mesh->setSubMeshCount(static_cast<int>(subs->size()));
        for (size_t s = 0; s < subs->size(); ++s) {
            std::vector<uint32_t> indices;
            for (const auto& i : (*subs)[s]) {
                if (!i.is_number_unsigned() || i.get<uint64_t>() >= mesh->vertices.size())
                    return fail("index out of range in sub-mesh " + std::to_string(s));
                indices.push_back(i.get<uint32_t>());
            }
            if (indices.size() % 3) return fail("sub-mesh " + std::to_string(s) + " is not whole triangles");
            mesh->setTriangles(std::move(indices), static_cast<int>(s));
        }
    }
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

std::string writeMeshFile(const Mesh& mesh) {
    nlohmann::json j;
    j["name"] = mesh.name;
    j["vertices"] = toJson(mesh.vertices, 3);
    if (!mesh.normals.empty()) j["normals"] = toJson(mesh.normals, 3);
    if (!mesh.tangents.empty()) j["tangents"] = toJson(mesh.tangents, 4);
    if (!mesh.uv.empty()) j["uv"] = toJson(mesh.uv, 2);
    if (!mesh.uv2.empty()) j["uv2"] = toJson(mesh.uv2, 2);
    if (!mesh.colors.empty()) {
        auto out = nlohmann::json::array();
        for (const Color& c : mesh.colors) out.push_back({c.r, c.g, c.b, c.a});
        j["colors"] = out;
    }
    auto subs = nlohmann::json::array();
    for (int s = 0; s < mesh.subMeshCount(); ++s) subs.push_back(mesh.triangles(s));
    j["subMeshes"] = subs;
    return j.dump();
}

}  // namespace eng
