/*
 * Renders a fixed table of songs into stereo loops. For each song, render() draws two four-bar
 * phrases, then walks the bars and adds melody, chords, bass and drums into one Mix, which is
 * scaled to a set peak at the end. One seeded Rng per song supplies the phrases first and the drum
 * noise afterwards, so an extra draw or a changed order alters what follows it. Times stay in
 * seconds until Mix turns them into frames, and pitches stay scale degrees until degreeSemitones()
 * and midiHz() turn them into hertz.
 */
#include "music.h"

#include <cmath>

#include "generate.h"
#include "output_files.h"

namespace contentgen {

namespace {

constexpr float kTau = 6.2831853f;

struct Song {
    const char* name;
    uint64_t seed;
    float bpm;
    int bars;
    int root;            // MIDI note of the key's tonic
    int progression[4];  // scale degrees of the chords, one per bar
    int leadShape;       // oscillator of the melody
};

float midiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// Major scale degree (0-based, may exceed 7) to semitones above the tonic.
int degreeSemitones(int degree) {
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    // Rounds down for negative degrees too, which keeps the table index in 0..6: degree -1 gives
    // octave -1 and 11 - 12 = -1 semitone, degree 9 gives octave 1 and 4 + 12 = 16.
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return major[degree - octave * 7] + 12 * octave;
}

class Mix {
public:
    explicit Mix(int frames) : left_(frames, 0.f), right_(frames, 0.f) {}
    // Adds one note; samples past the end wrap to the beginning so the loop is seamless.
    void note(float start, float seconds, float hz, int shape, float gain, float pan, float decay) {
        int n = static_cast<int>(seconds * kSampleRate), s0 = static_cast<int>(start * kSampleRate);
        int frames = static_cast<int>(left_.size());
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kSampleRate;
            // The phase counts cycles and is summed sample by sample, so the 5 Hz vibrato of 0.4 %
            // bends the pitch without a jump in the wave.
            phase += hz * (1 + 0.004f * std::sin(kTau * 5 * t)) / kSampleRate;
            // Only the fraction matters to a periodic wave; dropping whole cycles keeps precision
            // when the phase is narrowed to float.
            phase -= static_cast<double>(static_cast<long long>(phase));
            float a = gain * std::exp(-decay * t) * envelope(t, 0.006f, seconds);
            float v = oscillator(shape, static_cast<float>(phase)) * a;
            int k = (s0 + i) % frames;
            left_[k] += v * (1 - pan);
            right_[k] += v * (1 + pan);
        }
    }
    void drum(float start, int kind, Rng& rng) {
        int frames = static_cast<int>(left_.size());
        int s0 = static_cast<int>(start * kSampleRate);
        float len = kind == 0 ? 0.25f : kind == 1 ? 0.18f : 0.05f;
        int n = static_cast<int>(len * kSampleRate);
        double phase = 0;
        float hp = 0, prev = 0;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kSampleRate;
            float v = 0;
            if (kind == 0) {  // kick
                // The pitch drops from 140 Hz towards 50 Hz and is at about 54.5 Hz after a tenth
                // of a second.
                phase += (50 + 90 * std::exp(-t * 30)) / kSampleRate;
                v = std::sin(kTau * static_cast<float>(phase)) * std::exp(-t * 14) * 0.55f;
            } else {
                float white = rng.range(-1.f, 1.f);
                hp = 0.85f * (hp + white - prev);  // high-pass keeps the hiss bright
                prev = white;
                if (kind == 1) {
                    phase += 190.0 / kSampleRate;
                    v = (hp * 0.5f + std::sin(kTau * static_cast<float>(phase)) * 0.3f) *
                        std::exp(-t * 22) * 0.5f;
                } else {
                    v = hp * std::exp(-t * 70) * 0.18f;
                }
            }
            int k = (s0 + i) % frames;
            float pan = kind == 2 ? 0.3f : 0.f;
            left_[k] += v * (1 - pan);
            right_[k] += v * (1 + pan);
        }
    }
    Sound stereo(float peak) const {
        // The floor keeps a silent mix from dividing by zero. One shared maximum scales both
        // sides, so the panning survives.
        float m = 1e-6f;
        for (size_t i = 0; i < left_.size(); ++i)
            m = std::max(m, std::max(std::fabs(left_[i]), std::fabs(right_[i])));
        Sound s{2, {}};
        s.samples.reserve(left_.size() * 2);
        for (size_t i = 0; i < left_.size(); ++i) {
            s.samples.push_back(left_[i] * peak / m);
            s.samples.push_back(right_[i] * peak / m);
        }
        return s;
    }

private:
    std::vector<float> left_, right_;
};

// One bar of melody: note onsets in eighths with scale degrees.
struct Phrase {
    std::vector<std::pair<int, int>> notes[4];  // per bar: (eighth 0..7, degree)
};

