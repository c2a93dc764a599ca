/*
 * Builds clips and animator controllers as JSON text. A motion starts as a function of the phase,
 * sampled turns it into a curve of evenly spaced keys, clipJson writes the curves out as a clip,
 * and triggerCycle joins finished clips into a controller whose states follow one another in a
 * ring. For a toy, its number picks the clip names and the strength of the motion. Nothing is kept
 * between calls.
 */
#include "animations.h"

#include <cmath>
#include <cstdio>

#include "generate.h"
#include "toys.h"

namespace contentgen {

namespace {

// t is in the same unit as the clip's length. x, y and z are read by the curve's property:
// offsets, angles in degrees or scale factors.
struct Key {
    float t, x, y, z;
};

struct Curve {
    std::string path, property;
    std::vector<Key> keys;
};

// Four significant digits. Values under 5e-5 become a plain 0, so the rounding residue of a sine
// at the end of its wave is not written as a tiny exponent or "-0".
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 5e-5f ? 0.f : v);
    return buf;
}

// Names and paths go in unescaped, so they must hold no quotes or backslashes.
std::string clipJson(const std::string& name, bool loop, float length,
                     const std::vector<Curve>& curves) {
    std::string s = "{\"name\":\"" + name + "\",\"loop\":" + (loop ? "true" : "false") +
                    ",\"length\":" + num(length) + ",\"curves\":[";
    for (size_t c = 0; c < curves.size(); ++c) {
        if (c) s += ',';
        s += "{\"path\":\"" + curves[c].path + "\",\"property\":\"" + curves[c].property +
             "\",\"keys\":[";
        for (size_t k = 0; k < curves[c].keys.size(); ++k) {
            const Key& key = curves[c].keys[k];
            if (k) s += ',';
            // Appended piece by piece: g++ 12 warns (-Wrestrict, falsely) on "literal" +
            // std::string&&.
            s.append("[")
                .append(num(key.t))
                .append(",")
                .append(num(key.x))
                .append(",")
                .append(num(key.y));
            s.append(",").append(num(key.z)).append("]");
        }
        s += "]}";
    }
    return s + "]}";
}

// Sampled curve from a function of the phase (0..1) over `steps` keys.
template <class F>
Curve sampled(const std::string& path, const std::string& property, float length, int steps, F f) {
    // Both ends get a key, so there are steps + 1 of them: length 1.2 with 12 steps gives keys at
    // 0, 0.1 and so on to 1.2. A looping clip joins up only if f gives the same pose at phases 0
    // and 1. steps must be above zero, as it divides.
    Curve c{path, property, {}};
    for (int i = 0; i <= steps; ++i) {
        float phase = static_cast<float>(i) / steps;
        glm::vec3 v = f(phase);
        c.keys.push_back({phase * length, v.x, v.y, v.z});
    }
    return c;
}

// With a phase p, p * kTau runs one full wave per clip, p * kTau / 2 one hump that starts and ends
// at zero, and p * kTau / 4 a rise that ends at its peak.
constexpr float kTau = 6.2831853f;

