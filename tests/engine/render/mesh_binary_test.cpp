// The compact mesh file: what the content generator writes reads back as the same mesh, and a
// short, damaged or hostile file is refused with its reason, never read past its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/render/mesh_binary.h"
#include "engine/render/mesh_file.h"

namespace eng::test {
namespace {

// The last corner is lifted to z = 0.5, which gives the bounds the depth that the read-back test
// expects.
const std::vector<glm::vec3> kPositions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
const std::vector<glm::vec3> kNormals{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
// The w sign differs between the first and last pairs, so a reader that dropped or fixed the
// fourth component would be noticed.
const std::vector<glm::vec4> kTangents{{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, -1}, {1, 0, 0, -1}};
const std::vector<glm::vec2> kUv{{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    kUv2{{0.5f, 0.5f}, {0.25f, 0}, {0, 0.25f}, {1, 1}};
const std::vector<glm::vec4> kColors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 1}};
// Two triangles over the same four vertices with different index lists, so sub-meshes read back in
// the wrong order would not match.
const std::vector<uint32_t> kFirst{0, 1, 2}, kSecond{1, 3, 2};

// Fills every stream the tests compare, so cutting or damaging the result reaches each part of the
// format. The damage test relies on the four-letter name and on the second sub-mesh being written
// last with three indices.
std::string fullMesh() {
    meshbin::Parts parts;
    parts.name = "quad";
    parts.positions = kPositions;
    parts.normals = kNormals;
    parts.tangents = kTangents;
    parts.uv = kUv;
    parts.uv2 = kUv2;
    parts.colors = kColors;
    parts.subMeshes = {kFirst, kSecond};
    return meshbin::encode(parts);
}

TEST(MeshBinary, EveryStreamAndSubMeshReadsBackAsWritten) {
    std::string error;
    std::shared_ptr<Mesh> mesh = readMeshFile(fullMesh(), error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "quad");
    EXPECT_EQ(mesh->vertices, kPositions);
    EXPECT_EQ(mesh->normals, kNormals);
    EXPECT_EQ(mesh->tangents, kTangents);
    EXPECT_EQ(mesh->uv, kUv);
    EXPECT_EQ(mesh->uv2, kUv2);
    ASSERT_EQ(mesh->colors.size(), kColors.size());
    EXPECT_FLOAT_EQ(mesh->colors[2].a, 0.5f);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->triangles(0), kFirst);
    EXPECT_EQ(mesh->triangles(1), kSecond);
    EXPECT_FLOAT_EQ(mesh->bounds().size.z, 0.5f) << "bounds are computed";
}

TEST(MeshBinary, AMeshWithoutNormalsGetsThemComputedAsFromJson) {
    meshbin::Parts parts;
    parts.positions = kPositions;
    parts.subMeshes = {kFirst};
    std::string error;
    // Both calls pass nothing but the bytes, so readMeshFile has to tell the compact format from
    // JSON by content. The normals are compared exactly, which holds only if both routes compute
    // them in the same way.
    std::shared_ptr<Mesh> compact = readMeshFile(meshbin::encode(parts), error);
    std::shared_ptr<Mesh> text = readMeshFile(
        R"({"vertices": [[0,0,0],[1,0,0],[0,1,0],[1,1,0.5]], "subMeshes": [[0,1,2]]})", error);
    ASSERT_TRUE(compact && text) << error;
    EXPECT_EQ(compact->normals, text->normals);
}

TEST(MeshBinary, EveryShortenedFileIsRefused) {
    const std::string whole = fullMesh();
    // Runs from the empty file to one byte short of the whole. A missing last byte must be refused
    // as firmly as a missing header, and each refusal must set a message.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::string error;
        EXPECT_FALSE(readMeshFile(whole.substr(0, n), error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
}

// Overwrites four bytes in place, lowest first, so 4 is stored as 04 00 00 00. The string must
// already reach at + 3, because nothing here makes it longer.
void putU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(MeshBinary, DamagedFilesAreRefusedWithTheirReason) {
    // Header fields after the magic: name bytes, vertices, streams, sub-meshes; the name "quad"
    // follows, then the positions.
    constexpr size_t kVertices = 12, kSubMeshes = 20, kPositionsAt = 28;
    // The fields are four bytes each, with vertices at 12, streams at 16 and sub-meshes at 20. The
    // name therefore starts at 24 and its four letters put the positions at 28; a longer name in
    // fullMesh() would shift kPositionsAt.
    const std::string whole = fullMesh();
    // Three indices of four bytes make 12, so firstIndex - 4 is where that sub-mesh's index count
    // lies.
    const size_t firstIndex =
        whole.size() - 12;  // the second sub-mesh ends the file: count, 3 indices
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    // Each case breaks one rule by a known amount. Index 4 is the first invalid one for four
    // vertices, and a count of 2 is no multiple of three. The reason needs to be only a part of
    // the reported error.
    const Case cases[] = {
        {"no vertices", [&](std::string& b) { putU32(b, kVertices, 0); }, "no vertices"},
        {"vertices claimed past the end",
         [&](std::string& b) { putU32(b, kVertices, 0xFFFFFFFFu); }, "cut short"},
        {"sub-meshes claimed past the end",
         [&](std::string& b) { putU32(b, kSubMeshes, 0x7FFFFFFFu); }, "cut short"},
        {"a position that is not a number",
         [&](std::string& b) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             // Replaces the x of the first position and leaves the file length alone, so only the
             // check on the value itself can refuse it.
             std::memcpy(&b[kPositionsAt], &nan, 4);
         },
         "not finite"},
        {"an index past the vertices", [&](std::string& b) { putU32(b, firstIndex, 4); },
         "index out of range"},
        {"a sub-mesh of part of a triangle", [&](std::string& b) { putU32(b, firstIndex - 4, 2); },
         "whole triangles"},
        {"bytes after the end", [&](std::string& b) { b += '\0'; }, "bytes after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the damage from adding up, which could bring out
        // another case's reason first.
        std::string bytes = whole;
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(readMeshFile(bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace eng::test
