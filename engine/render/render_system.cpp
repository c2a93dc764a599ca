/*
 * Draws the scene through the render backend: render opens a frame and draws each camera, submit2D
 * adds canvas and GUI triangles, and endFrame closes it. inFrame_ ties these together, so the
 * later calls do nothing when no frame was opened. For each camera, drawCamera gathers meshes,
 * sprites and billboards into one queue, sorts it and sends it on. Queued draws hold raw pointers,
 * so the meshes and materials behind them must stay in place until the queue is sent.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"

namespace eng {

namespace {

// A unit quad centred on the origin and shared by the sprites, which scale it to size. The
// triangles are wound so that their right-hand normal is -z, in agreement with the stored normals.
const Mesh& spriteQuad() {
    static const Mesh quad = [] {
        Mesh m;
        m.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        m.normals.assign(4, {0, 0, -1});
        m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        m.setTriangles({0, 2, 1, 0, 3, 2});
        m.recalculateBounds();
        return m;
    }();
    return quad;
}

// A single light is used, the one findComponent answers; the ambient colour stays at LightInfo's
// default with or without it.
LightInfo sceneLight() {
    LightInfo info;
    if (Light* light = Engine::current().findComponent<Light>()) {
        info.direction = glm::normalize(light->transform().forward());
        info.color = light->color;
        info.intensity = light->intensity;
    }
    return info;
}
}  // namespace

struct RenderSystem::QueuedDraw {
    MeshDraw draw;
    bool transparent = false;
    float distance = 0;
    uint32_t order = 0;  // when it was queued, so that sorting keeps ties as they came
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    RenderBackend::setActive(backend_.get());
}

RenderSystem::~RenderSystem() {
    // Cleared only while it is still this system's backend, so that one set later by another
    // system stays active.
    if (RenderBackend::active() == backend_.get()) RenderBackend::setActive(nullptr);
}

void RenderSystem::render() {
    // With drawing off no frame is opened, so submit2D and endFrame have nothing to do either.
    if (!drawing_) return;
    backend_->beginFrame(Screen::width(), Screen::height());
    inFrame_ = true;
    Camera::allCameras(cameras_);
    for (Camera* camera : cameras_) drawCamera(*camera);
}

void RenderSystem::drawCamera(const Camera& camera) {
    Rect viewport = camera.pixelRect();
    bool clearColor = camera.clearFlags == CameraClearFlags::SolidColor ||
                      camera.clearFlags == CameraClearFlags::Skybox;
    bool clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    // Called even when nothing is to be cleared, because it also makes this camera's viewport
    // current.
    backend_->clear(viewport, camera.backgroundColor, clearColor, clearDepth);

    glm::mat4 view = camera.worldToCameraMatrix(), projection = camera.projectionMatrix();
    glm::vec3 eye = camera.transform().position();
    std::vector<QueuedDraw>& queue = queue_;
    queue.clear();
    auto enqueue = [&](const MeshDraw& draw, bool transparent, float distance) {
        queue.push_back({draw, transparent, distance, static_cast<uint32_t>(queue.size())});
    };
    auto visible = [&](const Component& c) {
        // Each layer is one bit of the mask: layer 5 is seen when bit 5 is set. The & 31 keeps the
        // shift below 32.
        return (camera.cullingMask >> (c.gameObject().layer & 31)) & 1;
    };

    Engine::current().visitComponents<MeshRenderer>([&](MeshRenderer* renderer) {
        if (!visible(*renderer)) return true;
        auto* filter = renderer->getComponent<MeshFilter>();
        if (!filter || !filter->mesh || renderer->materials.empty()) return true;
        glm::mat4 model = renderer->transform().localToWorld();
        // model[3] is the translation, so the distance is taken from the object's origin and its
        // submeshes share it.
        float distance = glm::length(glm::vec3(model[3]) - eye);
        // A mesh reporting no submeshes is still drawn once, as submesh 0. When materials run
        // short the last one repeats: three submeshes with two materials use 0, 1 and 1.
        for (int s = 0; s < std::max(filter->mesh->subMeshCount(), 1); ++s) {
            const auto& m =
                renderer->materials[std::min<size_t>(s, renderer->materials.size() - 1)];
            if (!m) continue;
            enqueue({filter->mesh.get(), s, m.get(), model, view, projection},
                    m->shader()->transparent(), distance);
        }
        return true;
    });
    // Sprites get scratch materials, kept until the next camera; reserved so none moves. A
    // material from an earlier frame is set anew (texture and colour are all a sprite sets).
    std::vector<SpriteRenderer*>& sprites = sprites_;
    sprites.clear();
    Engine::current().visitComponents<SpriteRenderer>([&](SpriteRenderer* sprite) {
        if (sprite->sprite && visible(*sprite)) sprites.push_back(sprite);
        return true;
    });
    std::vector<Material>& mats = spriteMaterials_;
    mats.reserve(sprites.size());
    while (mats.size() < sprites.size()) mats.emplace_back(Shader::find("Sprites/Default"));
    for (size_t i = 0; i < sprites.size(); ++i) {
        SpriteRenderer* sprite = sprites[i];
        Material& m = mats[i];
        m.setMainTexture(sprite->sprite);
        m.setColor(sprite->color);
        // Zero or a negative value falls back to 100. A 200 x 50 picture at 100 then spans 2 x 0.5
        // units, and flipX turns the 2 into -2, which mirrors the quad about its centre.
        float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
        glm::vec3 size(sprite->sprite->width() / ppu * (sprite->flipX ? -1.f : 1.f),
                       sprite->sprite->height() / ppu * (sprite->flipY ? -1.f : 1.f), 1);
        glm::mat4 model = glm::scale(sprite->transform().localToWorld(), size);
        enqueue({&spriteQuad(), 0, &m, model, view, projection}, true,
                glm::length(glm::vec3(model[3]) - eye));
    }
    // A spare material lets go of its last picture, which may be an earlier scene's.
    for (size_t i = sprites.size(); i < mats.size(); ++i) mats[i].setMainTexture(nullptr);

    // Billboards face this camera, so their quads are rebuilt for each camera; their meshes
    // and materials are kept, one per source.
    const glm::vec3 right = camera.transform().right(), up = camera.transform().up(),
                    forward = camera.transform().forward();
    // No more than one material is used per source, so this keeps the queued material pointers
    // valid while the loop adds more. The meshes need no such step: they sit behind unique_ptr,
    // and growing that vector moves only the pointers.
    billboardMaterials_.reserve(BillboardSource::all().size());
    // Counts the slots this camera has filled. A culled or empty source takes none, so a slot may
    // serve a different source next time, and its mesh and texture are set anew.
    size_t used = 0;
    for (const BillboardSource* source : BillboardSource::all()) {
        if (!((camera.cullingMask >> (source->billboardLayer() & 31)) & 1)) continue;
        billboardScratch_.clear();
        source->appendBillboards(billboardScratch_);
        if (billboardScratch_.empty()) continue;
        if (used == billboardMeshes_.size()) billboardMeshes_.push_back(std::make_unique<Mesh>());
        if (used == billboardMaterials_.size())
            billboardMaterials_.emplace_back(Shader::find("Sprites/Default"));
        Mesh& mesh = *billboardMeshes_[used];
        Material& m = billboardMaterials_[used];
        ++used;
        buildBillboardMesh(billboardScratch_, eye, right, up, forward, mesh);
        std::shared_ptr<Texture> texture = source->billboardTexture();
        m.setMainTexture(texture ? std::move(texture) : softDotTexture());
        // The model matrix is the identity because the quads are built in world space; with no
        // origin to measure from, the distance goes to the centre of the bounds.
        enqueue({&mesh, 0, &m, glm::mat4(1), view, projection}, true,
                glm::length(mesh.bounds().center - eye));
    }
    for (size_t i = used; i < billboardMaterials_.size(); ++i)
        billboardMaterials_[i].setMainTexture(nullptr);

    // Opaque first, then transparent from far to near; ties keep the order they came in.
    std::sort(queue.begin(), queue.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        // Transparent draws at distances 4, 9 and 4 go out as 9, then the two 4s as queued. Opaque
        // draws skip this test and keep their queue order.
        if (a.transparent && (a.distance > b.distance || b.distance > a.distance))
            return a.distance > b.distance;
        return a.order < b.order;
    });
    LightInfo light = sceneLight();
    for (const QueuedDraw& q : queue) backend_->drawMesh(q.draw, light);
}

void RenderSystem::submit2D(const std::vector<Vertex2D>& vertices,
                            const std::vector<Batch2D>& batches) {
    // Triangles sent before render or after endFrame are dropped, as the backend has no open frame
    // to put them in.
    if (!inFrame_ || batches.empty()) return;
    backend_->draw2D(vertices, batches);
}

void RenderSystem::endFrame() {
    if (!inFrame_) return;
    backend_->endFrame();
    inFrame_ = false;
}

bool RenderSystem::readFrame(Texture& out) {
    return backend_->readFrame(out);
}

bool RenderSystem::captureScreenshot(const std::string& path) {
    Texture frame;
    if (!readFrame(frame)) return false;
    std::vector<uint8_t> png = frame.encodeToPNG();
    std::ofstream file(path, std::ios::binary);
    // Writing also fails when the file could not be opened, so this one test covers a bad path, a
    // failed write and an empty encoding.
    if (png.empty() || !file.write(reinterpret_cast<const char*>(png.data()),
                                   static_cast<std::streamsize>(png.size()))) {
        log::error("render: cannot write screenshot '" + path + "'");
        return false;
    }
    return true;
}

void installRendering(Engine& engine, RenderBackendKind kind, const std::string& windowTitle) {
    std::unique_ptr<RenderBackend> backend;
    if (kind == RenderBackendKind::OpenGL) {
        const ScreenState& s = Screen::state();
        backend = makeGLBackend(s.windowWidth, s.windowHeight, windowTitle);
        if (!backend) log::error("render: OpenGL unavailable, drawing nothing (null backend)");
    }
    // Reached without a backend when Null was asked for and when OpenGL failed. RenderSystem calls
    // its backend without a null test, so it has to be given one.
    if (!backend) backend = makeNullBackend();
    engine.addSubsystem<RenderSystem>(std::move(backend));
}

}  // namespace eng