// A walk over scale degrees that carries on from bar to bar, so each bar after the first starts
// from where the last one ended.
Phrase makePhrase(Rng& rng, const int* progression) {
    static const int rhythms[][8] = {{1, 0, 1, 0, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0, 0, 0},
                                     {1, 0, 1, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 1},
                                     {1, 1, 1, 1, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 1, 1, 0}};
    Phrase p;
    int degree = 4 + rng.below(3);
    for (int bar = 0; bar < 4; ++bar) {
        const int* rhythm = rhythms[rng.below(6)];
        int chord = progression[bar];
        for (int e = 0; e < 8; ++e) {
            if (!rhythm[e]) continue;
            // Eighths 0 and 4; every rhythm row has an onset on both.
            if (e % 4 == 0) {
                // Strong beats land on a chord tone near the current note.
                int best = chord + 7, bestDist = 99;
                for (int tone : {chord, chord + 2, chord + 4, chord + 7, chord + 9, chord + 11}) {
                    int d = std::abs(tone - degree);
                    // On a tie the lower tone wins, since the list rises: from degree 5 over chord
                    // 4, tones 4 and 6 are both one away and 4 is taken.
                    if (d < bestDist) bestDist = d, best = tone;
                }
                degree = best;
            } else {
                degree += rng.below(5) - 2;
            }
            // Limits the random steps; with the octave added in render() the melody stays 16 to 33
            // semitones above the root.
            degree = std::clamp(degree, 2, 12);
            p.notes[bar].push_back({e, degree});
        }
    }
    return p;
}

MusicTrack render(const Song& song) {
    Rng rng(song.seed);
    float beat = 60.f / song.bpm, eighth = beat / 2, barLen = beat * 4;
    int frames = static_cast<int>(std::lround(barLen * song.bars * kSampleRate));
    Mix mix(frames);
    Phrase a = makePhrase(rng, song.progression), b = makePhrase(rng, song.progression);
    // Each letter stands for four bars: 16 bars play A A B A, 12 bars stop after B.
    const char form[] = "AABA";
    for (int bar = 0; bar < song.bars; ++bar) {
        float t0 = bar * barLen;
        int chord = song.progression[bar % 4];
        const Phrase& phrase = form[(bar / 4) % 4] == 'B' ? b : a;
        // Melody, an octave up; the last bar of each A-phrase holds a long tonic.
        bool cadence = bar % 16 == 15;
        // Reached at bar 15, counted from 0, so a 12-bar song has no such ending.
        if (cadence) {
            mix.note(t0, barLen * 0.9f, midiHz(song.root + 12), song.leadShape, 0.22f, -0.25f,
                     1.5f);
        } else {
            for (auto [e, degree] : phrase.notes[bar % 4])
                mix.note(t0 + e * eighth, eighth * 1.6f,
                         midiHz(song.root + 12 + degreeSemitones(degree)), song.leadShape, 0.22f,
                         -0.25f, 3.f);
        }
        // Bouncy chord stabs on the off-beats.
        for (int off = 1; off < 8; off += 2)
            for (int k : {0, 2, 4})
                mix.note(t0 + off * eighth, eighth * 0.8f,
                         midiHz(song.root + degreeSemitones(chord + k)), 1, 0.07f, 0.35f, 6.f);
        // Bass: root on beats 1 and 3, fifth on the "and" of 2 and 4.
        for (int q = 0; q < 4; ++q) {
            int deg = q % 2 ? chord + 4 : chord;
            float when = t0 + q * beat + (q % 2 ? eighth : 0);
            // The note on the "and" of 4 starts at 3.5 beats and lasts 0.9, so it rings into the
            // next bar, or into the loop's start after the last one.
            mix.note(when, beat * 0.9f, midiHz(song.root - 24 + degreeSemitones(deg)), 1, 0.32f,
                     0.f, 2.5f);
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
        for (int q = 0; q < 4; ++q) mix.drum(t0 + q * beat, q % 2 ? 1 : 0, rng);
        for (int e = 0; e < 8; ++e) mix.drum(t0 + e * eighth, 2, rng);
    }
    return {song.name, mix.stereo(0.8f)};
}

}  // namespace

std::vector<MusicTrack> musicTracks() {
    const Song songs[] = {
        {"music_01", 11, 120, 16, 60, {0, 4, 5, 3}, 3},  // home: C major, 32 s
        {"music_02", 22, 132, 16, 65, {0, 3, 4, 4}, 1},  // play: F major, 29 s
        {"music_03", 33, 108, 12, 67, {0, 5, 3, 4}, 0},  // album: G major, 26.7 s
    };
    std::vector<MusicTrack> out;
    // Each song seeds its own Rng, so adding or reordering songs leaves the sound of the others
    // unchanged.
    for (const Song& s : songs) out.push_back(render(s));
    return out;
}

void writeMusic(OutputFiles& out) {
    for (const MusicTrack& t : musicTracks()) {
        out.sound("music/" + t.name + ".ogg", t.sound);
    }
}

}  // namespace contentgen
