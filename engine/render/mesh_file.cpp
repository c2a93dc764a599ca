/*
 * Turns mesh file bytes into a Mesh and writes a Mesh back as JSON. readMeshFile picks the compact
 * or the JSON reader by the leading bytes, and parseMeshFile wraps it to log the reason for a
 * failure. Both readers fill a fresh Mesh in the same order: vertex lists, then sub-meshes checked
 * against the vertex count, then normals if none were given, then bounds. The first problem ends
 * the read with null and a reason, so a half-filled mesh never reaches the caller.
 */
#include "engine/render/mesh_file.h"

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/render/mesh_binary.h"

namespace eng {

namespace {
// A missing key counts as success and leaves the list empty, which is how optional streams work;
// the caller checks separately that vertices exist. On false, the list may already hold the
// entries before the bad one.
template <int N>
bool readVectors(const nlohmann::json& j, const char* key,
                 std::vector<glm::vec<N, float, glm::defaultp>>& out) {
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

// Writes the first n components of each vector, so n must not exceed the size of V.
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

// Reads the compact form; every count is checked against the bytes left before anything is
// allocated, so a short or hostile file cannot claim more than it holds.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - at_; }
    // Leaves both v and the read position untouched when fewer than 4 bytes remain.
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
        // Builds the value from the low byte up, whatever the host's byte order: bytes 01 02 00 00
        // give 1 + 2 * 256 = 513.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        at_ += 4;
        return true;
    }
    bool text(size_t n, std::string& out) {
        if (left() < n) return false;
        out.assign(bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <int N>
    bool vectors(size_t count, std::vector<glm::vec<N, float, glm::defaultp>>& out) {
        // Dividing the bytes left avoids the overflow that multiplying count could cause. With 30
        // bytes left and N = 3, 30 / 12 = 2, so a count of 3 is refused before the resize.
        if (left() / (4 * N) < count) return false;
        out.resize(count);
        for (auto& v : out)
            for (int i = 0; i < N; ++i) {
                uint32_t bits = 0;
                // The result can be ignored because the check above already secured the bytes for
                // every component.
                u32(bits);
                std::memcpy(&v[i], &bits, 4);
                if (!std::isfinite(v[i])) return false;
            }
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The bytes must start with the magic, as readMeshFile ensures; substr would throw on input
// shorter than it.
std::shared_ptr<Mesh> readBinaryMesh(std::string_view bytes, std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        error = why;
        return nullptr;
    };
    BinaryReader r(bytes.substr(meshbin::kMagic.size()));
    uint32_t nameBytes = 0, vertexCount = 0, streams = 0, subMeshCount = 0;
    if (!r.u32(nameBytes) || !r.u32(vertexCount) || !r.u32(streams) || !r.u32(subMeshCount))
        return fail("the compact file is cut short in its header");
    auto mesh = std::make_shared<Mesh>();
    if (!r.text(nameBytes, mesh->name)) return fail("the compact file is cut short in its name");
    if (vertexCount == 0) return fail("no vertices");
    std::vector<glm::vec4> colors;
    // The && chain reads streams in file order, since each starts where the previous one ended. A
    // clear bit skips its stream without consuming bytes, and every stream present holds exactly
    // vertexCount entries.
    const bool ok = r.vectors<3>(vertexCount, mesh->vertices) &&
                    (!(streams & meshbin::Normals) || r.vectors<3>(vertexCount, mesh->normals)) &&
                    (!(streams & meshbin::Tangents) || r.vectors<4>(vertexCount, mesh->tangents)) &&
                    (!(streams & meshbin::Uv) || r.vectors<2>(vertexCount, mesh->uv)) &&
                    (!(streams & meshbin::Uv2) || r.vectors<2>(vertexCount, mesh->uv2)) &&
                    (!(streams & meshbin::Colors) || r.vectors<4>(vertexCount, colors));
    if (!ok) return fail("a vertex list is cut short or holds a number that is not finite");
    for (const glm::vec4& c : colors) mesh->colors.push_back({c.r, c.g, c.b, c.a});
    // Each sub-mesh takes at least the 4 bytes of its own count, so 8 bytes left allow at most 2.
    // This bounds the allocation in setSubMeshCount.
    if (r.left() / 4 < subMeshCount) return fail("the compact file is cut short in its sub-meshes");
    mesh->setSubMeshCount(static_cast<int>(subMeshCount));
    for (uint32_t s = 0; s < subMeshCount; ++s) {
        uint32_t count = 0;
        if (!r.u32(count) || r.left() / 4 < count)
            return fail("sub-mesh " + std::to_string(s) + " is cut short");
        if (count % 3) return fail("sub-mesh " + std::to_string(s) + " is not whole triangles");
        std::vector<uint32_t> indices(count);
        for (uint32_t& i : indices) {
            r.u32(i);
            // With 4 vertices the valid indices are 0 to 3, so an index equal to the count is
            // refused too.
            if (i >= vertexCount)
                return fail("index out of range in sub-mesh " + std::to_string(s));
        }
        mesh->setTriangles(std::move(indices), static_cast<int>(s));
    }
    if (r.left()) return fail("the compact file has bytes after its last sub-mesh");
    // Comes after the sub-meshes are filled, so that the triangles are there to compute normals
    // from.
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> readJsonMesh(std::string_view text, std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        error = why;
        return nullptr;
    };
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // turns into an ordinary failure.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto mesh = std::make_shared<Mesh>();
    std::string why;
    if (!jsonfield::read(j, "name", mesh->name, why)) return fail(why);
    std::vector<glm::vec4> colors;
    if (!readVectors<3>(j, "vertices", mesh->vertices) ||
        !readVectors<3>(j, "normals", mesh->normals) ||
        !readVectors<4>(j, "tangents", mesh->tangents) || !readVectors<2>(j, "uv", mesh->uv) ||
        !readVectors<2>(j, "uv2", mesh->uv2) || !readVectors<4>(j, "colors", colors))
        return fail("a vertex list is malformed (each entry a list of finite numbers)");
    // Catches both a missing "vertices" key and an empty list, since readVectors accepts either.
    if (mesh->vertices.empty()) return fail("no vertices");
    for (const glm::vec4& c : colors) mesh->colors.push_back({c.r, c.g, c.b, c.a});
    auto subs = j.find("subMeshes");
    if (subs != j.end()) {
        if (!subs->is_array()) return fail("subMeshes is not a list");
        mesh->setSubMeshCount(static_cast<int>(subs->size()));
        for (size_t s = 0; s < subs->size(); ++s) {
            std::vector<uint32_t> indices;
            for (const auto& i : (*subs)[s]) {
                // Negative and fractional numbers are not unsigned, so they fail here. Comparing
                // as 64-bit matters: 4294967296 narrowed to 32 bits first would become 0 and pass.
                if (!i.is_number_unsigned() || i.get<uint64_t>() >= mesh->vertices.size())
                    return fail("index out of range in sub-mesh " + std::to_string(s));
                indices.push_back(i.get<uint32_t>());
            }
            if (indices.size() % 3)
                return fail("sub-mesh " + std::to_string(s) + " is not whole triangles");
            mesh->setTriangles(std::move(indices), static_cast<int>(s));
        }
    }
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}
}  // namespace

std::shared_ptr<Mesh> readMeshFile(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, meshbin::kMagic.size()) == meshbin::kMagic)
        return readBinaryMesh(bytes, error);
    return readJsonMesh(bytes, error);
}

// The name serves only the warning; it has no effect on the mesh.
std::shared_ptr<Mesh> parseMeshFile(std::string_view bytes, const std::string& nameForLog) {
    std::string error;
    std::shared_ptr<Mesh> mesh = readMeshFile(bytes, error);
    if (!mesh) log::warning("mesh file '" + nameForLog + "': " + error);
    return mesh;
}

// The output is JSON even for a mesh that was read from the compact form. Empty streams are left
// out, and since the reader computes missing normals, a mesh written without them gains them when
// read back.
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
        // Each colour becomes a list of four numbers, the shape readVectors<4> expects.
        for (const Color& c : mesh.colors) out.push_back({c.r, c.g, c.b, c.a});
        j["colors"] = out;
    }
    auto subs = nlohmann::json::array();
    // Empty sub-meshes are written as empty lists, so the later ones keep their numbers.
    for (int s = 0; s < mesh.subMeshCount(); ++s) subs.push_back(mesh.triangles(s));
    j["subMeshes"] = subs;
    return j.dump();
}

}  // namespace eng
