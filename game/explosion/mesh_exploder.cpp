/*
 * Turns a prepared mesh into flying pieces. start() hands the filter's mesh to Prepare(), which
 * takes a finished preparation from the per-run cache or computes one, and Explode() later reads
 * that data without changing it. A preparation with a start mesh gives one animated piece; one
 * without gives a rigid body per triangle. Both paths build their objects through
 * SetUpExplosionPiece(), which also attaches the fade. Explode() leaves the source object in
 * place, while QVExplode destroys its own after the burst.
 */
#include "game/explosion/mesh_exploder.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderers.h"
#include "game/explosion/fade.h"
#include "game/explosion/mesh_explosion.h"
#include "services/global_variables.h"

namespace qv {

ENG_REGISTER(QVBasicMeshExploder) {
    b.field("type", &QVBasicMeshExploder::explosionType)
        .field("minSpeed", &QVBasicMeshExploder::minSpeed)
        .field("maxSpeed", &QVBasicMeshExploder::maxSpeed)
        .field("minRotationSpeed", &QVBasicMeshExploder::minRotationSpeed)
        .field("maxRotationSpeed", &QVBasicMeshExploder::maxRotationSpeed)
        .field("fadeWaitTime", &QVBasicMeshExploder::fadeWaitTime)
        .field("fadeTime", &QVBasicMeshExploder::fadeTime)
        .field("useGravity", &QVBasicMeshExploder::useGravity)
        .field("colliderThickness", &QVBasicMeshExploder::colliderThickness)
        .field("useNormals", &QVBasicMeshExploder::useNormals)
        .field("useMeshBoundsCenter", &QVBasicMeshExploder::useMeshBoundsCenter)
        .field("allowShadows", &QVBasicMeshExploder::allowShadows)
        .field("shadersAlreadyHandleTransparency",
               &QVBasicMeshExploder::shadersAlreadyHandleTransparency);
}

ENG_REGISTER(QVExplode) {}

eng::PerRun<
    std::map<QVBasicMeshExploder::CacheKey, std::shared_ptr<const MeshExplosionPreparation>>>
    QVBasicMeshExploder::cache;

void QVBasicMeshExploder::start() {
    auto* filter = getComponent<eng::MeshFilter>();
    if (!filter) {
        eng::log::error(type().name + " on '" + name() +
                        "' must be on an object with a MeshFilter component.");
        return;
    }
    if (!filter->mesh) {
        eng::log::error("The MeshFilter of '" + name() + "' references no mesh, so " + type().name +
                        " has nothing to explode.");
        return;
    }
    Prepare(filter->mesh, true);
}

void QVBasicMeshExploder::Prepare(const std::shared_ptr<Mesh>& oldMesh, bool cachePreparation) {
    if (!oldMesh) {
        eng::log::warning(type().name + " on '" + name() + "': no mesh to prepare.");
        return;
    }
    // The two direction settings belong to the key because they are baked into the stored triangle
    // directions; without them, exploders with different settings would share one result.
    const CacheKey key{oldMesh->version(), explosionType, useNormals, useMeshBoundsCenter};
    auto& known = cache.get();
    if (auto it = known.find(key); it != known.end()) {
        preparation = it->second;
        return;
    }
    auto prepared =
        prepareMeshExplosion(*oldMesh, {explosionType, useNormals, useMeshBoundsCenter});
    // On failure the previous preparation, if there was one, stays in use and nothing enters the
    // cache.
    if (!prepared) return;
    preparation = prepared;
    if (cachePreparation) known[key] = std::move(prepared);
    cacheReplacementShaders();
}

// Fills Fade's shader table at preparation time, so that the name searches are already done when
// the pieces start to fade. It is skipped when no fade will run or no shader will be swapped.
void QVBasicMeshExploder::cacheReplacementShaders() {
    if (fadeTime == 0 || shadersAlreadyHandleTransparency) return;
    if (auto* renderer = getComponent<eng::MeshRenderer>())
        for (const auto& m : renderer->materials)
            if (m) Fade::GetReplacementFor(m->shader());
}

eng::GameObject* QVBasicMeshExploder::Explode() {
    // A physics preparation of a mesh without triangles has neither a start mesh nor pieces, so
    // there is nothing to burst.
    if (!preparation || (!preparation->startMesh && preparation->physicsMeshes.empty()))
        return nullptr;
    const std::string pieceName = gameObject().name() + " (Mesh Explosion)";
    // The prepared data decides the mode, so a type changed after preparing cannot mismatch.
    if (!preparation->startMesh) {
        explodePhysics(pieceName);
        return nullptr;
    }
    eng::GameObject* piece = SetUpExplosionPiece(pieceName, true);
    piece->addComponent<QVBasicMeshExplosion>()->Go(preparation, minSpeed, maxSpeed,
                                                    minRotationSpeed, maxRotationSpeed, useGravity);
    return piece;
}

eng::GameObject* QVBasicMeshExploder::SetUpExplosionPiece(const std::string& pieceName,
                                                          bool addFade) {
    eng::GameObject* piece = eng::Engine::current().createObject(pieceName);
    piece->transform().setPosition(transform().position());
    piece->transform().setRotation(transform().rotation());
    piece->addComponent<eng::MeshFilter>();
    auto* renderer = piece->addComponent<eng::MeshRenderer>();
    if (auto* source = getComponent<eng::MeshRenderer>()) {
        renderer->receiveShadows = source->receiveShadows;
        renderer->materials = source->materials;
    }
    // The Fade added here has an empty material list, so it fades the piece's own material
    // instances unless the caller sets the list. With fadeTime 0 neither component is added and
    // the piece stays.
    if (fadeTime != 0 && addFade) {
        auto* fade = piece->addComponent<Fade>();
        fade->waitTime = fadeWaitTime;
        fade->fadeTime = fadeTime;
        fade->replaceShaders = !shadersAlreadyHandleTransparency;
        piece->addComponent<DestroyOnFadeCompletion>();
    }
    return piece;
}

void QVBasicMeshExploder::explodePhysics(const std::string& pieceName) {
    const MeshExplosionPreparation& prep = *preparation;
    // The instances are fetched once and handed to the pieces, so all pieces of a sub-mesh share
    // one material and a single Fade can dim them together.
    std::vector<std::shared_ptr<eng::Material>> subMeshMaterials;
    if (auto* source = getComponent<eng::MeshRenderer>())
        subMeshMaterials = source->instanceMaterials();
    auto& random = eng::Engine::current().random();
    const glm::quat rotation = transform().rotation();
    const glm::vec3 position = transform().position();

    const int subMeshes = static_cast<int>(prep.frontMeshTrianglesPerSubMesh.size());
    int subMesh = -1, leftInSubMesh = 0;
    for (int i = 0; i < prep.totalFrontTriangles; ++i) {
        bool first = false;
        // Moves on to the next sub-mesh that has triangles, skipping empty ones. With counts {2,
        // 0, 3}, pieces 0 and 1 belong to sub-mesh 0, and piece 2 passes over sub-mesh 1 and is
        // the first of sub-mesh 2.
        while (leftInSubMesh == 0 && subMesh + 1 < subMeshes) {
            leftInSubMesh = prep.frontMeshTrianglesPerSubMesh[++subMesh];
            first = true;
        }
        --leftInSubMesh;
        std::shared_ptr<eng::Material> material;
        // Sub-meshes beyond the end of the material list use the last material.
        if (!subMeshMaterials.empty())
            material = subMeshMaterials[std::min<size_t>(std::max(subMesh, 0),
                                                         subMeshMaterials.size() - 1)];

        // The first piece of a sub-mesh fades the material that all its pieces share; the others
        // go when it has faded.
        eng::GameObject* piece = SetUpExplosionPiece(pieceName, first);
        if (fadeTime != 0) {
            if (first) {
                if (material) piece->getComponent<Fade>()->materials = {material};
            } else {
                // These pieces have no Fade to remove them, so they are timed to match it: 0.5 s
                // of waiting plus 2 s of fading gives 2.5 s.
                piece->addComponent<DestroyAfterTime>()->waitTime = fadeWaitTime + fadeTime;
            }
        }
        auto* renderer = piece->getComponent<eng::MeshRenderer>();
        renderer->materials.clear();
        if (material) renderer->materials.push_back(material);
        // Replaces the pose copied from the source. The centroid is in the source's frame, so it
        // is rotated and then moved into the world. prep.rotations[i] undoes the turn that laid
        // the triangle flat, and the source's rotation is applied after it.
        piece->transform().setPosition(rotation * prep.triangleCentroids[i] + position);
        piece->transform().setRotation(rotation * prep.rotations[i]);
        piece->getComponent<eng::MeshFilter>()->mesh = prep.physicsMeshes[i];

        auto* body = piece->addComponent<eng::Rigidbody>();
        body->useGravity = useGravity;
        const float spin = drawBetween(random, minRotationSpeed, maxRotationSpeed);
        const glm::vec3 axis = random.onUnitSphere();
        // Spin settings are in degrees per second and are converted to radians here: 90 becomes
        // about 1.57.
        body->setAngularVelocity(axis * glm::radians(spin));
        const float speed = drawBetween(random, minSpeed, maxSpeed);
        body->setVelocity(rotation * (prep.triangleNormals[i] * speed));
        // The piece mesh lies flat in its local XZ plane, so its bounds have next to no height;
        // colliderThickness gives the box its extent along Y.
        auto* box = piece->addComponent<eng::BoxCollider>();
        const eng::Bounds& bounds = prep.physicsMeshes[i]->bounds();
        box->size = {bounds.size.x, colliderThickness, bounds.size.z};
        body->setDensity(1);
    }
}

// Tries again each frame until the global state exists and is not marked slow. The object is then
// destroyed even if it has no exploder or the exploder is not prepared, so the burst gets one
// attempt.
void QVExplode::update() {
    GlobalVariables* global = GlobalVariables::find();
    if (!global || global->optimizeAppSlow) return;
    if (auto* exploder = getComponent<QVBasicMeshExploder>()) exploder->Explode();
    eng::destroy(&gameObject());
}

}  // namespace qv
