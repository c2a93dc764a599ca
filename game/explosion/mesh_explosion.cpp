/*
 * Animates a burst mesh on the CPU. Go() must come first: it takes the shared preparation, draws a
 * random motion per triangle, copies the start mesh and makes the first step. From then on
 * update() advances the clock, works out the gravity step and passes the mesh arrays to
 * flyTriangles(), which works in the piece's local frame. Without a preparation, start() logs an
 * error and disables the component.
 */
#include "game/explosion/mesh_explosion.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/renderers.h"
#include "game/explosion/mesh_exploder.h"
#include "game/explosion/triangle_flight.h"

namespace qv {

ENG_REGISTER(QVBasicMeshExplosion) {
    b.field("useGravity", &QVBasicMeshExplosion::useGravity)
        .field("explosionTime", &QVBasicMeshExplosion::explosionTime);
}

float drawBetween(eng::RandomSource& random, float min, float max) {
    return min == max ? min : min + random.value() * (max - min);
}

TriangleMotion drawTriangleMotion(eng::RandomSource& random, int triangles, float minSpeed,
                                  float maxSpeed, float minRotationSpeed, float maxRotationSpeed) {
    TriangleMotion m;
    m.axes.reserve(triangles);
    m.speeds.reserve(triangles);
    m.spins.reserve(triangles);
    for (int i = 0; i < triangles; ++i) {
        m.axes.push_back(random.onUnitSphere());
        m.speeds.push_back(drawBetween(random, minSpeed, maxSpeed));
        m.spins.push_back(drawBetween(random, minRotationSpeed, maxRotationSpeed));
    }
    return m;
}

void QVBasicMeshExplosion::SetBackTriangleVertices(std::span<glm::vec3> vertices,
                                                   std::span<glm::vec3> normals,
                                                   std::span<glm::vec4> tangents,
                                                   int totalFrontTriangles) {
    // The count is capped by the whole groups of six that the vertex array holds, so a total that
    // is too large cannot write past its end.
    const size_t triangles = std::min<size_t>(static_cast<size_t>(std::max(totalFrontTriangles, 0)),
                                              vertices.size() / 6);
    const bool hasNormals = !normals.empty() && normals.size() >= triangles * 6;
    const bool hasTangents = !tangents.empty() && tangents.size() >= triangles * 6;
    for (size_t i = 0; i < triangles; ++i) {
        const size_t b = 6 * i;
        for (size_t j = 0; j < 3; ++j) {
            // For triangle 0, vertices 3, 4 and 5 copy 2, 1 and 0. The reversed order flips the
            // winding, so the triangle can be seen from behind.
            vertices[b + 3 + j] = vertices[b + 2 - j];
            if (hasNormals) normals[b + 3 + j] = -normals[b + 2 - j];
            if (hasTangents) tangents[b + 3 + j] = -tangents[b + 2 - j];
        }
    }
}

void QVBasicMeshExplosion::Go(std::shared_ptr<const MeshExplosionPreparation> prep, float minSpeed,
                              float maxSpeed, float minRotationSpeed, float maxRotationSpeed,
                              bool gravity) {
    if (!prep || !prep->startMesh) {
        eng::log::warning("QVBasicMeshExplosion: Go without a visual preparation; nothing flies.");
        return;
    }
    preparation = std::move(prep);
    useGravity = gravity;
    TriangleMotion motion =
        drawTriangleMotion(eng::Engine::current().random(), preparation->totalFrontTriangles,
                           minSpeed, maxSpeed, minRotationSpeed, maxRotationSpeed);
    triangleRotationAxes = std::move(motion.axes);
    triangleSpeeds = std::move(motion.speeds);
    triangleRotationSpeeds = std::move(motion.spins);
    explosionTime = 0;
    // The preparation is const and may be shared with the cache and other explosions, so the
    // vertices are moved in a private copy. The centroids are copied below for the same reason.
    mesh = std::make_shared<Mesh>(*preparation->startMesh);
    mesh->markChanged();  // a copy must not share the original's version
    auto* filter = getComponent<eng::MeshFilter>();
    if (!filter) filter = gameObject().addComponent<eng::MeshFilter>();
    filter->mesh = mesh;
    triangleCurrentCentroids = preparation->triangleCentroids;
    // Moves the triangles by this frame's time step at once instead of showing the unburst mesh
    // first.
    update();
}

void QVBasicMeshExplosion::start() {
    if (preparation) return;
    const std::string& self = type().name;
    eng::log::error("The " + self + " component should not be used directly. Add the " +
                    QVBasicMeshExploder::staticType().name +
                    " component to your object and it will take care of creating the explosion "
                    "object and adding the " +
                    self + " component.");
    setEnabled(false);
}

void QVBasicMeshExplosion::update() {
    if (!preparation || !mesh) return;
    const float dt = eng::Time::deltaTime();
    explosionTime += dt;
    glm::vec3 gravityStep(0);
    if (useGravity) {
        // The vertices are in local space, so world gravity is turned by the inverse of the
        // object's rotation.
        const glm::vec3 g = glm::inverse(transform().rotation()) * eng::Physics::gravity();
        // Speed gained so far times the frame time gives this frame's fall. Ten steps of 0.1 s add
        // up to 0.55 g, close to the exact 0.5 g after one second.
        gravityStep = g * (explosionTime * dt);
    }
    flyTriangles({mesh->vertices, mesh->normals, mesh->tangents, triangleCurrentCentroids,
                  preparation->triangleNormals, triangleRotationAxes, triangleSpeeds,
                  triangleRotationSpeeds},
                 dt, gravityStep);
    // The vertices have just moved, so the bounds of the previous frame no longer enclose them.
    mesh->recalculateBounds();
}

}  // namespace qv
