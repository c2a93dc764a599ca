#include "engine/anim/mesh_fragmenter.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderers.h"

namespace eng {

ENG_REGISTER(MeshFragmenter) {
    b.field("trianglesPerFragment", &MeshFragmenter::trianglesPerFragment)
        .field("minSpeed", &MeshFragmenter::minSpeed)
        .field("maxSpeed", &MeshFragmenter::maxSpeed)
        .field("maxSpin", &MeshFragmenter::maxSpin)
        .field("lifetime", &MeshFragmenter::lifetime)
        .field("fadeTime", &MeshFragmenter::fadeTime)
        .field("useGravity", &MeshFragmenter::useGravity)
        .field("color", &MeshFragmenter::color)
        .message("Explode", &MeshFragmenter::explodeMessage);
}

void MeshFragmenter::explodeMessage() { explode(); }

bool MeshFragmenter::explode() { return explode(transform().position()); }

bool MeshFragmenter::explode(const glm::vec3& center) {
    std::shared_ptr<Mesh> source = mesh;
    if (!source)
        if (auto* filter = getComponent<MeshFilter>()) source = filter->mesh;
    if (!source || source->triangleCount() == 0) {
        log::error("MeshFragmenter on '" + name() + "': no mesh to break (set one or add a MeshFilter)");
        return false;
    }
    // The whole shell is gone; only its fragments are seen from now on.
    if (auto* renderer = getComponent<MeshRenderer>()) renderer->setEnabled(false);
    RandomSource& rnd = Engine::current().random();
    const glm::mat4 toWorld = transform().localToWorld();
    const std::vector<uint32_t> tris = source->allTriangles();
    const size_t vertexCount = source->vertices.size();
    const size_t per = static_cast<size_t>(std::max(1, trianglesPerFragment)) * 3;
    for (size_t first = 0; first + 3 <= tris.size(); first += per) {
        size_t last = std::min(tris.size() - tris.size() % 3, first + per);
        Fragment f;
        std::vector<glm::vec3> world;
        for (size_t i = first; i < last; ++i) {
            uint32_t v = tris[i];
            if (v >= vertexCount) continue;  // a bad index drops its triangle, not the burst
            world.push_back(glm::vec3(toWorld * glm::vec4(source->vertices[v], 1)));
        }
        world.resize(world.size() - world.size() % 3);
        if (world.empty()) continue;
        glm::vec3 c(0);
        for (const glm::vec3& p : world) c += p;
        c /= static_cast<float>(world.size());
        for (size_t i = 0; i < world.size(); i += 3) {
            glm::vec3 n = glm::cross(world[i + 1] - world[i], world[i + 2] - world[i]);
            float len = glm::length(n);
            f.normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
        }
        for (const glm::vec3& p : world) f.points.push_back(p - c);
        glm::vec3 away = c - center;
        float d = glm::length(away);
        glm::vec3 dir = d > 1e-5f ? away / d : rnd.onUnitSphere();
        f.position = c;
        f.velocity = dir * rnd.range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
        f.spinAxis = rnd.onUnitSphere();
        f.spinSpeed = rnd.range(0.f, std::max(0.f, maxSpin));
        fragments_.push_back(std::move(f));
    }
    return true;
}

void MeshFragmenter::update() { simulate(Time::deltaTime()); }

void MeshFragmenter::simulate(float dt) {
    const glm::vec3 gravity = useGravity ? glm::vec3(0, -9.81f, 0) : glm::vec3(0);
    const float fade = std::clamp(fadeTime, 0.f, lifetime);
    for (size_t i = 0; i < fragments_.size();) {
        Fragment& f = fragments_[i];
        f.age += dt;
        if (f.age >= lifetime) {
            fragments_[i] = std::move(fragments_.back());
            fragments_.pop_back();
            continue;
        }
        f.velocity += gravity * dt;
        f.position += f.velocity * dt;
        f.rotation = glm::normalize(glm::angleAxis(glm::radians(f.spinSpeed * dt), f.spinAxis) * f.rotation);
        float left = lifetime - f.age;
        f.alpha = fade > 0 && left < fade ? left / fade : 1.f;
        ++i;
    }
}

void MeshFragmenter::buildMesh(Mesh& out) const {
    out.clear();
    std::vector<uint32_t> indices;
    for (const Fragment& f : fragments_) {
        Color c{color.r, color.g, color.b, color.a * f.alpha};
        for (size_t i = 0; i + 3 <= f.points.size(); i += 3) {
            glm::vec3 n = f.rotation * f.normals[i / 3];
            auto base = static_cast<uint32_t>(out.vertices.size());
            for (int k = 0; k < 3; ++k) {
                out.vertices.push_back(f.position + f.rotation * f.points[i + k]);
                out.normals.push_back(n);
                out.colors.push_back(c);
            }
            for (int k = 0; k < 3; ++k) {
                out.vertices.push_back(out.vertices[base + k]);
                out.normals.push_back(-n);
                out.colors.push_back(c);
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base + 3, base + 5, base + 4});
        }
    }
    out.setTriangles(std::move(indices));
    out.recalculateBounds();
}

}  // namespace eng
