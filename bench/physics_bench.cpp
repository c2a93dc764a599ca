// Physics hot paths: one fixed step of 200 boxes piling on a floor, and a ray cast against a
// 10,000-triangle mesh collider, with a brute-force ray-triangle loop as the naive baseline.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace eng;

void BM_Step200BoxesOnFloor(benchmark::State& state) {
    Engine engine;
    installPhysics(engine);
    PhysicsWorld& world = engine.subsystem<PhysicsSystem>()->world();
    GameObject* floor = engine.createObject("Floor");
    // Half the floor's height of 1 below zero, which puts its top face at y = 0.
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->addComponent<BoxCollider>()->size = {20, 1, 20};
    std::vector<GameObject*> boxes;
    // Lays the boxes out as four layers of 10 x 5, spaced 0.5 apart so that boxes of 0.3 start
    // with gaps of 0.2. Box 137 has x = 7, z = 3, y = 2 and goes to (1, 1.5, 0.25).
    auto place = [&] {
        for (size_t i = 0; i < boxes.size(); ++i) {
            auto x = static_cast<float>(i % 10), z = static_cast<float>(i / 10 % 5),
                 y = static_cast<float>(i / 50);
            boxes[i]->transform().localPosition = {x * 0.5f - 2.5f, 0.5f + y * 0.5f,
                                                   z * 0.5f - 1.25f};
            // Moving a box leaves its tilt and speed as they were, so both are set again; glm
            // takes w first, making this the identity rotation.
            boxes[i]->transform().localRotation = glm::quat(1, 0, 0, 0);
            boxes[i]->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
        }
    };
    for (int i = 0; i < 200; ++i) {
        GameObject* b = engine.createObject("Box");
        b->addComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        b->addComponent<Rigidbody>();
        boxes.push_back(b);
    }
    place();
    int steps = 0;
    for (auto _ : state) {
        // Steps the world directly, so the rest of an engine frame is not in the measurement.
        world.step(0.02f);
        // Every 6 s of simulation the pile starts again, so falling, piling and rest all count.
        if (++steps % 300 == 0) {
            state.PauseTiming();
            place();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Step200BoxesOnFloor)->Unit(benchmark::kMicrosecond);

// A 100 x 50 grid of quads (10,000 triangles) over x, y in [-5, 5] x [-2.5, 2.5] at z = 5.
std::shared_ptr<Mesh> gridMesh() {
    auto m = std::make_shared<Mesh>();
    const int nx = 100, ny = 50;
    // Both loops include their upper bound because 100 x 50 quads need 101 x 51 vertices.
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x) {
            float fx = static_cast<float>(x) / nx, fy = static_cast<float>(y) / ny;
            // The last term gives the grid a relief of 0 to 0.2 in z: x = 3, y = 2 gives 27 % 5 =
            // 2, hence 0.1.
            m->vertices.push_back(
                {fx * 10 - 5, fy * 5 - 2.5f, 0.05f * static_cast<float>((x * 7 + y * 3) % 5)});
            m->uv.push_back({fx, fy});
        }
    std::vector<uint32_t> tris;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            // Vertices are stored row by row, so r is the vertex one row above i. Quad x = 2, y =
            // 1 has i = 103 and r = 204, giving triangles (103, 204, 104) and (104, 204, 205).
            auto i = static_cast<uint32_t>(y * (nx + 1) + x);
            uint32_t r = i + nx + 1;
            tris.insert(tris.end(), {i, r, i + 1, i + 1, r, r + 1});
        }
    m->setTriangles(std::move(tris));
    m->recalculateBounds();
    return m;
}

std::vector<Ray> rays() {
    std::vector<Ray> out;
    for (int i = 0; i < 64; ++i) {
        // The multipliers scatter the rays, while the ranges, within 4.5 in x and 2.3 in y, keep
        // them inside the grid's edges at 5 and 2.5. Ray 1 starts near (-1.07, 0.44).
        float x = static_cast<float>((i * 37) % 97) / 97 * 9 - 4.5f;
        float y = static_cast<float>((i * 53) % 89) / 89 * 4.6f - 2.3f;
        out.push_back({{x, y, -5}, {0, 0, 1}});
    }
    return out;
}

void BM_RaycastMesh10kTriangles(benchmark::State& state) {
    Engine engine;
    installPhysics(engine);
    GameObject* o = engine.createObject("Grid");
    o->transform().localPosition = {0, 0, 5};
    o->addComponent<MeshCollider>()->sharedMesh = gridMesh();
    auto list = rays();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::raycast(list[i++ % list.size()], hit);
        benchmark::DoNotOptimize(hit);
    }
    // Every ray is aimed inside the grid, so one hit per iteration is expected; fewer would mean
    // that cheaper misses were timed.
    if (static_cast<benchmark::IterationCount>(hits) != state.iterations())
        state.SkipWithError("a ray missed the grid");
}
BENCHMARK(BM_RaycastMesh10kTriangles)->Unit(benchmark::kMicrosecond);

// Naive baseline: every triangle tested, no hierarchy.
void BM_RaycastMesh10kBruteForce(benchmark::State& state) {
    auto mesh = gridMesh();
    const auto& idx = mesh->triangles();
    std::vector<glm::vec3> v;
    // Applies by hand the z offset that the collider's object has in the other benchmark, so both
    // test the same geometry.
    for (const auto& p : mesh->vertices) v.push_back(p + glm::vec3(0, 0, 5));
    auto list = rays();
    size_t r = 0;
    for (auto _ : state) {
        const Ray& ray = list[r++ % list.size()];
        float best = 1e30f;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            // The Möller-Trumbore test: u and w are the hit's weights along edges e1 and e2, and d
            // is its distance along the ray.
            glm::vec3 a = v[idx[t]], e1 = v[idx[t + 1]] - a, e2 = v[idx[t + 2]] - a;
            glm::vec3 p = glm::cross(ray.direction, e2);
            float det = glm::dot(e1, p);
            // A determinant near zero means the ray runs parallel to the triangle, and the
            // divisions below would blow up.
            if (std::abs(det) < 1e-12f) continue;
            glm::vec3 s = ray.origin - a;
            float u = glm::dot(s, p) / det;
            if (u < 0 || u > 1) continue;
            glm::vec3 q = glm::cross(s, e1);
            float w = glm::dot(ray.direction, q) / det;
            if (w < 0 || u + w > 1) continue;
            float d = glm::dot(e2, q) / det;
            // The loop does not stop at the first hit, since a later triangle may be nearer; best
            // stays at 1e30 when nothing is hit.
            if (d >= 0 && d < best) best = d;
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_RaycastMesh10kBruteForce)->Unit(benchmark::kMicrosecond);

}  // namespace