// energy scales how far some of the motions go, not how long they last. A name that matches no
// branch gets the Roar motion under its own name.
std::string toyClip(const std::string& name, float energy) {
    const std::string body = "Body";
    if (name == "Idle") {
        float len = 1.2f;
        return clipJson(name, true, len,
                        {sampled(body, "position", len, 12,
                                 [&](float p) {
                                     return glm::vec3(
                                         0, 0.5f * energy * std::fabs(std::sin(p * kTau)), 0);
                                 }),
                         sampled(body, "scale", len, 12, [&](float p) {
                             // Two waves per loop, in step with the two hops: at p = 0 the body is
                             // on the ground, wide and flat, and at p = 0.25, the top of a hop,
                             // narrow and tall.
                             float s = 0.05f * energy * std::cos(p * 2 * kTau);
                             return glm::vec3(1 + s, 1 - s, 1 + s);
                         })});
    }
    if (name == "Wiggle") {
        float len = 0.8f;
        return clipJson(name, true, len, {sampled(body, "rotation", len, 8, [&](float p) {
                            return glm::vec3(0, 0, 14 * energy * std::sin(p * kTau));
                        })});
    }
    if (name == "Spin") {
        float len = 1.0f;
        return clipJson(
            name, true, len,
            {sampled(body, "rotation", len, 8, [](float p) { return glm::vec3(0, 360 * p, 0); }),
             sampled(body, "position", len, 8, [&](float p) {
                 return glm::vec3(0, 1.2f * energy * std::sin(p * kTau / 2), 0);
             })});
    }
    if (name == "Jump") {
        float len = 1.0f;
        return clipJson(name, true, len,
                        {sampled(body, "position", len, 10,
                                 [&](float p) {
                                     // The first fifth is a crouch on the ground; the hump over
                                     // the rest peaks at p = 0.6.
                                     float h =
                                         p < 0.2f ? 0.f : std::sin((p - 0.2f) / 0.8f * kTau / 2);
                                     return glm::vec3(0, 4.f * energy * h, 0);
                                 }),
                         sampled(body, "scale", len, 10, [&](float p) {
                             // Squash to 0.85 of the height at p = 0.1, stretch to 1.08 at 0.4 and
                             // squash to 0.92 at 0.8. Both formulas are zero at p = 0.2, so they
                             // meet without a jump. The sides change by 0.6 of s the other way,
                             // which roughly keeps the volume.
                             float s = p < 0.2f ? -0.15f * std::sin(p / 0.2f * kTau / 2)
                                                : 0.08f * std::sin((p - 0.2f) / 0.8f * kTau);
                             return glm::vec3(1 - s * 0.6f, 1 + s, 1 - s * 0.6f);
                         })});
    }
    if (name == "Dance") {
        float len = 1.6f;
        return clipJson(name, true, len,
                        {sampled(body, "rotation", len, 16,
                                 [&](float p) {
                                     // One turn to each side per loop while the tilt runs twice
                                     // and the position curve makes four hops.
                                     return glm::vec3(0, 30 * std::sin(p * kTau),
                                                      10 * energy * std::sin(p * 2 * kTau));
                                 }),
                         sampled(body, "position", len, 16, [&](float p) {
                             return glm::vec3(0, 0.6f * std::fabs(std::sin(p * 2 * kTau)), 0);
                         })});
    }
    if (name == "Gallop") {
        float len = 0.6f;
        return clipJson(name, true, len,
                        {sampled(body, "rotation", len, 8,
                                 [&](float p) { return glm::vec3(0, 0, 10 * std::sin(p * kTau)); }),
                         sampled(body, "position", len, 8, [&](float p) {
                             return glm::vec3(0, 1.0f * energy * std::fabs(std::sin(p * kTau)), 0);
                         })});
    }
    if (name == "Stomp") {
        float len = 1.2f;
        return clipJson(name, true, len,
                        {sampled(body, "rotation", len, 12,
                                 [&](float p) {
                                     return glm::vec3(0, 20 * std::sin(p * kTau),
                                                      8 * std::sin(p * 2 * kTau));
                                 }),
                         sampled(body, "position", len, 12, [&](float p) {
                             // No part of this clip uses energy. With 12 steps the keys fall at 60
                             // and 120 degrees of each hop, so the highest is 0.8 * 0.866, about
                             // 0.69; another step count changes the height.
                             return glm::vec3(0, 0.8f * std::fabs(std::sin(p * 2 * kTau)), 0);
                         })});
    }
    // Roar: lean back, swell, and come forward again.
    float len = 1.4f;
    return clipJson(
        name, true, len,
        {sampled(body, "rotation", len, 10,
                 [&](float p) { return glm::vec3(-15 * std::sin(p * kTau / 2), 0, 0); }),
         sampled(body, "scale", len, 10, [&](float p) {
             float s = 0.12f * energy * std::sin(p * kTau / 2);
             return glm::vec3(1 + s);
         })});
}

float toyEnergy(int number) {
    // Runs from 0.85 to 1.05 in five steps for numbers from zero up; toy 7 gets 0.95.
    return 0.85f + 0.05f * static_cast<float>(number % 5);
}

// states holds pairs of a name and a finished clip object, which goes in unquoted. It must not be
// empty, since the first entry becomes the default state, and names must differ because they are
// the keys of "clips".
std::string triggerCycle(const std::vector<std::pair<std::string, std::string>>& states,
                         const char* trigger) {
    std::string s = "{\"parameters\":[{\"name\":\"" + std::string(trigger) +
                    "\",\"type\":\"trigger\"}],\"clips\":{";
    for (size_t i = 0; i < states.size(); ++i)
        s.append(i ? "," : "")
            .append("\"")
            .append(states[i].first)
            .append("\":")
            .append(states[i].second);
    s += "},\"layers\":[{\"name\":\"Base\",\"default\":\"" + states[0].first +
         "\",\"weight\":1,\"states\":[";
    for (size_t i = 0; i < states.size(); ++i)
        s.append(i ? "," : "")
            .append("{\"name\":\"")
            .append(states[i].first)
            .append("\",\"clip\":\"")
            .append(states[i].first)
            .append("\"}");
    s += "],\"transitions\":[";
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string& from = states[i].first;
        // The modulo closes the ring: with Idle and PopUp, the trigger leads from Idle to PopUp
        // and from PopUp back to Idle.
        const std::string& to = states[(i + 1) % states.size()].first;
        s.append(i ? "," : "")
            .append("{\"from\":\"")
            .append(from)
            .append("\",\"to\":\"")
            .append(to);
        s.append("\",\"conditions\":[{\"trigger\":\"")
            .append(trigger)
            .append("\"}],\"duration\":0.2}");
    }
    return s + "]}]}";
}

}  // namespace

