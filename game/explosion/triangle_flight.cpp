#include "game/explosion/triangle_flight.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>

#include "game/explosion/triangle_flight_avx2.h"

// The frame is compute-bound, not memory-bound, when written per triangle in scalar code. The
// portable path runs four triangles at a time with SSE2 (the baseline of every x86-64 build):
// the turns of a block are built side by side (one lane per triangle), then each triangle's
// front vertices, normals and tangents are turned by its matrix held as three column
// registers. CPUs with AVX2 and FMA take triangle_flight_avx2.cpp for all whole blocks of eight
// (in x86-64 builds: QV_HAS_AVX2_BUILD). WebAssembly runs the SSE2 path on its 128-bit SIMD.

namespace qv {

namespace {

constexpr float kPi = 3.14159265358979f;

using V = __m128;

V splat(float x) {
    return _mm_set1_ps(x);
}

// Lanes (A[a], A[b], B[c], B[d]).
template <int a, int b, int c, int d>
V pick(V A, V B) {
    return _mm_shuffle_ps(A, B, _MM_SHUFFLE(d, c, b, a));
}

// Lane i of A and lane j of B, then lane k of C and lane l of D: one component of four
// triangles gathered from three interleaved registers.
template <int i, int j, int k, int l>
V gather(V A, V B, V C, V D) {
    return pick<0, 2, 0, 2>(pick<i, i, j, j>(A, B), pick<k, k, l, l>(C, D));
}

// Four interleaved 3D vectors (12 floats) as one register per component, and back.
struct Soa3 {
    V x, y, z;
};

Soa3 load4(const float* p) {
    const V a0 = _mm_loadu_ps(p), a1 = _mm_loadu_ps(p + 4), a2 = _mm_loadu_ps(p + 8);
    // a0 = x0 y0 z0 x1, a1 = y1 z1 x2 y2, a2 = z2 x3 y3 z3
    return {gather<0, 3, 2, 1>(a0, a0, a1, a2), gather<1, 0, 3, 2>(a0, a1, a1, a2),
            gather<2, 1, 0, 3>(a0, a1, a2, a2)};
}

void store4(float* p, const Soa3& v) {
    _mm_storeu_ps(p, pick<0, 1, 0, 2>(_mm_unpacklo_ps(v.x, v.y), pick<0, 0, 1, 1>(v.z, v.x)));
    _mm_storeu_ps(p + 4, gather<1, 1, 2, 2>(v.y, v.z, v.x, v.y));
    _mm_storeu_ps(p + 8, gather<2, 3, 3, 3>(v.z, v.x, v.y, v.z));
}

// Sine and cosine of |x| <= pi/2 by their series, four at a time; the error is below 1e-7, as
// good as the library's for floats.
void sinCosHalfTurn(V x, V& s, V& c) {
    const V x2 = _mm_mul_ps(x, x);
    V ps = splat(-1.f / 39916800);
    for (float k : {1.f / 362880, -1.f / 5040, 1.f / 120, -1.f / 6, 1.f})
        ps = _mm_add_ps(_mm_mul_ps(ps, x2), splat(k));
    s = _mm_mul_ps(x, ps);
    V pc = splat(1.f / 479001600);
    for (float k : {-1.f / 3628800, 1.f / 40320, -1.f / 720, 1.f / 24, -0.5f, 1.f})
        pc = _mm_add_ps(_mm_mul_ps(pc, x2), splat(k));
    c = pc;
}

// One triangle's turn as matrix columns (w lanes zero) and its centre before and after the move.
struct Turn {
    V col[3];
    V centre, next;
};

// The turns of four triangles, by dt x spin degrees about their unit axes, and their moves.
void turnBlock(const Soa3& axis, V spin, const Soa3& centre, const Soa3& next, float dt,
               Turn out[4]) {
    V half = _mm_mul_ps(spin, splat(dt * (kPi / 360.f)));
    // q and -q are the same turn, so the half angle may be taken modulo pi (rounding to the
    // nearest multiple; a tie gives the same matrix either way).
    const V turns = _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(half, splat(1 / kPi))));
    half = _mm_sub_ps(half, _mm_mul_ps(turns, splat(kPi)));
    V s, w;
    sinCosHalfTurn(half, s, w);
    const V x = _mm_mul_ps(axis.x, s), y = _mm_mul_ps(axis.y, s), z = _mm_mul_ps(axis.z, s);
    const V two = splat(2), one = splat(1);
    const V xx = _mm_mul_ps(x, x), yy = _mm_mul_ps(y, y), zz = _mm_mul_ps(z, z);
    const V xy = _mm_mul_ps(x, y), xz = _mm_mul_ps(x, z), yz = _mm_mul_ps(y, z);
    const V wx = _mm_mul_ps(w, x), wy = _mm_mul_ps(w, y), wz = _mm_mul_ps(w, z);
    const V zero = _mm_setzero_ps();
    // Rows m0j, m1j, m2j of column j, plus a zero row, transposed into one column per triangle.
    V c0[4] = {_mm_sub_ps(one, _mm_mul_ps(two, _mm_add_ps(yy, zz))),
               _mm_mul_ps(two, _mm_add_ps(xy, wz)), _mm_mul_ps(two, _mm_sub_ps(xz, wy)), zero};
    V c1[4] = {_mm_mul_ps(two, _mm_sub_ps(xy, wz)),
               _mm_sub_ps(one, _mm_mul_ps(two, _mm_add_ps(xx, zz))),
               _mm_mul_ps(two, _mm_add_ps(yz, wx)), zero};
    V c2[4] = {_mm_mul_ps(two, _mm_add_ps(xz, wy)), _mm_mul_ps(two, _mm_sub_ps(yz, wx)),
               _mm_sub_ps(one, _mm_mul_ps(two, _mm_add_ps(xx, yy))), zero};
    V ce[4] = {centre.x, centre.y, centre.z, zero};
    V ne[4] = {next.x, next.y, next.z, zero};
    _MM_TRANSPOSE4_PS(c0[0], c0[1], c0[2], c0[3]);
    _MM_TRANSPOSE4_PS(c1[0], c1[1], c1[2], c1[3]);
    _MM_TRANSPOSE4_PS(c2[0], c2[1], c2[2], c2[3]);
    _MM_TRANSPOSE4_PS(ce[0], ce[1], ce[2], ce[3]);
    _MM_TRANSPOSE4_PS(ne[0], ne[1], ne[2], ne[3]);
    for (int t = 0; t < 4; ++t) out[t] = {{c0[t], c1[t], c2[t]}, ce[t], ne[t]};
}

