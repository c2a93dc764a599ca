#pragma once
// The triangle-scatter explosion of an object's mesh. QVBasicMeshExploder prepares the mesh of
// its object's filter when it starts (once per mesh and settings, through the cache) and
// bursts it on Explode(): in visual mode into one piece object whose mesh copy the
// QVBasicMeshExplosion animator moves, in physics mode into one body per triangle.
// QVExplode bursts it once the global state says the device is not slow.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/explosion/mesh_explosion_preparation.h"

namespace qv {

class QVBasicMeshExploder : public eng::Component {
    ENG_COMPONENT(QVBasicMeshExploder, eng::Component)
public:
    // Scene files set it as "type" (the C++ name is taken by Component::type()).
    ExplosionType explosionType = ExplosionType::Visual;
    float minSpeed = 1;
    float maxSpeed = 5;
    float minRotationSpeed = 90;  // degrees per second
    float maxRotationSpeed = 360;
    float fadeWaitTime = 0.5f;
    float fadeTime = 2;  // 0: no fade and no removal
    bool useGravity = false;
    float colliderThickness = 0.125f;
    bool useNormals = false;
    bool useMeshBoundsCenter = false;
    bool allowShadows = false;  // not used
    bool shadersAlreadyHandleTransparency = false;

    // Null until prepared. Shared with the cache and the explosions; never changed.
    std::shared_ptr<const MeshExplosionPreparation> preparation;

    // Preparations for the run, per source mesh (by its version, which no other mesh ever
    // has), mode and direction settings.
    using CacheKey = std::tuple<uint64_t, ExplosionType, bool, bool>;
    static eng::PerRun<std::map<CacheKey, std::shared_ptr<const MeshExplosionPreparation>>> cache;

    void start() override;

    void Prepare(const std::shared_ptr<Mesh>& oldMesh, bool cachePreparation);
    void PrepareWithoutCaching(const std::shared_ptr<Mesh>& oldMesh) { Prepare(oldMesh, false); }

    // The piece object in visual mode; null in physics mode or when not prepared.
    eng::GameObject* Explode();

private:
    eng::GameObject* SetUpExplosionPiece(const std::string& name, bool addFade);
    void explodePhysics(const std::string& pieceName);
    void cacheReplacementShaders();
};

class QVExplode : public eng::Component {
    ENG_COMPONENT(QVExplode, eng::Component)
public:
    void update() override;
};

}  // namespace qv