// Idle comes first because triggerCycle starts in the first state. A new name here needs its own
// branch in toyClip. Odd and even numbers vary the clips within some families: an even cat spins,
// an odd one jumps.
std::vector<std::string> toyClipNames(int number) {
    bool alt = number % 2 == 0;
    switch (toyFamily(number)) {
        case Family::Cat:
            return {"Idle", "Wiggle", alt ? "Spin" : "Jump"};
        case Family::Dog:
            return {"Idle", "Wiggle", "Jump"};
        case Family::Human:
            return {"Idle", "Dance", alt ? "Spin" : "Jump"};
        case Family::Horse:
            return {"Idle", "Gallop", "Spin"};
        case Family::TRex:
            return {"Idle", "Stomp", "Roar"};
        case Family::Dinosaur:
            return {"Idle", alt ? "Wiggle" : "Stomp", "Spin"};
    }
    return {"Idle", "Wiggle"};
}

std::string toyClipJson(int number, const std::string& clipName) {
    return toyClip(clipName, toyEnergy(number));
}

std::string toyAnimatorJson(int number) {
    std::vector<std::pair<std::string, std::string>> states;
    for (const std::string& name : toyClipNames(number))
        states.emplace_back(name, toyClipJson(number, name));
    return triggerCycle(states, "PlayNext");
}

std::string capsuleAnimatorJson() {
    float len = 0.9f;
    std::string idle =
        clipJson("Idle", true, 1, {{"Top", "position", {{0, 0, 0, 0}, {1, 0, 0, 0}}}});
    // Plays once and ends at its farthest point, with the lid raised by 4, moved 16 along z and
    // tilted by 50 degrees, because the z sine covers just a quarter wave.
    std::string pop = clipJson(
        "PopUp", false, len,
        {sampled("Top", "position", len, 9,
                 [](float p) { return glm::vec3(0, 4 * p, 16 * std::sin(p * kTau / 4)); }),
         sampled("Top", "rotation", len, 9, [](float p) { return glm::vec3(-50 * p, 0, 0); })});
    return triggerCycle({{"Idle", idle}, {"PopUp", pop}}, "isPopUp");
}

std::string eggAnimatorJson() {
    float len = 0.8f;
    std::string idle =
        clipJson("Idle", true, 1, {{"Left", "position", {{0, 0, 0, 0}, {1, 0, 0, 0}}}});
    // Starts fast and eases to a stop at 1. The shells share it and mirror each other: x and the
    // turn about y change sign, z does not.
    auto part = [](float p) { return std::sin(p * kTau / 4); };
    std::string split =
        clipJson("Split", false, len,
                 {sampled("Left", "position", len, 8,
                          [&](float p) { return glm::vec3(-12 * part(p), 0, -3 * part(p)); }),
                  sampled("Left", "rotation", len, 8,
                          [&](float p) { return glm::vec3(0, -35 * part(p), 0); }),
                  sampled("Right", "position", len, 8,
                          [&](float p) { return glm::vec3(12 * part(p), 0, -3 * part(p)); }),
                  sampled("Right", "rotation", len, 8,
                          [&](float p) { return glm::vec3(0, 35 * part(p), 0); })});
    return triggerCycle({{"Idle", idle}, {"Split", split}}, "isSplite");
}

// The empty path names no child, unlike the other clips. The controller is written out here
// because triggerCycle makes only trigger parameters, while these two transitions test a bool for
// opposite values.
std::string rotateButtonAnimatorJson() {
    std::string still = clipJson("Still", true, 1, {{"", "scale", {{0, 1, 1, 1}, {1, 1, 1, 1}}}});
    std::string pulse = clipJson("Pulse", true, 0.8f, {sampled("", "scale", 0.8f, 8, [](float p) {
                                     return glm::vec3(1 + 0.15f * std::sin(p * kTau / 2));
                                 })});
    return "{\"parameters\":[{\"name\":\"P2\",\"type\":\"bool\",\"default\":false}],\"clips\":{"
           "\"Still\":" +
           still + ",\"Pulse\":" + pulse +
           "},\"layers\":[{\"name\":\"Base\",\"default\":\"Still\",\"weight\":1,\"states\":[{"
           "\"name\":\"Still\",\"clip\":"
           "\"Still\"},{\"name\":\"Pulse\",\"clip\":\"Pulse\"}],\"transitions\":[{\"from\":"
           "\"Still\",\"to\":\"Pulse\","
           "\"conditions\":[{\"bool\":\"P2\",\"is\":true}],\"duration\":0.1},{\"from\":\"Pulse\","
           "\"to\":\"Still\","
           "\"conditions\":[{\"bool\":\"P2\",\"is\":false}],\"duration\":0.1}]}]}";
}

}  // namespace contentgen
