#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr double kOne = 4294967296.0;  // positions step in 32.32 fixed point

// A unit step on a whole frame: a plain sum.
template <int Channels>
void mixCopy(const int16_t* a, int stride, int count, float gl, float gr, float* o) {
    constexpr int R = Channels > 1 ? 1 : 0;
    for (int k = 0; k < count; ++k) {
        o[2 * k] += a[k * stride] * gl;
        o[2 * k + 1] += a[k * stride + R] * gr;
    }
}

// Linear interpolation from fixed-point position p over frames of Channels floats each.
template <int Channels>
void mixSlice(const float* a, uint64_t p, uint64_t s, int count, float gl, float gr, float* o) {
    constexpr int R = Channels > 1 ? 1 : 0;
    constexpr float kFrac = 1.f / 4294967296.f;
    for (int k = 0; k < count; ++k) {
        const float* x = a + static_cast<int64_t>(p >> 32) * Channels;
        const float f = static_cast<float>(p & 0xFFFFFFFFu) * kFrac;
        // Read before the first store: the output might alias the slice, as far as the compiler
        // knows.
        const float l0 = x[0], l1 = x[Channels], r0 = x[R], r1 = x[Channels + R];
        o[2 * k] += (l0 + (l1 - l0) * f) * gl;
        o[2 * k + 1] += (r0 + (r1 - r0) * f) * gr;
        p += s;
    }
}

}  // namespace

void AudioMixer::publish() {
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & 3;
}

void AudioMixer::render(float* out, int frames) {
    if (middle_.load(std::memory_order_relaxed) & kFresh)
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & 3;
    const MixTable& table = tables_[front_];
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    if (!table.paused) {
        for (int i = 0; i < table.count; ++i) {
            const MixVoice& v = table.voices[i];
            Cursor& c = cursors_[i];
            if (v.generation == 0 || !v.clip) continue;
            if (c.generation != v.generation) {
                c = {v.generation, v.start, false};
                if (v.stream) v.stream->seek(v.start);
            }
            if (c.done || v.paused) continue;
            mixVoice(v, c, out, frames, table.volume);
        }
    }
    float peak = 0;
    for (int i = 0; i < frames * 2; ++i) {
        float s = std::clamp(out[i], -1.f, 1.f);
        out[i] = s;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > peak_.load(std::memory_order_relaxed)) peak_.store(peak, std::memory_order_relaxed);
    framesRendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

// Frames [pos, pos + count * step) where every read stays below the clip's last frame. Samples
// are 16-bit: the gains carry the scale to -1..1. Where the position does not step frame by
// frame, slices of the clip become floats first, in one pass the compiler vectorises: converting
// at each interpolated read made that loop about a third slower.
void AudioMixer::mixRun(const AudioClip& clip, double pos, double step, int count, float gl,
                        float gr, float* o) {
    const int16_t* d = clip.samples().data();
    const int ch = clip.channels();
    if (step == 1.0 && pos == std::floor(pos)) {
        const int16_t* a = d + static_cast<int64_t>(pos) * ch;
        if (ch == 1)
            mixCopy<1>(a, 1, count, gl, gr, o);
        else
            mixCopy<2>(a, ch, count, gl, gr, o);
        return;
    }
    uint64_t p = static_cast<uint64_t>(pos * kOne);
    const uint64_t s = static_cast<uint64_t>(step * kOne);
    // Positions below this one in a slice have their next frame in it too.
    constexpr uint64_t kRoom = static_cast<uint64_t>(kSliceFrames - 1) << 32;
    while (count > 0) {
        const int64_t first = static_cast<int64_t>(p >> 32);
        const uint64_t at = p & 0xFFFFFFFFu;
        const int n =
            s == 0 ? count : static_cast<int>(std::min<uint64_t>(count, (kRoom - at + s - 1) / s));
        const int64_t frames =
            static_cast<int64_t>((at + static_cast<uint64_t>(n - 1) * s) >> 32) + 2;
        const int16_t* src = d + first * ch;
        if (ch <= 2) {
            for (int64_t i = 0; i < frames * ch; ++i) slice_[static_cast<size_t>(i)] = src[i];
        } else {
            for (int64_t i = 0; i < frames; ++i) {
                slice_[static_cast<size_t>(2 * i)] = src[i * ch];
                slice_[static_cast<size_t>(2 * i + 1)] = src[i * ch + 1];
            }
        }
        if (ch == 1)
            mixSlice<1>(slice_.data(), at, s, n, gl, gr, o);
        else
            mixSlice<2>(slice_.data(), at, s, n, gl, gr, o);
        p += static_cast<uint64_t>(n) * s;
        o += 2 * n;
        count -= n;
    }
}

// Linear interpolation between neighbouring frames; the run up to the clip's last frame needs
// no bounds checks, the last frame interpolates towards the first (looping) or holds.
void AudioMixer::mixVoice(const MixVoice& v, Cursor& c, float* out, int frames, float volume) {
    const AudioClip& clip = *v.clip;
    const int ch = clip.channels();
    // A compressed clip that did not decode has no samples, whatever length its header states.
    const int64_t n = static_cast<int64_t>(clip.samples().size()) / ch;
    const int16_t* d = clip.samples().data();
    // Pitch within 0..3 as the sources' clocks keep it: a scene's huge pitch must not overflow the
    // fixed-point step.
    const double step =
        static_cast<double>(clip.frequency()) / deviceRate_ * std::min(3.f, std::max(0.f, v.pitch));
    // A power of two: scaling the gains instead of each sample gives the same bits.
    const float gl = v.gainLeft * volume / AudioClip::kFullScale,
                gr = v.gainRight * volume / AudioClip::kFullScale;
    const int right = ch > 1 ? 1 : 0;
    if (v.stream) {
        // Decoded floats are full scale already.
        if (step > 0)
            c.done = !v.stream->mix(c.position, step, v.loop, frames, v.gainLeft * volume,
                                    v.gainRight * volume, out);
        return;
    }
    if (n == 0 || step <= 0) {
        c.done = n == 0;
        return;
    }
    double pos = c.position;
    int done = 0;
    while (done < frames) {
        if (pos >= static_cast<double>(n)) {
            if (!v.loop) {
                c.done = true;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(n));
        }
        if (pos < static_cast<double>(n - 1)) {
            int64_t run =
                static_cast<int64_t>(std::ceil((static_cast<double>(n - 1) - pos) / step));
            int count = static_cast<int>(std::min<int64_t>(run, frames - done));
            mixRun(clip, pos, step, count, gl, gr, out + 2 * done);
            pos += count * step;
            done += count;
        } else {
            const int16_t* a = d + (n - 1) * ch;
            const int16_t* b = v.loop ? d : a;
            float f = static_cast<float>(pos - static_cast<double>(n - 1));
            float l0 = a[0], l1 = b[0], r0 = a[right], r1 = b[right];
            out[2 * done] += (l0 + (l1 - l0) * f) * gl;
            out[2 * done + 1] += (r0 + (r1 - r0) * f) * gr;
            pos += step;
            ++done;
        }
    }
    c.position = pos;
}

}  // namespace eng