// Lane i of v in all four lanes. The integer shuffle writes a new register (the float one would
// need a copy first), which saves a move per component.
template <int i>
V lane(V v) {
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), _MM_SHUFFLE(i, i, i, i)));
}

V turned(const Turn& q, V v) {
    return _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(q.col[0], lane<0>(v)), _mm_mul_ps(q.col[1], lane<1>(v))),
        _mm_mul_ps(q.col[2], lane<2>(v)));
}

// Writes the 18 floats of a triangle's six 3D vectors (f0, f1, f2, then b2, b1, b0) without
// touching the next triangle: the 4-float stores overlap, each filling the lane the one before
// left over, and the last vector goes out as 2 + 1 floats.
void storeSix(float* p, V f0, V f1, V f2, V b0, V b1, V b2) {
    _mm_storeu_ps(p, f0);
    _mm_storeu_ps(p + 3, f1);
    _mm_storeu_ps(p + 6, f2);
    _mm_storeu_ps(p + 9, b2);
    _mm_storeu_ps(p + 12, b1);
    _mm_storel_pi(reinterpret_cast<__m64*>(p + 15), b0);
    _mm_store_ss(p + 17, _mm_movehl_ps(b0, b0));
}

// A vec3 read as four floats: the fourth is the next vector's x (or, for the last vector of a
// triangle, a float that is still inside the triangle's 18), and the turn ignores it.
V load3(const float* p) {
    return _mm_loadu_ps(p);
}

void flyPositions(const Turn& q, float* p) {
    // The third front vertex is read with p + 6 .. p + 9, all inside the triangle.
    const V f0 = _mm_add_ps(turned(q, _mm_sub_ps(load3(p), q.centre)), q.next);
    const V f1 = _mm_add_ps(turned(q, _mm_sub_ps(load3(p + 3), q.centre)), q.next);
    const V f2 = _mm_add_ps(turned(q, _mm_sub_ps(load3(p + 6), q.centre)), q.next);
    storeSix(p, f0, f1, f2, f0, f1, f2);
}

V negated(V v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.f));
}

void flyNormals(const Turn& q, float* n) {
    const V f0 = turned(q, load3(n)), f1 = turned(q, load3(n + 3)), f2 = turned(q, load3(n + 6));
    storeSix(n, f0, f1, f2, negated(f0), negated(f1), negated(f2));
}

// The zero w lanes of the columns make w 0 (its sign may go either way).
void flyTangents(const Turn& q, float* t) {
    for (int j = 0; j < 3; ++j) {
        const V front = turned(q, _mm_loadu_ps(t + 4 * j));
        _mm_storeu_ps(t + 4 * j, front);
        _mm_storeu_ps(t + 4 * (5 - j), negated(front));
    }
}

