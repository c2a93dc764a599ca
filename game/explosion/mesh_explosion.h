#pragma once
// The visual explosion's animator, added by QVBasicMeshExploder to its piece object: it owns a
// copy of the prepared two-sided mesh and flies its triangles every frame.
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/explosion/mesh_explosion_preparation.h"

namespace qv {

// Per-triangle random motion: unit spin axes, speeds and spin speeds, drawn as axis, speed,
// spin per triangle; a range whose bounds are equal draws nothing and gives its bound.
struct TriangleMotion {
    std::vector<glm::vec3> axes;
    std::vector<float> speeds;
    std::vector<float> spins;
};
TriangleMotion drawTriangleMotion(eng::RandomSource& random, int triangles, float minSpeed,
                                  float maxSpeed, float minRotationSpeed, float maxRotationSpeed);
// min + a draw in [0, 1] x (max - min); min with no draw when the two are equal.
float drawBetween(eng::RandomSource& random, float min, float max);

class QVBasicMeshExplosion : public eng::Component {
    ENG_COMPONENT(QVBasicMeshExplosion, eng::Component)
public:
    std::shared_ptr<const MeshExplosionPreparation> preparation;
    // The piece's own copy of the start mesh; its vertex, normal and tangent arrays are the
    // ones moved each frame.
    std::shared_ptr<Mesh> mesh;
    std::vector<glm::vec3> triangleRotationAxes;
    std::vector<float> triangleSpeeds;
    std::vector<float> triangleRotationSpeeds;
    std::vector<glm::vec3> triangleCurrentCentroids;
    bool useGravity = false;
    float explosionTime = 0;

    void Go(std::shared_ptr<const MeshExplosionPreparation> prep, float minSpeed, float maxSpeed,
            float minRotationSpeed, float maxRotationSpeed, bool useGravity);
    // For each triangle i, vertices 6i+3..6i+5 take the positions of 6i+2..6i+0 and their
    // negated normals and tangents (where those arrays are not empty).
    static void SetBackTriangleVertices(std::span<glm::vec3> vertices, std::span<glm::vec3> normals,
                                        std::span<glm::vec4> tangents, int totalFrontTriangles);

    void start() override;
    void update() override;
};

}  // namespace qv
