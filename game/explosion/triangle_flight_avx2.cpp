#include "game/explosion/triangle_flight_avx2.h"

#include <immintrin.h>

// One lane per triangle, eight triangles per block. The four-lane build spends most of its time
// broadcasting vector components and storing overlapping pieces; here each component of a
// corner is one register across the block, so a turn is nine multiply-adds per corner with no
// broadcast, and the shuffles are only the transposes between the interleaved arrays and these
// registers: about one shuffle per float moved, and one store per eight floats.

namespace qv {

namespace {

constexpr float kPi = 3.14159265358979f;

using V = __m256;

// Only the functions marked here are built for AVX2 + FMA, so no shared inline code from a
// header gets an AVX2 copy. The helpers pass registers in small arrays; inlined into the one
// entry point, the arrays stay in registers.
#define QV_AVX2_INLINE [[gnu::target("avx2,fma"), gnu::always_inline]] inline

QV_AVX2_INLINE V splat(float x) {
    return _mm256_set1_ps(x);
}
QV_AVX2_INLINE V negated(V v) {
    return _mm256_xor_ps(v, splat(-0.f));
}

struct Soa3 {
    V x, y, z;
};

// Eight interleaved 3D vectors (24 floats) as one register per component. Each 128-bit half
// holds four vectors (0-3 low, 4-7 high), whose components three in-lane shuffles gather.
QV_AVX2_INLINE Soa3 load8(const float* p) {
    const V m03 =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 12), 1);
    const V m14 =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4)), _mm_loadu_ps(p + 16), 1);
    const V m25 =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 8)), _mm_loadu_ps(p + 20), 1);
    // Per half: m03 = x0 y0 z0 x1, m14 = y1 z1 x2 y2, m25 = z2 x3 y3 z3.
    const V xy = _mm256_shuffle_ps(m14, m25, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
    const V yz = _mm256_shuffle_ps(m03, m14, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
    return {_mm256_shuffle_ps(m03, xy, _MM_SHUFFLE(2, 0, 3, 0)),
            _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)),
            _mm256_shuffle_ps(yz, m25, _MM_SHUFFLE(3, 0, 3, 1))};
}

QV_AVX2_INLINE void store8(float* p, const Soa3& v) {
    const V xy = _mm256_shuffle_ps(v.x, v.y, _MM_SHUFFLE(2, 0, 2, 0));  // x0 x2 y0 y2
    const V yz = _mm256_shuffle_ps(v.y, v.z, _MM_SHUFFLE(3, 1, 3, 1));  // y1 y3 z1 z3
    const V zx = _mm256_shuffle_ps(v.z, v.x, _MM_SHUFFLE(3, 1, 2, 0));  // z0 z2 x1 x3
    const V m03 = _mm256_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0));
    const V m14 = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    const V m25 = _mm256_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1));
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(m03, m14, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_blend_ps(m25, m03, 0xF0));
    _mm256_storeu_ps(p + 16, _mm256_permute2f128_ps(m14, m25, 0x31));
}

// Rows become columns: r[i] lane j takes r[j] lane i.
QV_AVX2_INLINE void transpose8(V r[8]) {
    V t[8], s[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        s[i] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(1, 0, 1, 0));
        s[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(3, 2, 3, 2));
        s[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(1, 0, 1, 0));
        s[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2f128_ps(s[i], s[i + 4], 0x20);
        r[i + 4] = _mm256_permute2f128_ps(s[i], s[i + 4], 0x31);
    }
}

// Sine and cosine of |x| <= pi/2 by their series (error below 1e-7).
QV_AVX2_INLINE void sinCosHalfTurn(V x, V& s, V& c) {
    constexpr float kSin[] = {1.f / 362880, -1.f / 5040, 1.f / 120, -1.f / 6, 1.f};
    constexpr float kCos[] = {-1.f / 3628800, 1.f / 40320, -1.f / 720, 1.f / 24, -0.5f, 1.f};
    const V x2 = _mm256_mul_ps(x, x);
    V ps = splat(-1.f / 39916800);
    for (float k : kSin) ps = _mm256_fmadd_ps(ps, x2, splat(k));
    s = _mm256_mul_ps(x, ps);
    V pc = splat(1.f / 479001600);
    for (float k : kCos) pc = _mm256_fmadd_ps(pc, x2, splat(k));
    c = pc;
}

// The block's turns as rotation matrices, m[row][column], one lane per triangle, and its
// centres before and after the move.
struct Frame {
    V m[3][3];
    Soa3 centre, next;
};

