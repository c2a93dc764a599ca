#pragma once
// The compact mesh file (".mesh"): what the content generator writes for the meshes it makes,
// read by the runtime without parsing text. Authored meshes stay JSON (mesh_file.h), and the
// mesh loader tells the two apart by the first bytes. Little-endian:
//
//   "QVMESH1\n"                                    8 bytes
//   u32 name bytes, u32 vertices, u32 streams, u32 sub-meshes
//   the name (UTF-8)
//   positions: vertices x 3 floats, then each stream present, in this order:
//     normals (bit 0, 3 floats), tangents (bit 1, 4), uv (bit 2, 2), uv2 (bit 3, 2), colours (bit
//     4, 4)
//   per sub-mesh: u32 indices, then that many u32
//
// Only glm and the standard library here: the content generator writes it without the runtime.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng::meshbin {

inline constexpr std::string_view kMagic{"QVMESH1\n", 8};
inline constexpr uint32_t Normals = 1, Tangents = 2, Uv = 4, Uv2 = 8, Colors = 16;  // stream bits

// The parts of a mesh as the file holds them; empty spans are streams it leaves out.
struct Parts {
    std::string_view name;
    std::span<const glm::vec3> positions, normals;
    std::span<const glm::vec4> tangents;
    std::span<const glm::vec2> uv, uv2;
    std::span<const glm::vec4> colors;
    std::vector<std::span<const uint32_t>> subMeshes;
};

inline std::string encode(const Parts& m) {
    std::string out(kMagic);
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        out.append(reinterpret_cast<const char*>(b), 4);
    };
    auto floats = [&](const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, f + i, 4);
            u32(bits);
        }
    };
    const uint32_t streams = (m.normals.empty() ? 0u : Normals) |
                             (m.tangents.empty() ? 0u : Tangents) | (m.uv.empty() ? 0u : Uv) |
                             (m.uv2.empty() ? 0u : Uv2) | (m.colors.empty() ? 0u : Colors);
    u32(static_cast<uint32_t>(m.name.size()));
    u32(static_cast<uint32_t>(m.positions.size()));
    u32(streams);
    u32(static_cast<uint32_t>(m.subMeshes.size()));
    out.append(m.name);
    floats(&m.positions.data()->x, m.positions.size() * 3);
    if (!m.normals.empty()) floats(&m.normals.data()->x, m.normals.size() * 3);
    if (!m.tangents.empty()) floats(&m.tangents.data()->x, m.tangents.size() * 4);
    if (!m.uv.empty()) floats(&m.uv.data()->x, m.uv.size() * 2);
    if (!m.uv2.empty()) floats(&m.uv2.data()->x, m.uv2.size() * 2);
    if (!m.colors.empty()) floats(&m.colors.data()->x, m.colors.size() * 4);
    for (const auto& indices : m.subMeshes) {
        u32(static_cast<uint32_t>(indices.size()));
        for (uint32_t i : indices) u32(i);
    }
    return out;
}

}  // namespace eng::meshbin
