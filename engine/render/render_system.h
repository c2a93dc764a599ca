#pragma once
// The rendering subsystem: owns the backend, draws every enabled camera in depth order at
// the render resolution (Screen::width x height) in the render hook, collects the 2D layers
// (canvas, then the immediate-mode GUI) that the GUI module submits before the end of the
// frame, and presents at endFrame, scaled to the window. Billboard sources (billboards.h) are
// drawn with each camera's transparent geometry.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/billboards.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace eng {

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& backend() { return *backend_; }
    void render() override;
    void endFrame() override;

    // A screen-space layer drawn over the 3D scene in the current frame, after the ones
    // submitted before it.
    void submit2D(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches);

    // The last presented frame as a picture (bottom row first); false when the backend has
    // none (the null backend).
    bool readFrame(Texture& out);
    // Writes the last presented frame as PNG; false (logged) when there is none or the file
    // cannot be written.
    bool captureScreenshot(const std::string& path);

    // Frames are drawn while this is on (the default). A headless run that keeps pictures of a
    // few moments draws only the frames it keeps.
    void setDrawing(bool on) { drawing_ = on; }

private:
    struct QueuedDraw;
    void drawCamera(const class Camera& camera);
    std::unique_ptr<RenderBackend> backend_;
    // Kept from frame to frame, so that a frame allocates nothing once they have grown.
    std::vector<class Camera*> cameras_;
    std::vector<QueuedDraw> queue_;
    std::vector<class SpriteRenderer*> sprites_;
    std::vector<Material> spriteMaterials_;
    // Billboard quads of the camera being drawn: one mesh and material per source, reused.
    std::vector<std::unique_ptr<Mesh>> billboardMeshes_;
    std::vector<Material> billboardMaterials_;
    std::vector<Billboard> billboardScratch_;
    bool inFrame_ = false;
    bool drawing_ = true;
};

// Installs rendering with the given backend. OpenGL falls back to the null backend (logged)
// when no context can be made. The window gets the screen's window size.
void installRendering(Engine& engine, RenderBackendKind kind,
                      const std::string& windowTitle = "Quorvel");

}  // namespace eng