QV_AVX2_INLINE Frame frameOf(const FlightBlocks& f, size_t first, float dt, const Soa3& gravity) {
    Frame q;
    q.centre = load8(f.centroids + 3 * first);
    const Soa3 direction = load8(f.directions + 3 * first);
    const V step = _mm256_mul_ps(splat(dt), _mm256_loadu_ps(f.speeds + first));
    q.next = {_mm256_add_ps(_mm256_fmadd_ps(direction.x, step, q.centre.x), gravity.x),
              _mm256_add_ps(_mm256_fmadd_ps(direction.y, step, q.centre.y), gravity.y),
              _mm256_add_ps(_mm256_fmadd_ps(direction.z, step, q.centre.z), gravity.z)};

    V half = _mm256_mul_ps(_mm256_loadu_ps(f.spins + first), splat(dt * (kPi / 360.f)));
    // q and -q are the same turn, so the half angle is taken modulo pi.
    const V turns = _mm256_round_ps(_mm256_mul_ps(half, splat(1 / kPi)),
                                    _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    half = _mm256_fnmadd_ps(turns, splat(kPi), half);
    V s, w;
    sinCosHalfTurn(half, s, w);
    const Soa3 axis = load8(f.axes + 3 * first);
    const V x = _mm256_mul_ps(axis.x, s), y = _mm256_mul_ps(axis.y, s),
            z = _mm256_mul_ps(axis.z, s);
    const V two = splat(2), one = splat(1);
    const V xx = _mm256_mul_ps(x, x), yy = _mm256_mul_ps(y, y), zz = _mm256_mul_ps(z, z);
    const V xy = _mm256_mul_ps(x, y), xz = _mm256_mul_ps(x, z), yz = _mm256_mul_ps(y, z);
    const V wx = _mm256_mul_ps(w, x), wy = _mm256_mul_ps(w, y), wz = _mm256_mul_ps(w, z);
    q.m[0][0] = _mm256_fnmadd_ps(two, _mm256_add_ps(yy, zz), one);
    q.m[0][1] = _mm256_mul_ps(two, _mm256_sub_ps(xy, wz));
    q.m[0][2] = _mm256_mul_ps(two, _mm256_add_ps(xz, wy));
    q.m[1][0] = _mm256_mul_ps(two, _mm256_add_ps(xy, wz));
    q.m[1][1] = _mm256_fnmadd_ps(two, _mm256_add_ps(xx, zz), one);
    q.m[1][2] = _mm256_mul_ps(two, _mm256_sub_ps(yz, wx));
    q.m[2][0] = _mm256_mul_ps(two, _mm256_sub_ps(xz, wy));
    q.m[2][1] = _mm256_mul_ps(two, _mm256_add_ps(yz, wx));
    q.m[2][2] = _mm256_fnmadd_ps(two, _mm256_add_ps(xx, yy), one);
    return q;
}

// Row r of m x (x, y, z) + add.
QV_AVX2_INLINE V turnedRow(const Frame& q, int r, V x, V y, V z, V add) {
    return _mm256_fmadd_ps(q.m[r][0], x,
                           _mm256_fmadd_ps(q.m[r][1], y, _mm256_fmadd_ps(q.m[r][2], z, add)));
}

// The nine front floats (corner c, component k at 3c + k) of the block's eight triangles, as
// one register each. The first eight come from a transpose of the rows; the ninth is read one
// float at a time, which measured faster than the gather instruction.
QV_AVX2_INLINE void loadFronts(const float* p, V f[9]) {
    for (int t = 0; t < 8; ++t) f[t] = _mm256_loadu_ps(p + 18 * t);
    transpose8(f);
    f[8] = _mm256_setr_ps(p[8], p[26], p[44], p[62], p[80], p[98], p[116], p[134]);
}

// Writes the 18 floats of each triangle from column registers: `front` the nine of the front
// face, `back` the nine of the back face (its corners 2, 1, 0), as floats 0-7, 8-15 and 16-17.
QV_AVX2_INLINE void storeSixes(float* p, const V front[9], const V back[9]) {
    V a[8] = {front[0], front[1], front[2], front[3], front[4], front[5], front[6], front[7]};
    V b[8] = {front[8], back[0], back[1], back[2], back[3], back[4], back[5], back[6]};
    transpose8(a);
    transpose8(b);
    for (int t = 0; t < 8; ++t) {
        _mm256_storeu_ps(p + 18 * t, a[t]);
        _mm256_storeu_ps(p + 18 * t + 8, b[t]);
    }
    // The last pair: the unpacks hold triangles (0, 1 | 4, 5) and (2, 3 | 6, 7).
    const V lo = _mm256_unpacklo_ps(back[7], back[8]), hi = _mm256_unpackhi_ps(back[7], back[8]);
    const __m128 pairs[4] = {_mm256_castps256_ps128(lo), _mm256_castps256_ps128(hi),
                             _mm256_extractf128_ps(lo, 1), _mm256_extractf128_ps(hi, 1)};
    for (int k = 0; k < 4; ++k) {
        float* q = p + 16 + 18 * (2 * k);
        _mm_storel_pi(reinterpret_cast<__m64*>(q), pairs[k]);
        _mm_storeh_pi(reinterpret_cast<__m64*>(q + 18), pairs[k]);
    }
}

// The back corners 2, 1, 0 in column order.
QV_AVX2_INLINE void mirror(const V front[9], V back[9]) {
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) back[3 * c + k] = front[3 * (2 - c) + k];
}

