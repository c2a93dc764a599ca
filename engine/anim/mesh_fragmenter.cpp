/*
 * Cuts a mesh into groups of consecutive triangles and flies each group as a small rigid body that
 * collides with nothing. A burst bakes the triangles into world space and appends the groups to
 * one list, so fragments of an earlier burst keep flying. Each step ages, moves and spins the
 * list, then rebuilds a single mesh from it and converts that into the space of a child object,
 * whose renderer draws it. The child is made once and reused, hidden whenever the list is empty.
 */
#include "engine/anim/mesh_fragmenter.h"

#include <algorithm>
#include <cmath>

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

void MeshFragmenter::explodeMessage() {
    explode();
}

bool MeshFragmenter::explode() {
    return explode(transform().position());
}

bool MeshFragmenter::explode(const glm::vec3& center) {
    // Works on a local pointer, so the `mesh` field stays unset when the filter's mesh is used and
    // a later burst looks the filter up again.
    std::shared_ptr<Mesh> source = mesh;
    if (!source)
        if (auto* filter = getComponent<MeshFilter>()) source = filter->mesh;
    if (!source || source->triangleCount() == 0) {
        log::error("MeshFragmenter on '" + name() +
                   "': no mesh to break (set one or add a MeshFilter)");
        return false;
    }
    // The whole shell is gone; only its fragments are seen from now on, in its materials.
    std::vector<std::shared_ptr<Material>> materials;
    if (auto* renderer = getComponent<MeshRenderer>()) {
        materials = renderer->materials;
        renderer->setEnabled(false);
    }
    RandomSource& rnd = Engine::current().random();
    const glm::mat4 toWorld = transform().localToWorld();
    std::vector<uint32_t> tris;
    std::vector<int> triSubMesh;
    for (int s = 0; s < source->subMeshCount(); ++s) {
        const std::vector<uint32_t>& t = source->triangles(s);
        // Leftover indices are cut off (7 become 6) so that triangle t starts at tris[t * 3] and
        // matches triSubMesh[t] across sub-meshes.
        tris.insert(tris.end(), t.begin(), t.end() - static_cast<std::ptrdiff_t>(t.size() % 3));
        triSubMesh.insert(triSubMesh.end(), t.size() / 3, s);
    }
    const size_t vertexCount = source->vertices.size();
    // Indices are checked against the vertex count only, so UVs are read only when there is one
    // for each vertex.
    const bool hasUV = source->uv.size() == vertexCount;
    // At least 1, or the loop below would not advance. Five triangles at 2 each give fragments of
    // 2, 2 and 1.
    const size_t per = static_cast<size_t>(std::max(1, trianglesPerFragment));
    for (size_t first = 0; first < triSubMesh.size(); first += per) {
        Fragment f;
        std::vector<glm::vec3> world;
        for (size_t t = first; t < std::min(triSubMesh.size(), first + per); ++t) {
            const uint32_t* v = &tris[t * 3];
            if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount)
                continue;  // a bad index drops its triangle, not the burst
            for (int k = 0; k < 3; ++k) {
                world.push_back(glm::vec3(toWorld * glm::vec4(source->vertices[v[k]], 1)));
                if (hasUV) f.uv.push_back(source->uv[v[k]]);
            }
            // Kept for each triangle because a fragment may straddle two sub-meshes.
            f.subMeshes.push_back(triSubMesh[t]);
        }
        // With all its triangles dropped there is no centre to average: the division would be by
        // zero.
        if (world.empty()) continue;
        glm::vec3 c(0);
        for (const glm::vec3& p : world) c += p;
        c /= static_cast<float>(world.size());
        for (size_t i = 0; i < world.size(); i += 3) {
            glm::vec3 n = glm::cross(world[i + 1] - world[i], world[i + 2] - world[i]);
            float len = glm::length(n);
            // A triangle without area has no normal; an upward one avoids dividing by zero.
            f.normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
        }
        // Corners are stored relative to the centre so that rotation spins the fragment in place;
        // adding the position back gives the world corner.
        for (const glm::vec3& p : world) f.points.push_back(p - c);
        glm::vec3 away = c - center;
        float d = glm::length(away);
        // A fragment centred on the blast point has no direction away from it, so it gets a random
        // one.
        glm::vec3 dir = d > 1e-5f ? away / d : rnd.onUnitSphere();
        f.position = c;
        // Ordered here, so the two speeds may be set either way round.
        f.velocity = dir * rnd.range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
        f.spinAxis = rnd.onUnitSphere();
        f.spinSpeed = rnd.range(0.f, std::max(0.f, maxSpin));
        fragments_.push_back(std::move(f));
    }
    // Never shrinks: fragments of an earlier burst may still carry higher sub-mesh numbers.
    subMeshCount_ = std::max(subMeshCount_, source->subMeshCount());
    // Must come before refreshPieces(), which does nothing until the child exists.
    preparePieces(materials);
    refreshPieces();
    return true;
}

