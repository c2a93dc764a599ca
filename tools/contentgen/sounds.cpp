/*
 * Builds the toy calls and game effects by layering tones and noise in a Voice, levelling the mix
 * and taking it out as mono. Pitch, filter and gain are passed as functions of time, which the
 * small helpers here produce. Toy calls also pass through formant filters and are cut to length,
 * while effects keep their whole buffer. Random numbers come from generators with fixed seeds, so
 * adding or removing a draw alters what is drawn after it.
 */
#include "sounds.h"

#include <cmath>

#include "generate.h"
#include "output_files.h"
#include "toys.h"

namespace contentgen {

namespace {

constexpr float kTau = 6.2831853f;

// Wraps a fixed value as a function of time, for places that expect a curve.
auto constant(float v) {
    return [v](float) { return v; };
}
auto env(float attack, float seconds, float gain = 1.f) {
    return [=](float t) { return gain * envelope(t, attack, seconds); };
}

// The pitch arches up and back while sinking 15% overall: base 520 with bend 0.5 peaks near 720
// and ends at 442.
void meow(Voice& v, float start, float len, float base, float bend) {
    v.tone(
        start, len, 2,
        [=](float t) {
            return base * (1 + bend * std::sin(kTau / 2 * t / len)) * (1 - 0.15f * t / len);
        },
        env(0.05f, len, 0.5f));
}

// Pitch drops from 1.3 to 1.06 times the base in 0.16 s, with a burst of noise over the first 60%
// to roughen the onset.
void bark(Voice& v, Rng& rng, float start, float base) {
    float len = 0.16f;
    v.tone(
        start, len, 2, [=](float t) { return base * (1.3f - 1.5f * t); }, env(0.005f, len, 0.6f));
    v.noise(start, len * 0.6f, rng, constant(2500), env(0.002f, len * 0.6f, 0.35f));
}

// Slide is the relative pitch change by the end, so 0.9 nearly doubles it. The louder layer wavers
// by 3% seven times a second; the quieter one stays steady beneath it.
void syllable(Voice& v, float start, float len, float pitch, float slide) {
    v.tone(
        start, len, 1,
        [=](float t) {
            return pitch * (1 + slide * t / len) * (1 + 0.03f * std::sin(kTau * 7 * t));
        },
        env(0.02f, len, 0.6f));
    v.tone(
        start, len, 2, [=](float t) { return pitch * (1 + slide * t / len); },
        env(0.02f, len, 0.15f));
}

// The second partial sits slightly off the octave and dies away faster, so the strike is bright
// and the tail is pure.
void chime(Voice& v, float start, float freq, float len, float gain) {
    v.tone(start, len, 0, constant(freq),
           [=](float t) { return gain * std::exp(-5 * t / len) * envelope(t, 0.003f, len); });
    v.tone(start, len, 0, constant(freq * 2.01f), [=](float t) {
        return gain * 0.3f * std::exp(-8 * t / len) * envelope(t, 0.003f, len);
    });
}

// The seed depends on toy and variant, and any variant other than 0 selects the second call. The
// length result is in seconds and must cover the last note, yet stay within the 1.4 s buffer.
Sound familyCall(int number, int variant, float& length) {
    Rng rng(static_cast<uint64_t>(number) * 977 + static_cast<uint64_t>(variant) * 13);
    // Spreads toys over eleven pitch steps from 0.8 to 1.3: number 1 gives 37 % 11 = 4 and a
    // factor of 1.0, number 2 gives 8 and 1.2.
    float pf = 0.8f + 0.05f * static_cast<float>((number * 37) % 11);
    Family family = toyFamily(number);
    Voice v(1.4f);
    float f1 = 800, f2 = 1800;
    switch (family) {
        case Family::Cat:
            if (variant == 0) {
                meow(v, 0.02f, rng.range(0.55f, 0.8f), 520 * pf, rng.range(0.4f, 0.7f));
            } else {
                meow(v, 0.02f, 0.28f, 640 * pf, 0.5f);
                meow(v, 0.38f, 0.34f, 600 * pf, 0.6f);
            }
            f1 = 900;
            f2 = 2000;
            length = variant == 0 ? 0.85f : 0.8f;
            break;
        case Family::Dog: {
            int barks = variant == 0 ? 2 : 3;
            for (int i = 0; i < barks; ++i)
                bark(v, rng, 0.02f + i * 0.24f, 380 * pf * (1 + 0.05f * i));
            f1 = 650;
            f2 = 1400;
            // Two barks give 0.78 s, three give 1.02 s; the last bark ends at 0.42 s or 0.66 s,
            // well inside.
            length = 0.3f + 0.24f * barks;
            break;
        }
        case Family::Human: {
            if (variant == 0) {
                // Three to five syllables, so the call lasts 0.71 to 1.05 s.
                int n = 3 + rng.below(3);
                for (int i = 0; i < n; ++i)
                    syllable(v, 0.02f + i * 0.17f, 0.15f, rng.range(300, 480) * pf,
                             rng.range(-0.2f, 0.3f));
                length = 0.1f + n * 0.17f + 0.1f;
            } else {
                syllable(v, 0.02f, 0.45f, 380 * pf, 0.9f);  // "yay!"
                length = 0.55f;
            }
            f1 = 750;
            f2 = 1250 + 300 * rng.unit();
            break;
        }
        case Family::Horse:
            if (variant == 0) {
                float len = 1.1f;
                // The whinny falls from 820 to 440 times the toy's factor, with a fast 12% wobble.
                v.tone(
                    0.02f, len, 2,
                    [=](float t) {
                        return (820 - 380 * t / len) * pf * (1 + 0.12f * std::sin(kTau * 13 * t));
                    },
                    env(0.04f, len, 0.5f));
                v.noise(0.02f, len, rng, constant(1800), env(0.1f, len, 0.12f));
                length = 1.2f;
            } else {
                v.noise(0.02f, 0.25f, rng, constant(600), env(0.01f, 0.25f, 0.8f));  // snort
                v.tone(
                    0.3f, 0.5f, 2,
                    [=](float t) {
                        return (700 - 200 * t) * pf * (1 + 0.1f * std::sin(kTau * 12 * t));
                    },
                    env(0.03f, 0.5f, 0.45f));
                length = 0.9f;
            }
            f1 = 850;
            f2 = 1500;
            break;
        case Family::TRex: {
            float len = variant == 0 ? 1.0f : 0.55f;
            float base = (variant == 0 ? 150 : 220) * pf;
            v.tone(
                0.02f, len, 2,
                [=](float t) { return base * (1 + 0.5f * std::sin(kTau / 2 * t / len)); },
                [=](float t) {
                    // The flutter moves the gain between 0.6 and 1.0 of the envelope 28 times a
                    // second, which gives the roar its growl.
                    return envelope(t, 0.08f, len) * 0.5f * (0.8f + 0.2f * std::sin(kTau * 28 * t));
                });
            v.tone(
                0.02f, len, 2,
                [=](float t) { return 2 * base * (1 + 0.5f * std::sin(kTau / 2 * t / len)); },
                env(0.08f, len, 0.2f));
            v.noise(0.02f, len, rng, constant(900), env(0.05f, len, 0.3f));
            f1 = 520;
            f2 = 1100;
            length = len + 0.1f;
            break;
        }
        case Family::Dinosaur:
            if (variant == 0) {
                float len = 0.7f;
                v.tone(
                    0.02f, len, 3, [=](float t) { return 260 * pf * (1 + 0.4f * t / len); },
                    env(0.05f, len, 0.4f));
                length = 0.8f;
            } else {
                for (int i = 0; i < 3; ++i)
                    v.tone(
                        0.02f + i * 0.15f, 0.12f, 1, [=](float t) { return (900 + 2500 * t) * pf; },
                        env(0.01f, 0.12f, 0.5f));
                length = 0.6f;
            }
            f1 = 700;
            f2 = 1200;
            break;
    }
    // Filtering changes the level, so it has to come before normalising.
    v.formants(f1, f2, 0.55f);
    v.normalise(0.85f);
    Sound s = v.mono();
    // Every length set above is at most 1.2 s, so this only shortens the sound. The cut removes
    // the end fade made by normalise, hence the new fade over the last 200 samples, down to zero.
    s.samples.resize(static_cast<size_t>(length * kSampleRate));
    for (int i = 0; i < 200 && i < s.frames(); ++i)
        s.samples[s.samples.size() - 1 - i] *= i / 200.f;
    return s;
}

}  // namespace

Sound toyVoice(int number, int variant) {
    float length = 0;
    return familyCall(number, variant, length);
}

// The sparkle is appended, not mixed in, and both parts fade to silence at the join. Its last note
// starts at 0.21 s and ends at 0.56 s, inside the 0.6 s buffer.
Sound albumVoice(int number) {
    Sound call = toyVoice(number, 0);
    Voice sparkle(0.6f);
    const float notes[] = {1046.5f, 1318.5f, 1568.f, 2093.f};
    for (int i = 0; i < 4; ++i) chime(sparkle, i * 0.07f, notes[i], 0.35f, 0.3f);
    sparkle.normalise(0.6f);
    call.samples.insert(call.samples.end(), sparkle.data().begin(), sparkle.data().end());
    return call;
}

// One generator runs through all the effects in order, so moving a block changes the random
// details of those after it.
std::vector<NamedSound> effectSounds() {
    std::vector<NamedSound> out;
    Rng rng(4242);
    for (int i = 0; i < 3; ++i) {
        Voice v(0.6f);
        // Gives 10, 13 and 16 strokes a second. The gain uses half the rate because the absolute
        // sine peaks twice per cycle.
        float rate = 10.f + 3 * i;
        v.noise(
            0, 0.6f, rng, [=](float t) { return 2500 + 1500 * std::sin(kTau * rate * t); },
            [=](float t) {
                return (0.5f + 0.5f * std::fabs(std::sin(kTau * rate / 2 * t))) *
                       envelope(t, 0.03f, 0.6f);
            });
        v.normalise(0.5f);
        out.push_back({"scratch_" + std::to_string(i + 1), v.mono()});
    }
    {
        Voice v(1.2f);
        // Crackles start at random within the first half second, under a rising rush of noise that
        // leads into two chimes.
        for (int i = 0; i < 24; ++i) {
            float t0 = rng.range(0, 0.5f);
            v.noise(t0, 0.03f, rng, constant(5000), env(0.001f, 0.03f, rng.range(0.3f, 0.7f)));
        }
        v.noise(
            0.1f, 0.6f, rng, [](float t) { return 500 + 5000 * t; }, env(0.3f, 0.6f, 0.4f));
        chime(v, 0.6f, 1318.5f, 0.5f, 0.4f);
        chime(v, 0.7f, 1760.f, 0.5f, 0.4f);
        v.normalise(0.8f);
        out.push_back({"foil_off", v.mono()});
    }
    {
        Voice v(0.7f);
        v.noise(0, 0.09f, rng, constant(7000), env(0.001f, 0.09f, 1.f));
        // A low thump sinking from 110 to 74, followed by six small ticks between 0.08 and 0.35 s.
        v.tone(
            0, 0.3f, 0, [](float t) { return 110 - 120 * t; }, env(0.002f, 0.3f, 0.9f));
        for (int i = 0; i < 6; ++i)
            v.noise(0.08f + i * 0.05f, 0.02f, rng, constant(3500), env(0.001f, 0.02f, 0.4f));
        v.normalise(0.9f);
        out.push_back({"split", v.mono()});
    }
    const float knocks[] = {140, 175, 210, 250};
    for (int i = 0; i < 4; ++i) {
        Voice v(0.3f);
        float f = knocks[i];
        v.tone(
            0, 0.22f, 0, [=](float t) { return f * (1 - 1.5f * t); },
            [](float t) { return std::exp(-t * 22) * envelope(t, 0.002f, 0.22f); });
        v.noise(0, 0.03f, rng, constant(3000), env(0.001f, 0.03f, 0.5f));
        v.normalise(0.9f);
        out.push_back({"knock_" + std::to_string(i + 1), v.mono()});
    }
    {
        Voice v(0.25f);
        // The pitch plunges from 950 to about 177 within 0.14 s, which makes the pop.
        v.tone(
            0, 0.14f, 0, [](float t) { return 950 * std::exp(-t * 12); }, env(0.002f, 0.14f, 1.f));
        v.noise(0, 0.02f, rng, constant(6000), env(0.001f, 0.02f, 0.5f));
        v.normalise(0.85f);
        out.push_back({"pop", v.mono()});
    }
    const float clicks[] = {1800, 1300};
    for (int i = 0; i < 2; ++i) {
        Voice v(0.08f);
        // There is no attack here; the decay is down to about 1% when the tone stops at 0.05 s.
        v.tone(0, 0.05f, 0, constant(clicks[i]), [](float t) { return std::exp(-t * 90); });
        v.noise(0, 0.01f, rng, constant(8000), env(0.0005f, 0.01f, 0.4f));
        v.normalise(0.7f);
        out.push_back({"click_" + std::to_string(i + 1), v.mono()});
    }
    {
        Voice v(0.8f);
        // The noise filter sweeps from 300 up to 6300 at the middle and back again.
        v.noise(
            0, 0.75f, rng, [](float t) { return 300 + 6000 * std::sin(kTau / 2 * t / 0.75f); },
            env(0.25f, 0.75f, 0.8f));
        v.tone(
            0, 0.6f, 1, [](float t) { return 400 + 1400 * t; }, env(0.05f, 0.6f, 0.25f));
        v.normalise(0.8f);
        out.push_back({"throw", v.mono()});
    }
    {
        Voice v(0.9f);
        const float notes[] = {1046.5f, 1318.5f, 1568.f, 2093.f};
        for (int i = 0; i < 4; ++i) chime(v, i * 0.09f, notes[i], 0.5f, 0.4f);
        v.normalise(0.8f);
        out.push_back({"album_marker", v.mono()});
    }
    {
        Voice v(1.2f);
        // Twelve whole-tone steps: note 6 is an octave above the first, at 1760, and note 11
        // reaches about 3136.
        for (int i = 0; i < 12; ++i)
            chime(v, i * 0.05f, 880.f * std::pow(2.f, i / 12.f * 2), 0.5f, 0.3f);
        v.normalise(0.8f);
        out.push_back({"album_new_item", v.mono()});
    }
    {
        Voice v(3.0f);
        const float fanfare[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        // Three short notes overlap by 0.02 s, then the fourth is held from 0.48 to 2.08 s. Each
        // is doubled an octave below.
        for (int i = 0; i < 4; ++i) {
            float f = fanfare[i], len = i == 3 ? 1.6f : 0.18f;
            v.tone(i * 0.16f, len, 3, constant(f), env(0.01f, len, 0.25f));
            v.tone(i * 0.16f, len, 1, constant(f * 0.5f), env(0.01f, len, 0.3f));
        }
        for (float f : {523.25f, 659.25f, 783.99f})
            v.tone(0.64f, 1.6f, 1, constant(f), env(0.02f, 1.6f, 0.2f));
        // Sparkles begin between 0.7 and 2.3 s and last 0.4 s, so all end before the 3 s buffer
        // does.
        for (int i = 0; i < 14; ++i)
            chime(v, 0.7f + rng.range(0, 1.6f), rng.range(1500, 3200), 0.4f, 0.15f);
        v.noise(0.6f, 2.0f, rng, constant(3000), env(0.3f, 2.0f, 0.12f));  // crowd-like shimmer
        v.normalise(0.85f);
        out.push_back({"celebration", v.mono()});
    }
    return out;
}

// The sound's name becomes the file name, so names must be unique.
void writeEffectSounds(OutputFiles& out) {
    for (const NamedSound& s : effectSounds()) {
        out.sound("sounds/" + s.name + ".ogg", s.sound);
    }
}

}  // namespace contentgen
