#pragma once
// Mesh files: JSON under the content folder, every key but "vertices" optional:
//   {"name": "quad",
//    "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "tangents": [[x, y, z, w], ...],
//    "uv": [[u, v], ...], "uv2": [[u, v], ...], "colors": [[r, g, b, a], ...],
//    "subMeshes": [[i0, i1, i2, ...], ...]}
// Missing normals are computed; bounds always are. Indices past the vertex list are refused.
// The meshes the content generator makes come in the compact form of mesh_binary.h instead,
// which the same readers take.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

namespace eng {

// Either form, told apart by its first bytes. Null (with a logged reason) when the bytes are
// not a valid mesh file.
std::shared_ptr<Mesh> parseMeshFile(std::string_view bytes, const std::string& nameForLog);
// The same without logging (for the load workers): null with the reason in `error`.
std::shared_ptr<Mesh> readMeshFile(std::string_view bytes, std::string& error);
std::string writeMeshFile(const Mesh& mesh);

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static bool read(std::shared_ptr<Mesh>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<Mesh>& v);
};

}  // namespace eng