void MeshFragmenter::preparePieces(const std::vector<std::shared_ptr<Material>>& sourceMaterials) {
    GameObject* pieces = pieces_.get();
    if (!pieces) {
        pieces = Engine::current().createObject("Fragments", &transform());
        pieces->layer = gameObject().layer;
        drawn_ = std::make_shared<Mesh>();
        drawn_->name = name() + " Fragments";
        pieces->addComponent<MeshFilter>()->mesh = drawn_;
        pieces->addComponent<MeshRenderer>();
        pieces_ = pieces;
    }
    // Transparent twins, so that the fade in the vertex alpha shows.
    auto* renderer = pieces->getComponent<MeshRenderer>();
    renderer->materials.clear();
    for (const auto& m : sourceMaterials) {
        if (!m) continue;
        // A copy, since changing the shader on the original would alter every object sharing that
        // material.
        auto twin = std::make_shared<Material>(*m);
        twin->setShader(Shader::transparentVariant(*m->shader()));
        renderer->materials.push_back(std::move(twin));
    }
    if (renderer->materials.empty())
        renderer->materials.push_back(
            std::make_shared<Material>(Shader::find("Transparent/Diffuse")));
}

void MeshFragmenter::refreshPieces() {
    GameObject* pieces = pieces_.get();
    if (!pieces) return;
    // The fragments are world-space; the child draws them through this object's transform.
    const glm::mat4 toWorld = pieces->transform().localToWorld();
    // The inverse below needs a determinant clear of zero. A uniform scale of 0.001 gives 1e-9 and
    // passes; 0.00005 gives about 1e-13 and counts as nothing.
    const bool invertible = std::abs(glm::determinant(toWorld)) > 1e-12f;
    if (!invertible && !fragments_.empty() && !warnedSingular_) {
        log::warning("MeshFragmenter on '" + name() +
                     "': its object is scaled to nothing, fragments not drawn");
        // Not reset, so the warning comes once per component and not on every frame.
        warnedSingular_ = true;
    }
    if (fragments_.empty() || !invertible) {
        // Clears and hides once; later frames without fragments find the child inactive and skip
        // the work.
        if (pieces->activeSelf()) {
            drawn_->clear();
            pieces->setActive(false);
        }
        return;
    }
    buildMesh(*drawn_);
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // Normals transform by the inverse transpose of the matrix used for points. Points go by the
    // inverse of toWorld here, which leaves its plain transpose.
    const glm::mat3 normalToLocal = glm::transpose(glm::mat3(toWorld));
    for (glm::vec3& v : drawn_->vertices) v = glm::vec3(toLocal * glm::vec4(v, 1));
    for (glm::vec3& n : drawn_->normals) n = glm::normalize(normalToLocal * n);
    drawn_->recalculateBounds();
    drawn_->markChanged();
    pieces->setActive(true);
}

void MeshFragmenter::update() {
    simulate(Time::deltaTime());
}

void MeshFragmenter::simulate(float dt) {
    const glm::vec3 gravity = useGravity ? glm::vec3(0, -9.81f, 0) : glm::vec3(0);
    // Kept within the lifetime, so a fragment starts fully opaque even when fadeTime is longer.
    const float fade = std::clamp(fadeTime, 0.f, lifetime);
    for (size_t i = 0; i < fragments_.size();) {
        Fragment& f = fragments_[i];
        f.age += dt;
        if (f.age >= lifetime) {
            // The last fragment fills the gap and `i` stays put, so the moved one is still stepped
            // this time. The order of the list is not kept.
            fragments_[i] = std::move(fragments_.back());
            fragments_.pop_back();
            continue;
        }
        f.velocity += gravity * dt;
        f.position += f.velocity * dt;
        // Normalized each step, as accumulated rounding would otherwise distort the fragment.
        f.rotation =
            glm::normalize(glm::angleAxis(glm::radians(f.spinSpeed * dt), f.spinAxis) * f.rotation);
        float left = lifetime - f.age;
        // With lifetime 2 and fade 1, an age of 1.5 leaves 0.5 s and gives alpha 0.5.
        f.alpha = fade > 0 && left < fade ? left / fade : 1.f;
        ++i;
    }
    // Needed with an empty list too: this is what hides the child after the last fragment dies.
    refreshPieces();
}

void MeshFragmenter::buildMesh(Mesh& out) const {
    out.clear();
    // One list per sub-mesh. The count starts at 1, so the clamp to the last list below has one to
    // land on.
    std::vector<std::vector<uint32_t>> indices(static_cast<size_t>(subMeshCount_));
    for (const Fragment& f : fragments_) {
        Color c{color.r, color.g, color.b, color.a * f.alpha};
        const bool hasUV = f.uv.size() == f.points.size();
        for (size_t i = 0; i + 3 <= f.points.size(); i += 3) {
            glm::vec3 n = f.rotation * f.normals[i / 3];
            auto base = static_cast<uint32_t>(out.vertices.size());
            // The back side needs its own three vertices, because its normals are opposite.
            for (int side = 0; side < 2; ++side)
                for (size_t k = 0; k < 3; ++k) {
                    out.vertices.push_back(f.position + f.rotation * f.points[i + k]);
                    out.normals.push_back(side ? -n : n);
                    out.uv.push_back(hasUV ? f.uv[i + k] : glm::vec2(0));
                    out.colors.push_back(c);
                }
            size_t s = i / 3 < f.subMeshes.size() ? static_cast<size_t>(f.subMeshes[i / 3]) : 0;
            std::vector<uint32_t>& into = indices[std::min(s, indices.size() - 1)];
            // The second triple swaps its last two corners, reversing the winding so that it faces
            // the other way.
            into.insert(into.end(), {base, base + 1, base + 2, base + 3, base + 5, base + 4});
        }
    }
    // Empty lists are set as well, so sub-mesh numbers keep matching their materials.
    for (size_t s = 0; s < indices.size(); ++s)
        out.setTriangles(std::move(indices[s]), static_cast<int>(s));
    out.recalculateBounds();
}

}  // namespace eng
