#pragma once
// Breaks a mesh into flying, fading fragments (a few neighbouring triangles each), as a shell
// bursting. Placed at the point of the blast and asked to explode(): every fragment flies away
// from that point, spins, falls with gravity if asked, fades over the end of its life and is
// removed. The fragments are world-space data; buildMesh() gives the render module one mesh of
// them with the fade in the vertex colours' alpha.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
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
    // The live fragments as one world-space mesh (two-sided: each triangle also faces back).
    void buildMesh(Mesh& out) const;

    void update() override;
    void simulate(float dt);

private:
    void explodeMessage();
    std::vector<Fragment> fragments_;
};

}  // namespace eng
