// The OpenGL renderer (3.3 core; ES 3.0 in the browser, see gl_api.h) in an SDL2 window. Frames
// render into an offscreen target at the render resolution, multisampled (4 samples where the
// driver has them) so that edges are smooth, then resolved and scaled into the window; screenshots
// read the resolved target. With SDL_VIDEODRIVER=offscreen the context comes from EGL without any
// display.
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"

namespace eng {

namespace {

// The attribute locations must match the layout that meshFor sets up. The inverse transpose keeps
// normals perpendicular to their surface when the model is scaled unevenly. Neither shader states
// a #version, since compile() puts it in front.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel, uView, uProjection;
out vec3 vNormal; out vec2 vUV; out vec4 vColor;
void main() {
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUV = aUV; vColor = aColor;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
})";

// uLightDirection points the way the light travels, hence the minus sign, and is not normalised
// here, so it has to arrive with unit length. A surface facing away still gets the ambient part.
// Opaque draws force alpha to 1 so that alpha in the texture or colour cannot leak into the frame.
const char* kMeshFragment = R"(in vec3 vNormal; in vec2 vUV; in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform bool uLit, uTransparent;
uniform vec3 uLightDirection; uniform vec3 uLightColor; uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * uColor * vColor;
    if (uLit) {
        float d = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (!uTransparent) c.a = 1.0;
    fragColor = c;
})";

// Positions are pixels from the top left with y down, while clip space has y up. On an 800 by 600
// target the point (400, 150) becomes (0, 0.5).
const char* k2DVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV; out vec4 vColor;
void main() {
    vUV = aUV; vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
})";

const char* k2DFragment = R"(in vec2 vUV; in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; })";

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    // The header has to be the first string: GLSL accepts #version only at the very start of the
    // source.
    const char* sources[] = {glapi::kGlslHeader, source};
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // A failed shader is still returned. Linking with it fails too, and link() then reports that
    // as 0.
    if (!ok) {
        char text[1024];
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log::error(std::string("render: GLSL compile failed: ") + text);
    }
    return s;
}

GLuint link(const char* vertex, const char* fragment) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        log::error("render: GLSL link failed");
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// GPU copy of one Texture. The size is that of the allocated storage, compared with the texture's
// present size to tell when new storage is needed.
struct GLTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// GPU copy of one Mesh: a single vertex buffer and a single index buffer hold all its sub-meshes.
struct GLMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    // The Mesh version last uploaded; a different one makes meshFor fill the buffers again.
    uint64_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count per sub-mesh
    // Value of stats_.frames at the last draw, from which endFrame works out the age.
    int lastUsed = 0;
};

