#pragma once
// The one small interface every renderer implements: the OpenGL backend in an SDL window
// and the null backend used by tests. The render subsystem drives it once a frame:
// beginFrame, per camera clear + drawMesh, then draw2D for the canvas and the GUI, endFrame.
// Included by the render and GUI modules only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace eng {

class Mesh;
class Material;

enum class RenderBackendKind { Null, OpenGL };

struct LightInfo {
    glm::vec3 direction{0, -1, 0};  // towards which the light shines, unit length
    Color color = Color::white();
    float intensity = 0;  // 0: no directional light in the scene
    Color ambient{0.2f, 0.2f, 0.2f, 1};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1};
    glm::mat4 view{1};
    glm::mat4 projection{1};
};

// Screen-space vertex for the GUI and the canvas: pixels, origin top-left, y down.
struct Vertex2D {
    glm::vec2 position;
    glm::vec2 uv;  // texture v runs upwards, as the pixels do
    Color32 color;
};

// A run of triangles (three vertices each) drawn with one texture (null: white).
struct Batch2D {
    const Texture* texture = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    Rect clip{0, 0, 0, 0};  // scissor in pixels, top-left origin; empty: none
};

struct BackendStats {
    int frames = 0;
    int meshDraws = 0;      // in the last frame
    int meshTriangles = 0;  // in the last frame
    int batches2D = 0;      // in the last frame
    int vertices2D = 0;     // in the last frame
    // The texture uploads since the last clearUploads(), the latest kUploadsKept of them.
    static constexpr size_t kUploadsKept = 256;
    std::vector<PixelRect> uploads;
    void clearUploads() { uploads.clear(); }
    void recordUpload(const PixelRect& rect) {
        // The oldest half goes at once, so that a long run keeps a bounded list cheaply.
        if (uploads.size() >= 2 * kUploadsKept)
            uploads.erase(uploads.begin(), uploads.end() - kUploadsKept);
        uploads.push_back(rect);
    }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual RenderBackendKind kind() const = 0;

    // Frame at the render resolution; the picture is scaled to the window at endFrame.
    virtual void beginFrame(int width, int height) = 0;
    // Clears a viewport (pixels, bottom-left origin) and makes it current.
    virtual void clear(const Rect& viewport, const Color& color, bool clearColor,
                       bool clearDepth) = 0;
    virtual void drawMesh(const MeshDraw& draw, const LightInfo& light) = 0;
    virtual void draw2D(const std::vector<Vertex2D>& vertices,
                        const std::vector<Batch2D>& batches) = 0;
    virtual void endFrame() = 0;

    // Sends `rect` of a texture's pixels to the GPU; a texture not there yet goes up whole
    // when it is first drawn.
    virtual void uploadTexture(const Texture& texture, const PixelRect& rect) = 0;
    virtual void releaseTexture(uint64_t textureId) = 0;

    // The last finished frame as a texture (RGBA, bottom row first); false when the backend
    // cannot read pixels back.
    virtual bool readFrame(Texture& out) = 0;

    const BackendStats& stats() const { return stats_; }
    BackendStats& stats() { return stats_; }

    // The backend of the running render subsystem, or null.
    static RenderBackend* active();
    static void setActive(RenderBackend* backend);

protected:
    BackendStats stats_;
};

std::unique_ptr<RenderBackend> makeNullBackend();
// Null (with a logged reason) when no OpenGL 3.3 context can be made.
std::unique_ptr<RenderBackend> makeGLBackend(int windowWidth, int windowHeight,
                                             const std::string& title);

}  // namespace eng
