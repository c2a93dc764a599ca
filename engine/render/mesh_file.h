#pragma once
// Mesh files: JSON under the content folder, every key but "vertices" optional:
//   {"name": "quad",
//    "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "tangents": [[x, y, z, w], ...],
//    "uv": [[u, v], ...], "uv2": [[u, v], ...], "colors": [[r, g, b, a], ...],
//    "subMeshes": [[i0, i1, i2, ...], ...]}
// Missing normals are computed; bounds always are. Indices past the vertex list are refused.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

namespace eng {

// Null (with a logged reason) when the text is not a valid mesh file.
std::shared_ptr<Mesh> parseMeshFile(std::string_view json, const std::string& nameForLog);
std::string writeMeshFile(const Mesh& mesh);

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static bool read(std::shared_ptr<Mesh>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<Mesh>& v);
};

}  // namespace eng
