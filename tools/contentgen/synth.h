#pragma once
// Sound synthesis building blocks.
#include <cmath>
#include <cstdint>
#include <vector>

#include "rng.h"

namespace contentgen {

inline constexpr int kSampleRate = 44100;

// Mono or interleaved stereo samples in -1..1.
struct Sound {
    int channels = 1;
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size()) / channels; }
};

// A mono buffer of `seconds` with helpers that add voices into it.
class Voice {
public:
    explicit Voice(float seconds);
    std::vector<float>& data() { return buf_; }
    int length() const { return static_cast<int>(buf_.size()); }
    // Adds an oscillator whose frequency, loudness and brightness follow functions of time.
    // Shape: 0 sine, 1 triangle, 2 saw, 3 square; brightness 0..1 softens saw and square.
    template <class Freq, class Amp>
    void tone(float start, float seconds, int shape, Freq freq, Amp amp);
    // Noise through a one-pole low-pass whose cutoff (Hz) follows a function of time.
    template <class Cutoff, class Amp>
    void noise(float start, float seconds, Rng& rng, Cutoff cutoff, Amp amp);
    // Formant filter bank over the whole buffer (vowel-like colour), mixed with the dry sound.
    void formants(float f1, float f2, float wet);
    void normalise(float peak);
    Sound mono() const { return {1, buf_}; }

private:
    std::vector<float> buf_;
};

float oscillator(int shape, float phase);  // phase in turns
// Attack-decay envelope shape: rises over `attack` seconds, falls to 0 at `seconds`.
float envelope(float t, float attack, float seconds);

template <class Freq, class Amp>
void Voice::tone(float start, float seconds, int shape, Freq freq, Amp amp) {
    int s0 = static_cast<int>(start * kSampleRate), n = static_cast<int>(seconds * kSampleRate);
    double phase = 0;
    for (int i = 0; i < n && s0 + i < length(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        phase += freq(t) / kSampleRate;
        phase -= static_cast<double>(static_cast<long long>(phase));
        buf_[s0 + i] += oscillator(shape, static_cast<float>(phase)) * amp(t);
    }
}

template <class Cutoff, class Amp>
void Voice::noise(float start, float seconds, Rng& rng, Cutoff cutoff, Amp amp) {
    int s0 = static_cast<int>(start * kSampleRate), n = static_cast<int>(seconds * kSampleRate);
    float y = 0;
    for (int i = 0; i < n && s0 + i < length(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float a = 1.f - std::exp(-6.2831853f * cutoff(t) / kSampleRate);
        y += a * (rng.range(-1.f, 1.f) - y);
        buf_[s0 + i] += y * amp(t);
    }
}

}  // namespace contentgen
