/*
 * Supplies the waveforms, gain curve, vowel filter and levelling from which sounds are made. The
 * filter and levelling rewrite the whole buffer, so they belong after the layers are in.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

Voice::Voice(float seconds) : buf_(static_cast<size_t>(seconds * kSampleRate), 0.f) {}

// Phase runs from 0 to 1 per cycle. The square wave is held to 0.8, and unlisted shapes give a
// sine.
float oscillator(int shape, float phase) {
    switch (shape) {
        case 1:
            return 4.f * std::fabs(phase - 0.5f) - 1.f;
        case 2:
            return 2.f * phase - 1.f;
        case 3:
            return phase < 0.5f ? 0.8f : -0.8f;
        default:
            return std::sin(6.2831853f * phase);
    }
}

// Linear rise, then a squared fall: attack 0.05 over 0.55 s gives 0.25 at 0.3 s.
float envelope(float t, float attack, float seconds) {
    if (t < 0 || t > seconds) return 0;
    if (t < attack) return t / attack;
    float rest = (seconds - t) / std::max(1e-4f, seconds - attack);
    return rest * rest;
}

void Voice::formants(float f1, float f2, float wet) {
    // Two resonant band-passes (biquads) pick out the vowel's formants.
    auto band = [&](float f, float q) {
        std::vector<float> out(buf_.size());
        float w = 6.2831853f * f / kSampleRate, alpha = std::sin(w) / (2 * q);
        float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < buf_.size(); ++i) {
            float x = buf_[i];
            float y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
        return out;
    };
    // Both bands read the unfiltered buffer, so it may only be overwritten afterwards.
    std::vector<float> a = band(f1, 5), b = band(f2, 6);
    for (size_t i = 0; i < buf_.size(); ++i)
        buf_[i] = buf_[i] * (1 - wet) + (a[i] + b[i] * 0.7f) * wet * 2.5f;
}

void Voice::normalise(float peak) {
    float m = 0;
    for (float s : buf_) m = std::max(m, std::fabs(s));
    // Silence is left alone instead of being divided by almost zero.
    if (m < 1e-6f) return;
    for (float& s : buf_) s *= peak / m;
    // Short fades so no file starts or ends with a click.
    int fade = std::min(length() / 4, kSampleRate / 200);
    // Each fade lasts 5 ms, or a quarter of a very short buffer, so the two never overlap.
    for (int i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / fade;
        buf_[i] *= g;
        buf_[length() - 1 - i] *= g;
    }
}

}  // namespace contentgen
