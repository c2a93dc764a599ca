#pragma once
// Camera-facing quads drawn in each camera's pass, for effects such as particles. A component
// with billboards is a BillboardSource and registers while it is enabled; the render module
// asks every registered source on a layer the camera sees for its quads, so it needs no
// knowledge of the effect modules.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng {

struct Billboard {
    glm::vec3 position{0};  // world centre
    float size = 1;         // edge length in world units
    Color color = Color::white();
};

class BillboardSource {
public:
    BillboardSource(const BillboardSource&) = delete;
    BillboardSource& operator=(const BillboardSource&) = delete;

    // Appends what shows now, in world space.
    virtual void appendBillboards(std::vector<Billboard>& out) const = 0;
    // Null draws the soft round dot.
    virtual std::shared_ptr<Texture> billboardTexture() const = 0;
    virtual int billboardLayer() const = 0;

    // The registered sources, in the order they registered.
    static const std::vector<BillboardSource*>& all();

protected:
    BillboardSource() = default;
    virtual ~BillboardSource();
    void registerBillboards();
    void unregisterBillboards();

private:
    bool registered_ = false;
};

// Rebuilds `out` as one quad per billboard (four vertices, two triangles, uv 0..1, the
// billboard's colour), spanned by the camera's `right` and `up` axes and ordered far to near
// along `forward` from `eye`, so that alpha blending layers them correctly.
void buildBillboardMesh(const std::vector<Billboard>& billboards, const glm::vec3& eye,
                        const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                        Mesh& out);

// White, opaque in the middle and fading to clear at the rim; made once.
std::shared_ptr<Texture> softDotTexture();

}  // namespace eng
