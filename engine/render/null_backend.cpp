// The headless renderer: it stands in for a GPU that takes what it is sent (an unreadable
// texture lets go of its pixels as with any backend), draws are only counted, and no picture is
// made, so screenshots answer false.
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"

namespace eng {

namespace {
RenderBackend* activeBackend = nullptr;

class NullBackend final : public RenderBackend {
public:
    RenderBackendKind kind() const override { return RenderBackendKind::Null; }
    void beginFrame(int, int) override {
        stats_.meshDraws = 0;
        stats_.meshTriangles = 0;
        stats_.batches2D = 0;
        stats_.vertices2D = 0;
    }
    void clear(const Rect&, const Color&, bool, bool) override {}
    void drawMesh(const MeshDraw& draw, const LightInfo&) override {
        ++stats_.meshDraws;
        if (draw.mesh)
            stats_.meshTriangles += static_cast<int>(draw.mesh->triangles(draw.subMesh).size() / 3);
    }
    void draw2D(const std::vector<Vertex2D>& vertices,
                const std::vector<Batch2D>& batches) override {
        stats_.batches2D += static_cast<int>(batches.size());
        stats_.vertices2D += static_cast<int>(vertices.size());
    }
    void endFrame() override { ++stats_.frames; }
    void uploadTexture(const Texture&, const PixelRect& rect) override {
        stats_.recordUpload(rect);
    }
    void releaseTexture(uint64_t) override {}
    bool readFrame(Texture&) override {
        log::warning(
            "render: the null backend draws no picture; screenshots need the OpenGL backend");
        return false;
    }
};
}  // namespace

RenderBackend* RenderBackend::active() {
    return activeBackend;
}
void RenderBackend::setActive(RenderBackend* backend) {
    activeBackend = backend;
}

std::unique_ptr<RenderBackend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace eng
