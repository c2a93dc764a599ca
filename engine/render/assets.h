#pragma once
// Render assets loaded from files (full paths), shared per path: the same path answers the same
// object while anyone holds it, and the file is read again once nobody does. Null (logged) when
// a file is missing or bad.
#include <memory>
#include <string>

namespace eng {

class Texture;
class Mesh;
class Material;

std::shared_ptr<Texture> loadTextureFile(const std::string& path);
std::shared_ptr<Mesh> loadMeshFile(const std::string& path);
std::shared_ptr<Material> loadMaterialFile(const std::string& path);

}  // namespace eng
