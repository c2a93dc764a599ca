#pragma once
// CPU particles: emitted from a point, a sphere or a cone by a rate over time and bursts, they
// fly with gravity and change size and colour over their life. Particles live in world space.
// While enabled, a system is a billboard source: every camera that sees its layer draws its
// particles as camera-facing quads, alpha-blended, with its texture (or a soft round dot).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/billboards.h"
#include "engine/render/texture.h"

namespace eng {

// Point: every direction from the object's position. Sphere: from inside a sphere, outwards.
// Cone: from a disc, along the object's forward axis within `shapeAngle` degrees.
enum class ParticleShape { Point, Sphere, Cone };
template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<std::string_view, 3> names{"Point", "Sphere", "Cone"};
};

// `count` particles at `time` seconds into each cycle; written [time, count] in scene files.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};
template <>
struct FieldCodec<ParticleBurst> {
    static bool read(ParticleBurst& v, const FieldReader& r, std::string& error);
    static std::string print(const ParticleBurst& v);
};

struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float size = 1;
    Color color = Color::white();
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component, public BillboardSource {
    ENG_COMPONENT(ParticleSystem, Component)
public:
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;  // times the world's 9.81 m/s² downwards
    int maxParticles = 1000;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;
    // Size and colour over a particle's life run linearly from the start to the end value,
    // multiplying the start size and colour.
    float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;
    Color colorOverLifetimeStart = Color::white(), colorOverLifetimeEnd = Color::white();
    std::shared_ptr<Texture> texture;  // drawn on every particle; null: a soft round dot

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void play();
    // Stops emitting; live particles play out.
    void stop();
    // Removes every particle.
    void clear();
    void emit(int count);
    // Emitting, or (after a cycle without looping) particles still alive. False after stop().
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Steps the simulation by `dt` seconds (update() does so by the frame's game time).
    void simulate(float dt);
    // The particles of every playing system in the running engine, for drawing.
    static void billboards(std::vector<Billboard>& out);

    void appendBillboards(std::vector<Billboard>& out) const override;
    std::shared_ptr<Texture> billboardTexture() const override { return texture; }
    int billboardLayer() const override;

private:
    void spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
};

}  // namespace eng
