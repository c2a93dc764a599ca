#pragma once
// Breaks a mesh into flying, fading fragments (a few neighbouring triangles each), as a shell
// bursting. Placed at the point of the blast and asked to explode(): every fragment flies away
// from that point, spins, falls with gravity if asked, fades over the end of its life and is
// removed. The fragments are world-space data; buildMesh() gives one mesh of them with the fade
// in the vertex colours' alpha. They are drawn by a child object "Fragments" made on the first
// burst, with transparent twins of this object's MeshRenderer materials (a plain lit
// transparent material without one), shown only while fragments fly.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshFragmenter : public Component {
    ENG_COMPONENT(MeshFragmenter, Component)
public:
    // The mesh to break, in this object's local space; when unset, its MeshFilter's mesh.
    // Exploding switches the object's MeshRenderer off.
    std::shared_ptr<Mesh> mesh;
    int trianglesPerFragment = 2;
    float minSpeed = 2, maxSpeed = 5;  // units per second
    float maxSpin = 360;               // degrees per second
    float lifetime = 2;                // seconds a fragment lives
    float fadeTime = 1;                // over the end of its life
    bool useGravity = true;
    Color color = Color::white();

    struct Fragment {
        std::vector<glm::vec3> points;   // triangle corners around the centre, unrotated
        std::vector<glm::vec3> normals;  // one per triangle
        std::vector<int> subMeshes;      // one per triangle: the source sub-mesh it came from
        std::vector<glm::vec2> uv;       // one per point, when the source mesh has them
        glm::vec3 position{0};           // world centre
        glm::vec3 velocity{0};
        glm::vec3 spinAxis{0, 1, 0};
        float spinSpeed = 0;
        glm::quat rotation{1, 0, 0, 0};
        float age = 0;
        float alpha = 1;
    };

    // Bursts from this object's position (or `center`, in world space). False, with a log
    // line, when there is nothing to break.
    bool explode();
    bool explode(const glm::vec3& center);

    const std::vector<Fragment>& fragments() const { return fragments_; }
    bool isExploding() const { return !fragments_.empty(); }
    // The live fragments as one world-space mesh (two-sided: each triangle also faces back),
    // with the source's sub-meshes so that each keeps its material.
    void buildMesh(Mesh& out) const;
    // The object drawing the fragments; null before the first burst.
    GameObject* fragmentsObject() const { return pieces_.get(); }

    void update() override;
    // Steps the fragments and brings their drawn mesh up to date.
    void simulate(float dt);

private:
    void explodeMessage();
    void preparePieces(const std::vector<std::shared_ptr<Material>>& sourceMaterials);
    void refreshPieces();
    std::vector<Fragment> fragments_;
    int subMeshCount_ = 1;
    Ref<GameObject> pieces_;
    std::shared_ptr<Mesh> drawn_;
    bool warnedSingular_ = false;
};

}  // namespace eng