// Owns the window, the GL context and the GPU copies of textures and meshes. A frame runs from
// beginFrame, through clear and drawMesh for each camera and draw2D on top, to endFrame. GPU
// copies are made on first use: meshFor compares versions, bindTexture compares sizes. GL state
// carries over between calls, so each method sets what it depends on or relies on what the
// previous one restored, and changing one means checking the others.
class GLBackend final : public RenderBackend {
public:
    // Returns false at the first failure and leaves the cleanup to the destructor, which copes
    // with a half-built object.
    bool init(int width, int height, const std::string& title) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log::error(std::string("render: SDL video init failed: ") + SDL_GetError());
            return false;
        }
        videoInit_ = true;
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glapi::kMajor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glapi::kMinor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, glapi::kProfile);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            log::error(std::string("render: cannot open a window: ") + SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            log::error(std::string("render: cannot create an ") + glapi::kContextName +
                       " context: " + SDL_GetError());
            return false;
        }
        // Swapping does not wait for the display's refresh, so this class puts no limit on the
        // frame rate.
        SDL_GL_SetSwapInterval(0);
        // Comes after the context, because creating that is what loads the driver.
        glapi::keepDriverLoaded();
        meshProgram_ = link(kMeshVertex, kMeshFragment);
        program2D_ = link(k2DVertex, k2DFragment);
        if (!meshProgram_ || !program2D_) return false;
        glGenVertexArrays(1, &vao2D_);
        glGenBuffers(1, &vbo2D_);
        // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so
        // vbo2D_ must be bound before the pointers are set. draw2D then needs only to bind the
        // array.
        glBindVertexArray(vao2D_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2D_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
        glEnableVertexAttribArray(2);
        // Normalised: colour bytes 0..255 reach the shader as 0..1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, color)));
        glBindVertexArray(0);
        // One white pixel stands in where there is no texture. Multiplying by it changes nothing,
        // so textured and plain draws share one shader.
        const Color32 white{255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        log::info(std::string("render: OpenGL ") +
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }

    // GL objects go first, while the context still exists, then the context, the window and SDL's
    // video. Names still 0 after a failed init are harmless, as GL ignores deleting 0.
    ~GLBackend() override {
        if (context_) {
            for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
            for (auto& [m, g] : meshes_) deleteMesh(g);
            glDeleteTextures(1, &white_);
            glDeleteBuffers(1, &vbo2D_);
            glDeleteVertexArrays(1, &vao2D_);
            glDeleteProgram(meshProgram_);
            glDeleteProgram(program2D_);
            deleteTarget();
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    RenderBackendKind kind() const override { return RenderBackendKind::OpenGL; }

    void beginFrame(int width, int height) override {
        // Only the per-frame counters restart. stats_.frames keeps counting, since the age of
        // meshes is measured with it.
        stats_.meshDraws = stats_.meshTriangles = stats_.batches2D = stats_.vertices2D = 0;
        if (width != targetWidth_ || height != targetHeight_ || !fbo_) makeTarget(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width, height);
        // glClear obeys the scissor, so a leftover one would leave part of the old frame standing.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Also sets the viewport in which the following drawMesh calls land, even when both flags are
    // off, so it has to be called for a camera before its meshes are drawn.
    void clear(const Rect& viewport, const Color& color, bool clearColor,
               bool clearDepth) override {
        auto x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
        auto w = static_cast<GLsizei>(viewport.width), h = static_cast<GLsizei>(viewport.height);
        glViewport(x, y, w, h);
        // glClear ignores the viewport; only the scissor keeps it inside this camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(color.r, color.g, color.b, color.a);
        GLbitfield bits =
            (clearColor ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0);
        if (bits) {
            // A depth clear does nothing while depth writes are masked off.
            glDepthMask(GL_TRUE);
            glClear(bits);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void drawMesh(const MeshDraw& d, const LightInfo& light) override {
        if (!d.mesh || !d.material || d.mesh->vertices.empty()) return;
        GLMesh& g = meshFor(*d.mesh);
        // meshFor comes first because it fills the ranges tested here. An index past the last
        // sub-mesh, or a sub-mesh without triangles, draws nothing.
        if (d.subMesh >= static_cast<int>(g.ranges.size()) || g.ranges[d.subMesh].second == 0)
            return;
        const Shader& shader = *d.material->shader();
        glUseProgram(meshProgram_);
        glEnable(GL_DEPTH_TEST);
        // LEQUAL lets a second draw of the same surface at equal depth show over the first.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        if (shader.transparent()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are tested against depth but do not write it, so they cannot
            // hide others drawn after them. Their blending therefore depends on the caller's
            // order, far to near.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniformMatrix4fv(uniform(meshProgram_, "uModel"), 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix4fv(uniform(meshProgram_, "uView"), 1, GL_FALSE, &d.view[0][0]);
        glUniformMatrix4fv(uniform(meshProgram_, "uProjection"), 1, GL_FALSE, &d.projection[0][0]);
        // A material without the property is drawn untinted.
        Color c = d.material->hasProperty("_Color") ? d.material->color() : Color::white();
        glUniform4f(uniform(meshProgram_, "uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(uniform(meshProgram_, "uLit"), shader.lit() ? 1 : 0);
        glUniform1i(uniform(meshProgram_, "uTransparent"), shader.transparent() ? 1 : 0);
        glm::vec3 lightColor =
            glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
        glUniform3f(uniform(meshProgram_, "uLightDirection"), light.direction.x, light.direction.y,
                    light.direction.z);
        glUniform3f(uniform(meshProgram_, "uLightColor"), lightColor.x, lightColor.y, lightColor.z);
        glUniform3f(uniform(meshProgram_, "uAmbient"), light.ambient.r, light.ambient.g,
                    light.ambient.b);
        glActiveTexture(GL_TEXTURE0);
        bindTexture(d.material->mainTexture().get());
        glUniform1i(uniform(meshProgram_, "uTexture"), 0);
        glBindVertexArray(g.vao);
        if (d.mesh->colors.empty()) glVertexAttrib4f(3, 1, 1, 1, 1);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(g.ranges[d.subMesh].second), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(g.ranges[d.subMesh].first) * 4));
        glBindVertexArray(0);
        // beginFrame clears depth without setting the mask itself, so it must not be left off
        // after a transparent draw.
        glDepthMask(GL_TRUE);
        ++stats_.meshDraws;
        stats_.meshTriangles += static_cast<int>(g.ranges[d.subMesh].second / 3);
    }

    // Batches are drawn in list order without a depth test, so later ones cover earlier ones. Each
    // refers to a run of the shared vertex list, which is uploaded once for all of them.
    void draw2D(const std::vector<Vertex2D>& vertices,
                const std::vector<Batch2D>& batches) override {
        if (vertices.empty()) return;
        // The last camera may have left a smaller viewport, while 2D positions span the whole
        // target.
        glViewport(0, 0, targetWidth_, targetHeight_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over
        // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program2D_);
        glUniform2f(uniform(program2D_, "uScreen"), static_cast<float>(targetWidth_),
                    static_cast<float>(targetHeight_));
        glUniform1i(uniform(program2D_, "uTexture"), 0);
        glBindVertexArray(vao2D_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2D_);
        // Replacing the whole store each time lets the driver hand out fresh memory instead of
        // waiting for draws that still read the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex2D)),
                     vertices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const Batch2D& b : batches) {
            bindTexture(b.texture);
            // A clip without area means no clipping, not that everything is hidden.
            if (b.clip.width > 0 && b.clip.height > 0) {
                glEnable(GL_SCISSOR_TEST);
                // Clips count y down from the top and GL counts up from the bottom: on a target
                // 600 high, a clip at y = 100 with height 50 starts at 600 - 150 = 450.
                glScissor(static_cast<GLint>(b.clip.x),
                          static_cast<GLint>(targetHeight_ - b.clip.yMax()),
                          static_cast<GLsizei>(b.clip.width), static_cast<GLsizei>(b.clip.height));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        stats_.batches2D += static_cast<int>(batches.size());
        stats_.vertices2D += static_cast<int>(vertices.size());
    }

    // Resolves the frame, stretches it over the window and drops meshes that have gone unused.
    void endFrame() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // Resolving comes first because a multisampled source cannot be scaled by a blit.
        // resolved() changes both framebuffer bindings itself, so the draw binding is set only
        // after it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        // Leaves the offscreen target bound, so that a clear or draw made before the next
        // beginFrame does not go to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        SDL_GL_SwapWindow(window_);
        // Only moves window events into SDL's queue; the input module reads them.
        SDL_PumpEvents();
        ++stats_.frames;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            // A mesh last drawn at frame count 10 is kept at 130 and deleted at 131. If it is
            // drawn again later, meshFor uploads it anew.
            if (stats_.frames - it->second.lastUsed > 120) {
                deleteMesh(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sends one rectangle of the texture's pixels. If the size differs from the stored one, the
    // storage is made again and its earlier contents are lost, so the other parts must be sent
    // again too.
    void uploadTexture(const Texture& texture, const PixelRect& rect) override {
        stats_.recordUpload(rect);
        auto it = textures_.find(texture.id());
        // A texture new to the GPU gets its storage and then only this rectangle: a big picture
        // may come in slices over several frames.
        if (it == textures_.end() || it->second.width != texture.width() ||
            it->second.height != texture.height())
            it = createTexture(texture, false);
        // glTexSubImage2D rejects a rectangle that reaches outside the texture.
        PixelRect r = clipped(rect, texture);
        if (r.empty()) return;
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // data() points at the whole picture, so GL is told its full row length and how many
        // pixels and rows to skip to reach the rectangle.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.data());
        // These settings are global. Left in place, they would shift the full upload in
        // createTexture.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }

    // Unknown ids are ignored. Should the texture be drawn again, bindTexture makes a new copy.
    void releaseTexture(uint64_t textureId) override {
        auto it = textures_.find(textureId);
        if (it == textures_.end()) return;
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }

    // Returns false before the first beginFrame, when there is no target yet. `out` is resized to
    // the render resolution, and rows run from the bottom up, as glReadPixels delivers them.
    bool readFrame(Texture& out) override {
        if (!fbo_) return false;
        std::vector<Color32> pixels(static_cast<size_t>(targetWidth_) * targetHeight_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Restores both bindings that resolved() moved, so drawing can continue after a capture in
        // the middle of a frame.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        out.resize(targetWidth_, targetHeight_);
        out.setPixels32(pixels);
        return true;
    }

private:
    // Intersects the rectangle with the texture. On a width of 16, x = -5 with w = 20 becomes x =
    // 0 with w = 15, while x = 20 with w = 4 gives a width of -4, meaning nothing is left.
    static PixelRect clipped(const PixelRect& r, const Texture& t) {
        int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        int x1 = std::min(r.x + r.w, t.width()), y1 = std::min(r.y + r.h, t.height());
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Asks the driver for a location once and then answers from the map. A name the program lacks
    // is remembered as -1, which glUniform calls ignore.
    GLint uniform(GLuint program, const char* name) {
        auto key = std::make_pair(program, name);
        auto it = uniforms_.find(key);
        if (it != uniforms_.end()) return it->second;
        return uniforms_[key] = glGetUniformLocation(program, name);
    }

    // Allocates storage at the texture's present size, under the existing GL name if there is one.
    // uploadTexture passes false, because it sends its own rectangle next; bindTexture passes
    // true, because the draw needs the picture now.
    std::unordered_map<uint64_t, GLTexture>::iterator createTexture(const Texture& texture,
                                                                    bool withPixels) {
        // Only a texture that gave its pixels to another backend is drawn here without them.
        if (withPixels && !texture.hasPixels())
            log::warning("render: texture '" + texture.name +
                         "' has no pixels to send; it shows blank");
        auto it = textures_.try_emplace(texture.id()).first;
        GLTexture& t = it->second;
        if (!t.id) glGenTextures(1, &t.id);
        t.width = texture.width();
        t.height = texture.height();
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     withPixels ? texture.data() : nullptr);
        return it;
    }

    // Binds to the active texture unit, creating the GPU copy on demand. A change of pixels at the
    // same size is not noticed here; it has to come through uploadTexture.
    void bindTexture(const Texture* texture) {
        if (!texture || texture->width() == 0 || texture->height() == 0) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return;
        }
        auto it = textures_.find(texture->id());
        if (it == textures_.end() || it->second.width != texture->width() ||
            it->second.height != texture->height())
            it = createTexture(*texture, true);
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        // Wrap and filter are set at each bind, so changes to the texture's fields show at the
        // next draw. The minifying filter matters even when unchanged: GL's default expects
        // mipmaps, which are not made here, and the texture would count as incomplete.
        GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    // Returns the GPU copy, uploading only when it is new or the mesh's version has moved on. The
    // reference stays good while other meshes are added, since unordered_map does not move its
    // elements.
    GLMesh& meshFor(const Mesh& mesh) {
        GLMesh& g = meshes_[&mesh];
        g.lastUsed = stats_.frames;
        if (g.vao && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.version = mesh.version();
        size_t n = mesh.vertices.size();
        std::vector<float> data;
        data.reserve(n * 12);
        bool colors = mesh.colors.size() == n;
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 p = mesh.vertices[i];
            // Missing normals become (0, 0, -1) and missing uvs (0, 0), so partly filled meshes
            // still give twelve floats per vertex.
            glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 0, -1);
            glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0);
            Color c = colors ? mesh.colors[i] : Color::white();
            data.insert(data.end(),
                        {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        std::vector<uint32_t> indices;
        g.ranges.clear();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& t = mesh.triangles(s);
            g.ranges.emplace_back(static_cast<uint32_t>(indices.size()),
                                  static_cast<uint32_t>(t.size()));
            for (uint32_t i : t)
                if (i < n) indices.push_back(i);
        }
        // The index buffer binding is stored in the vertex array, so the array has to be bound
        // before the buffer.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                     indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        // Position, normal, uv and colour start at floats 0, 3, 6 and 8 of a vertex of 12 floats,
        // or bytes 0, 12, 24 and 32 of 48.
        const int sizes[4] = {3, 3, 2, 4}, offsets[4] = {0, 3, 6, 8};
        for (int a = 0; a < 4; ++a) {
            if (a == 3 && !colors) {
                glDisableVertexAttribArray(3);
                continue;
            }
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsets[a] * sizeof(float)));
        }
        glBindVertexArray(0);
        return g;
    }

    // Does not zero the names, so the entry must not be used again: endFrame erases it at once and
    // the destructor is discarding the whole map.
    static void deleteMesh(GLMesh& g) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        glDeleteVertexArrays(1, &g.vao);
    }

    // Replaces the offscreen target. A size below 1 is raised to 1, since a framebuffer without
    // area is not usable.
    void makeTarget(int width, int height) {
        deleteTarget();
        targetWidth_ = std::max(width, 1);
        targetHeight_ = std::max(height, 1);
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A driver limit of 8 gives 4 samples. A limit of 1 gives 0, and then fbo_ itself is the
        // single-sampled frame and no resolve target is made.
        int samples = std::min(4, static_cast<int>(maxSamples));
        if (samples < 2) {
            samples = 0;
            log::warning(
                "render: the driver has no multisampling; edges are drawn without smoothing");
        }
        fbo_ = makeFramebuffer(samples, colorBuffer_, depthBuffer_);
        if (samples > 0) {
            GLuint unusedDepth = 0;
            resolveFbo_ = makeFramebuffer(0, resolveColor_, unusedDepth);
            // Resolving copies colour only. The resolve framebuffer is still bound from
            // makeFramebuffer, so deleting the buffer also detaches it and leaves a complete,
            // colour-only target.
            glDeleteRenderbuffers(1, &unusedDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }

    // Creates a framebuffer of the target size and leaves it bound. The caller owns the
    // framebuffer and both renderbuffers. With 0 samples the storage call gives ordinary
    // single-sampled buffers. An incomplete target is logged but still returned.
    GLuint makeFramebuffer(int samples, GLuint& color, GLuint& depth) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, targetWidth_,
                                         targetHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8,
                                         targetWidth_, targetHeight_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            log::error("render: the offscreen frame target is incomplete");
        return fbo;
    }

    // The frame as single-sampled pixels: the multisampled target resolved, or the target itself.
    GLuint resolved() {
        if (!resolveFbo_) return fbo_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // The resolve is a copy at equal size, as GL demands of a multisampled source. It leaves
        // the read binding on fbo_ and the draw binding on the resolve target, so callers bind
        // again afterwards.
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return resolveFbo_;
    }

    void deleteTarget() {
        if (!fbo_) return;
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colorBuffer_);
        glDeleteRenderbuffers(1, &depthBuffer_);
        // Zeroed names mark the target as absent: a second call does nothing and beginFrame knows
        // to build a new one.
        fbo_ = colorBuffer_ = depthBuffer_ = 0;
        if (resolveFbo_) {
            glDeleteFramebuffers(1, &resolveFbo_);
            glDeleteRenderbuffers(1, &resolveColor_);
            resolveFbo_ = resolveColor_ = 0;
        }
    }

    // Hashes the address of the name, and the pair compares it the same way, never the text. Names
    // must therefore be string literals or otherwise outlive the map; the same text at another
    // address merely costs one more lookup.
    struct PairHash {
        size_t operator()(const std::pair<GLuint, const char*>& p) const {
            return std::hash<const void*>()(p.second) ^ (static_cast<size_t>(p.first) << 1);
        }
    };

    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint meshProgram_ = 0, program2D_ = 0, vao2D_ = 0, vbo2D_ = 0, white_ = 0;
    GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;  // only with multisampling
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unordered_map<uint64_t, GLTexture> textures_;
    std::unordered_map<const Mesh*, GLMesh> meshes_;
    std::unordered_map<std::pair<GLuint, const char*>, GLint, PairHash> uniforms_;
};

}  // namespace

// Returns null when any step of init fails. The destructor then releases whatever had been
// created, and the reason is already in the log.
std::unique_ptr<RenderBackend> makeGLBackend(int windowWidth, int windowHeight,
                                             const std::string& title) {
    auto backend = std::make_unique<GLBackend>();
    if (!backend->init(windowWidth, windowHeight, title)) return nullptr;
    return backend;
}

}  // namespace eng