QV_AVX2_INLINE void flyPositions(const Frame& q, float* p) {
    V f[9], back[9];
    loadFronts(p, f);
    const Soa3& c = q.centre;
    for (int j = 0; j < 9; j += 3) {
        const V x = _mm256_sub_ps(f[j], c.x), y = _mm256_sub_ps(f[j + 1], c.y),
                z = _mm256_sub_ps(f[j + 2], c.z);
        f[j] = turnedRow(q, 0, x, y, z, q.next.x);
        f[j + 1] = turnedRow(q, 1, x, y, z, q.next.y);
        f[j + 2] = turnedRow(q, 2, x, y, z, q.next.z);
    }
    mirror(f, back);
    storeSixes(p, f, back);
}

QV_AVX2_INLINE void flyNormals(const Frame& q, float* n) {
    V f[9], back[9];
    loadFronts(n, f);
    const V zero = _mm256_setzero_ps();
    for (int j = 0; j < 9; j += 3) {
        const V x = f[j], y = f[j + 1], z = f[j + 2];
        f[j] = turnedRow(q, 0, x, y, z, zero);
        f[j + 1] = turnedRow(q, 1, x, y, z, zero);
        f[j + 2] = turnedRow(q, 2, x, y, z, zero);
    }
    mirror(f, back);
    for (V& b : back) b = negated(b);
    storeSixes(n, f, back);
}

// One triangle's six tangents as three 8-float stores (front 0 and 1, front 2 and back 2, back 1
// and 0), from the low halves (0x20) or the high halves (0x31) of the registers.
template <int halves>
QV_AVX2_INLINE void storeTangentsOf(float* out, V f0, V f1, V f2, V b0, V b1, V b2) {
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(f0, f1, halves));
    _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(f2, b2, halves));
    _mm256_storeu_ps(out + 16, _mm256_permute2f128_ps(b1, b0, halves));
}

// Tangents are 4-float aligned, so they move through in-lane 4 x 4 transposes: register s
// holds triangle s in its low half and triangle s + 4 in its high half.
QV_AVX2_INLINE void flyTangents(const Frame& q, float* t) {
    V turned[3][4];  // [corner][s]: (x, y, z, +0)
    const V zero = _mm256_setzero_ps();
    for (int c = 0; c < 3; ++c) {
        V a[4];
        for (int s = 0; s < 4; ++s)
            a[s] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(t + 24 * s + 4 * c)),
                                        _mm_loadu_ps(t + 24 * (s + 4) + 4 * c), 1);
        const V xy01 = _mm256_unpacklo_ps(a[0], a[1]), zw01 = _mm256_unpackhi_ps(a[0], a[1]);
        const V xy23 = _mm256_unpacklo_ps(a[2], a[3]), zw23 = _mm256_unpackhi_ps(a[2], a[3]);
        const V x = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(1, 0, 1, 0));
        const V y = _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 2, 3, 2));
        const V z = _mm256_shuffle_ps(zw01, zw23, _MM_SHUFFLE(1, 0, 1, 0));
        const V ox = turnedRow(q, 0, x, y, z, zero), oy = turnedRow(q, 1, x, y, z, zero),
                oz = turnedRow(q, 2, x, y, z, zero);
        const V xyLo = _mm256_unpacklo_ps(ox, oy), xyHi = _mm256_unpackhi_ps(ox, oy);
        const V zwLo = _mm256_unpacklo_ps(oz, zero), zwHi = _mm256_unpackhi_ps(oz, zero);
        turned[c][0] = _mm256_shuffle_ps(xyLo, zwLo, _MM_SHUFFLE(1, 0, 1, 0));
        turned[c][1] = _mm256_shuffle_ps(xyLo, zwLo, _MM_SHUFFLE(3, 2, 3, 2));
        turned[c][2] = _mm256_shuffle_ps(xyHi, zwHi, _MM_SHUFFLE(1, 0, 1, 0));
        turned[c][3] = _mm256_shuffle_ps(xyHi, zwHi, _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int s = 0; s < 4; ++s) {
        const V f0 = turned[0][s], f1 = turned[1][s], f2 = turned[2][s];
        const V b0 = negated(f0), b1 = negated(f1), b2 = negated(f2);
        storeTangentsOf<0x20>(t + 24 * s, f0, f1, f2, b0, b1, b2);
        storeTangentsOf<0x31>(t + 24 * (s + 4), f0, f1, f2, b0, b1, b2);
    }
}

}  // namespace

[[gnu::target("avx2,fma")]] void flyBlocksAvx2(const FlightBlocks& f, float dt, float gravityX,
                                               float gravityY, float gravityZ) {
    const Soa3 gravity{splat(gravityX), splat(gravityY), splat(gravityZ)};
    for (size_t b = 0; b < f.blocks; ++b) {
        const size_t first = 8 * b;
        const Frame q = frameOf(f, first, dt, gravity);
        store8(f.centroids + 3 * first, q.next);
        flyPositions(q, f.vertices + 6 * 3 * first);
        if (f.normals) flyNormals(q, f.normals + 6 * 3 * first);
        if (f.tangents) flyTangents(q, f.tangents + 6 * 4 * first);
    }
}

}  // namespace qv
