/*
 * Emits particles from the object's transform and steps them in world space, so those already out
 * do not follow the object. Playing resets the cycle clock, the burst cursor and the emission
 * debt. Each step moves and retires the living particles first, then emits what bursts and rate
 * owe for the time covered, so new particles start at age 0. Stopping ends emission but lets live
 * particles finish, while disabling also removes them. For drawing, the systems' particles are
 * gathered into one list of billboards.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

ENG_REGISTER(ParticleSystem) {
    b.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart)
        .field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .field("texture", &ParticleSystem::texture)
        .message("Play", &ParticleSystem::play)
        .message("Stop", &ParticleSystem::stop);
}

bool FieldCodec<ParticleBurst>::read(ParticleBurst& v, const FieldReader& r, std::string& error) {
    double t, n;
    // The size is checked before the elements are read. The count is cut to a whole number, so
    // [0.5, 2.7] is a burst of 2 at half a second.
    if (!r.isArray() || r.size() != 2 || !r.at(0)->getNumber(t) || !r.at(1)->getNumber(n) ||
        n < 0) {
        error = "a burst is [time, count]";
        return false;
    }
    v.time = static_cast<float>(t);
    v.count = static_cast<int>(n);
    return true;
}

// Writes the same two-element form that read() accepts.
std::string FieldCodec<ParticleBurst>::print(const ParticleBurst& v) {
    return "[" + FieldCodec<float>::print(v.time) + ", " + std::to_string(v.count) + "]";
}

void ParticleSystem::onEnable() {
    registerBillboards();
    // Applies on every enabling, not just the first, since onDisable() has stopped and cleared the
    // system.
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    unregisterBillboards();
    stop();
    clear();
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::play() {
    // Playing again while emitting does not restart the cycle. Once emission has ended it does,
    // even with old particles still alive.
    if (emitting_) return;
    playing_ = emitting_ = true;
    // The cursor nextBurst_ only moves forward within a cycle, so bursts must be in time order; a
    // stable sort keeps the listed order for equal times.
    std::stable_sort(
        bursts.begin(), bursts.end(),
        [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    cycleTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::stop() {
    playing_ = emitting_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

// Works whether or not the system is playing; spawn() ignores requests beyond maxParticles.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    RandomSource& rnd = Engine::current().random();
    Transform& t = transform();
    glm::vec3 localPos(0), dir(0, 0, 1);
    switch (shape) {
        case ParticleShape::Point:
            dir = rnd.onUnitSphere();
            break;
        case ParticleShape::Sphere:
            dir = rnd.onUnitSphere();
            // The distance is drawn evenly along the radius, not by volume, so particles crowd
            // towards the centre.
            localPos = dir * shapeRadius * rnd.value();
            break;
        case ParticleShape::Cone: {
            float a = rnd.range(0.f, 6.2831853f);
            // The square root spreads particles evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area.
            float r = shapeRadius * std::sqrt(rnd.value());
            localPos = {std::cos(a) * r, std::sin(a) * r, 0};
            // Clamped below 90 degrees, where the tangent grows without bound.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.f, 89.f)));
            float d = spread * std::sqrt(rnd.value());
            // The direction leans along the same angle as the position, so particles fan outwards
            // from the axis.
            dir = glm::normalize(glm::vec3(std::cos(a) * d, std::sin(a) * d, 1));
            break;
        }
    }
    Particle p;
    p.position = t.transformPoint(localPos);
    p.velocity = t.transformDirection(dir) * startSpeed;
    // Kept above zero because simulate() divides the age by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize * sizeOverLifetimeStart;
    p.color = startColor;
    particles_.push_back(p);
}

namespace {
Color lerp(const Color& a, const Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}
Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    const glm::vec3 gravity(0, -9.81f * gravityModifier, 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's place and `i` stays, so it too is stepped;
            // the order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Below 1 here, as expired particles are gone. With startSize 2 and a scale from 1 to 0, f
        // 0.5 gives size 1.
        float f = p.age / p.lifetime;
        p.size =
            startSize * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * f);
        p.color = times(startColor, lerp(colorOverLifetimeStart, colorOverLifetimeEnd, f));
        ++i;
    }
    if (emitting_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        // Bursts and rate within this step, cycle by cycle.
        while (true) {
            // A step may cross the end of a cycle. With duration 1, looping, the clock at 0.9 and
            // dt 0.3, the first pass covers 0.9 to 1 and the second 0 to 0.2.
            float end = std::min(cycleTime_, duration);
            // Each burst is passed once per cycle. Those with a negative time are skipped, and
            // those later than the duration are not reached.
            for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end; ++nextBurst_)
                if (bursts[nextBurst_].time >= 0) emit(bursts[nextBurst_].count);
            emitDebt_ += rateOverTime * std::max(0.f, end - before);
            // A rate from content may be huge, infinite or not a number: the debt is bounded
            // by what can be alive at once before it becomes a count.
            if (!(emitDebt_ >= 0)) emitDebt_ = 0;
            emitDebt_ = std::min(emitDebt_, static_cast<float>(std::max(maxParticles, 0)));
            int n = static_cast<int>(emitDebt_);
            // The fraction carries over: a rate of 10 at steps of 0.016 s adds 0.16 each, so the
            // first particle comes on the seventh step, with 0.12 left.
            emitDebt_ -= static_cast<float>(n);
            emit(n);
            // A duration of zero or less must leave here when looping, as subtracting it would
            // never bring the clock below it and the loop would not end.
            if (cycleTime_ < duration || duration <= 0) break;
            if (!looping) {
                emitting_ = false;
                break;
            }
            cycleTime_ -= duration;
            before = 0;
            // Rewound so that the bursts fire again in the new cycle.
            nextBurst_ = 0;
        }
    }
    // After emission ends by itself, the system counts as playing until its last particle dies.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Appends to `out` without clearing it, so what the caller already gathered stays.
void ParticleSystem::billboards(std::vector<Billboard>& out) {
    Engine::current().visitComponents<ParticleSystem>([&](ParticleSystem* s) {
        s->appendBillboards(out);
        return true;
    });
}

void ParticleSystem::appendBillboards(std::vector<Billboard>& out) const {
    out.reserve(out.size() + particles_.size());
    for (const Particle& p : particles_) out.push_back({p.position, p.size, p.color});
}

int ParticleSystem::billboardLayer() const {
    return gameObject().layer;
}

}  // namespace eng