// Triangles i .. i + 3, all of which exist.
void flyBlock(const TriangleFlight& f, size_t i, float dt, const Soa3& gravity, bool normals,
              bool tangents) {
    const Soa3 centre = load4(&f.centroids[i].x);
    const Soa3 direction = load4(&f.directions[i].x);
    const V step = _mm_mul_ps(splat(dt), _mm_loadu_ps(&f.speeds[i]));
    const Soa3 next{_mm_add_ps(_mm_add_ps(centre.x, _mm_mul_ps(direction.x, step)), gravity.x),
                    _mm_add_ps(_mm_add_ps(centre.y, _mm_mul_ps(direction.y, step)), gravity.y),
                    _mm_add_ps(_mm_add_ps(centre.z, _mm_mul_ps(direction.z, step)), gravity.z)};
    store4(&f.centroids[i].x, next);

    Turn turns[4];
    turnBlock(load4(&f.axes[i].x), _mm_loadu_ps(&f.spins[i]), centre, next, dt, turns);
    for (size_t t = 0; t < 4; ++t) {
        const size_t k = 6 * (i + t);
        flyPositions(turns[t], &f.vertices[k].x);
        if (normals) flyNormals(turns[t], &f.normals[k].x);
        if (tangents) flyTangents(turns[t], &f.tangents[k].x);
    }
}

// The last one to three triangles, run as a block over padded copies (the extra triangles are
// all zero, so they stay put).
void flyTail(const TriangleFlight& f, size_t i, size_t count, float dt, const Soa3& gravity,
             bool normals, bool tangents) {
    std::array<glm::vec3, 24> vertices{}, normalCopy{};
    std::array<glm::vec4, 24> tangentCopy{};
    std::array<glm::vec3, 4> centroids{}, directions{}, axes{};
    std::array<float, 4> speeds{}, spins{};
    const size_t corners = 6 * count;
    std::copy_n(&f.vertices[6 * i], corners, vertices.begin());
    if (normals) std::copy_n(&f.normals[6 * i], corners, normalCopy.begin());
    if (tangents) std::copy_n(&f.tangents[6 * i], corners, tangentCopy.begin());
    std::copy_n(&f.centroids[i], count, centroids.begin());
    std::copy_n(&f.directions[i], count, directions.begin());
    std::copy_n(&f.axes[i], count, axes.begin());
    std::copy_n(&f.speeds[i], count, speeds.begin());
    std::copy_n(&f.spins[i], count, spins.begin());
    flyBlock({vertices, normalCopy, tangentCopy, centroids, directions, axes, speeds, spins}, 0, dt,
             gravity, normals, tangents);
    std::copy_n(vertices.begin(), corners, &f.vertices[6 * i]);
    if (normals) std::copy_n(normalCopy.begin(), corners, &f.normals[6 * i]);
    if (tangents) std::copy_n(tangentCopy.begin(), corners, &f.tangents[6 * i]);
    std::copy_n(centroids.begin(), count, &f.centroids[i]);
}

}  // namespace

FlightPath fastestFlightPath() {
#ifdef QV_HAS_AVX2_BUILD
    // The check also covers the OS saving the 256-bit registers.
    static const FlightPath path = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                       ? FlightPath::Avx2Fma
                                       : FlightPath::Sse2;
    return path;
#else
    return FlightPath::Sse2;  // a CPU without an AVX2 build (WebAssembly's SIMD is 128 bits wide)
#endif
}

void flyTriangles(const TriangleFlight& f, float dt, const glm::vec3& gravityStep) {
    flyTriangles(f, dt, gravityStep, fastestFlightPath());
}

void flyTriangles(const TriangleFlight& f, float dt, const glm::vec3& gravityStep,
                  [[maybe_unused]] FlightPath path) {
    const size_t triangles =
        std::min({f.vertices.size() / 6, f.centroids.size(), f.directions.size(), f.axes.size(),
                  f.speeds.size(), f.spins.size()});
    const bool normals = triangles && f.normals.size() >= triangles * 6;
    const bool tangents = triangles && f.tangents.size() >= triangles * 6;
    size_t i = 0;
#ifdef QV_HAS_AVX2_BUILD
    if (path == FlightPath::Avx2Fma && fastestFlightPath() == FlightPath::Avx2Fma &&
        triangles >= 8) {
        const FlightBlocks blocks{&f.vertices.data()->x,
                                  normals ? &f.normals.data()->x : nullptr,
                                  tangents ? &f.tangents.data()->x : nullptr,
                                  &f.centroids.data()->x,
                                  &f.directions.data()->x,
                                  &f.axes.data()->x,
                                  f.speeds.data(),
                                  f.spins.data(),
                                  triangles / 8};
        flyBlocksAvx2(blocks, dt, gravityStep.x, gravityStep.y, gravityStep.z);
        i = 8 * blocks.blocks;
    }
#endif
    const Soa3 gravity{splat(gravityStep.x), splat(gravityStep.y), splat(gravityStep.z)};
    for (; i + 4 <= triangles; i += 4) flyBlock(f, i, dt, gravity, normals, tangents);
    if (i < triangles) flyTail(f, i, triangles - i, dt, gravity, normals, tangents);
}

}  // namespace qv
