#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Frames [pos, pos + count * step) where every read stays below the clip's last frame. The
// position steps in 32.32 fixed point; a unit step on a whole frame is a plain copy. Samples are
// 16-bit: the gains carry the scale to -1..1.
template <int Channels>
void mixRunOf(const int16_t* d, int stride, double pos, double step, int count, float gl, float gr, float* o) {
    constexpr int R = Channels > 1 ? 1 : 0;
    if (step == 1.0 && pos == std::floor(pos)) {
        const int16_t* a = d + static_cast<int64_t>(pos) * stride;
        for (int k = 0; k < count; ++k) {
            o[2 * k] += a[k * stride] * gl;
            o[2 * k + 1] += a[k * stride + R] * gr;
        }
        return;
    }
    constexpr double kOne = 4294967296.0;
    uint64_t p = static_cast<uint64_t>(pos * kOne);
    const uint64_t s = static_cast<uint64_t>(step * kOne);
    constexpr float kFrac = 1.f / 4294967296.f;
    for (int k = 0; k < count; ++k) {
        const int16_t* a = d + static_cast<int64_t>(p >> 32) * stride;
        float f = static_cast<float>(p & 0xFFFFFFFFu) * kFrac;
        float l0 = a[0], l1 = a[stride], r0 = a[R], r1 = a[stride + R];
        o[2 * k] += (l0 + (l1 - l0) * f) * gl;
        o[2 * k + 1] += (r0 + (r1 - r0) * f) * gr;
        p += s;
    }
}

void mixRun(const int16_t* d, int ch, double pos, double step, int count, float gl, float gr, float* o) {
    if (ch == 1)
        mixRunOf<1>(d, 1, pos, step, count, gl, gr, o);
    else
        mixRunOf<2>(d, ch, pos, step, count, gl, gr, o);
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
            if (c.generation != v.generation) c = {v.generation, v.start, false};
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

// Linear interpolation between neighbouring frames; the run up to the clip's last frame needs
// no bounds checks, the last frame interpolates towards the first (looping) or holds.
void AudioMixer::mixVoice(const MixVoice& v, Cursor& c, float* out, int frames, float volume) {
    const AudioClip& clip = *v.clip;
    const int64_t n = clip.frames();
    const int ch = clip.channels();
    const int16_t* d = clip.samples().data();
    const double step = static_cast<double>(clip.frequency()) / deviceRate_ * std::max(0.f, v.pitch);
    // A power of two: scaling the gains instead of each sample gives the same bits.
    const float gl = v.gainLeft * volume / AudioClip::kFullScale, gr = v.gainRight * volume / AudioClip::kFullScale;
    const int right = ch > 1 ? 1 : 0;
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
            int64_t run = static_cast<int64_t>(std::ceil((static_cast<double>(n - 1) - pos) / step));
            int count = static_cast<int>(std::min<int64_t>(run, frames - done));
            mixRun(d, ch, pos, step, count, gl, gr, out + 2 * done);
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
