/*
 * Runs a particle emitter on the CPU: each update ages and moves the live particles, drops the
 * expired ones, then emits new ones from a steady rate and timed bursts. Three flags steer it:
 * playing lasts until a one-shot effect's last particle dies, emitting ends with its cycle, and
 * paused freezes everything. Play must start a cycle before Simulate emits by itself, because it
 * sorts the bursts and resets the clock that Simulate walks through. Spawning draws its random
 * values from one generator, so the order of draws decides how an effect looks for a given seed.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

ParticleSystem::ParticleSystem() = default;
ParticleSystem::ParticleSystem(ParticlePreset preset) { ApplyPreset(preset); }
// The render world's list holds this raw pointer, so it has to be gone before the object is, even
// if OnDisable has already asked for its removal.
ParticleSystem::~ParticleSystem() { RenderWorld::Remove(RenderWorld::Instance().particleSystems, this); }

void ParticleSystem::OnEnable() {
    RenderWorld::Add(RenderWorld::Instance().particleSystems, this);
    // Effects are switched on and off by activating their objects; each activation
    // replays the effect from the start, as a fresh jet or splash should.
    if (main.playOnAwake) {
        Clear();
        // Without this, Play would take a system already marked as playing for one to resume or
        // leave alone, and would not rewind it.
        playing_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(RenderWorld::Instance().particleSystems, this);
    // Clears the particles too, so nothing from the previous activation is left when the object
    // comes back.
    Stop(true);
}

// On scaled time a time scale of zero gives a zero step, which Simulate ignores, so the particles
// hang still.
void ParticleSystem::Update() { Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Play() {
    // Resuming keeps the cycle time, the burst index and the fractional emission debt.
    if (playing_ && paused_) {
        paused_ = false;
        return;
    }
    // A call during emission changes nothing. When a one-shot has finished emitting but still has
    // live particles, the code falls through and starts a new cycle alongside them.
    if (playing_ && emitting_) return;
    playing_ = true;
    paused_ = false;
    emitting_ = true;
    // Simulate walks the bursts with a single index and stops at the first one not yet due, so
    // they must be in time order. Bursts edited mid-cycle are not sorted again until a new cycle
    // is started here.
    std::stable_sort(emission.bursts.begin(), emission.bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    time_ = 0.f;
    emitDebt_ = 0.f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

// A xorshift generator, which would stay at zero forever from a zero state; hence SetRandomSeed
// replaces 0 with 1. The low 24 bits fit a float exactly, so the result runs from 0 up to but not
// including 1.
float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

void ParticleSystem::SpawnOne() {
    // A full system drops the request before drawing any random number, and the particle is not
    // made up for later.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    // Direction and start point in the emitter's local frame, around `shape.axis`.
    const Vector3 axis = shape.axis.sqrMagnitude() > 1e-8f ? shape.axis.normalized() : Vector3::forward();
    const Quaternion toAxis = Quaternion::FromToRotation(Vector3::forward(), axis);
    Vector3 dir = axis, pos;
    // A uniform height z with a uniform angle spreads directions evenly over the sphere; picking
    // two uniform angles would crowd the poles. The max keeps rounding from putting a negative
    // number under the root.
    auto randomUnit = [&] {
        const float z = Rand01() * 2.f - 1.f, a = Rand01() * 2.f * Mathf::PI;
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return Vector3{r * std::cos(a), r * std::sin(a), z};
    };
    switch (shape.shape) {
        case ParticleShape::Cone: {
            const float a = Rand01() * 2.f * Mathf::PI;
            // The square root spreads particles evenly across the cone's cross-section instead of
            // bunching them on the axis. With a 35° angle and a draw of 0.25, the spread is 0.70 ×
            // 0.5 = 0.35, about 19° off the axis. The angle must stay below 90°, where the tangent
            // runs away.
            const float spread = std::tan(shape.angle * Mathf::Deg2Rad) * std::sqrt(Rand01());
            const float r = shape.radius * std::sqrt(Rand01());
            pos = toAxis * Vector3{std::cos(a) * r, std::sin(a) * r, 0};
            // Reuses the angle `a` of the start point, so a particle on the rim leaves outwards
            // and paths do not cross the axis.
            dir = (toAxis * Vector3{std::cos(a) * spread, std::sin(a) * spread, 1.f}).normalized();
            break;
        }
        case ParticleShape::Sphere:
            dir = randomUnit();
            pos = dir * shape.radius * Rand01();
            break;
        case ParticleShape::Hemisphere:
            dir = randomUnit();
            // Mirroring the directions that point away from the axis keeps the spread even without
            // redrawing.
            if (Vector3::Dot(dir, axis) < 0.f) dir = -dir;
            pos = dir * shape.radius * Rand01();
            break;
        case ParticleShape::Box:
            // The box follows the emitter's own axes and is not turned towards `axis`, which here
            // sets only the direction of flight.
            pos = {(Rand01() - 0.5f) * shape.boxSize.x, (Rand01() - 0.5f) * shape.boxSize.y,
                   (Rand01() - 0.5f) * shape.boxSize.z};
            break;
        case ParticleShape::Point:
            break;
    }
    Particle p;
    const float speed = Rand(main.startSpeed);
    // World particles fix their place at birth, so a moving emitter leaves them behind as a trail;
    // local ones stay in its frame and move along with it.
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    const auto& colors = main.startColors;
    // The draw is scaled to an index, so 0.5 with six colours picks number 3, and the clamp guards
    // the upper end. An empty list gives white and uses no draw.
    p.color = colors.empty() ? Color::white()
                             : colors[std::min(colors.size() - 1, static_cast<size_t>(Rand01() * static_cast<float>(colors.size())))];
    p.size = Rand(main.startSize);
    p.rotation = Rand(main.startRotation);
    p.angularVelocity = Rand(main.angularVelocity);
    // The floor keeps the lifetime above zero, so age divided by lifetime stays defined.
    p.lifetime = std::max(1e-3f, Rand(main.startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f || paused_) return;
    // Age and move what is alive.
    Vector3 gravity{0, -9.81f * main.gravityModifier, 0};
    // Local velocities live in the emitter's frame, so gravity is turned into it; otherwise
    // particles of a tilted emitter would fall sideways.
    if (main.simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    // Dividing keeps the factor between 0 and 1 for any step, whereas 1 - drag × dt would reverse
    // the velocity on a long frame. A drag of 1.8 over 0.1 s gives 1 / 1.18 = 0.85.
    const float dragFactor = 1.f / (1.f + main.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for this
    // step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // After Stop(false) the particles above still age and move; only emission is skipped.
    if (!playing_) return;
    // Emission: the rate and bursts are thinned by the quality level's particle density.
    const float density = QualitySettings::particleDensity();
    float remaining = dt;
    // Splits a frame at cycle ends so that bursts repeat on time. With a 0.5 s looping cycle at
    // 0.4 s, a 0.3 s frame runs 0.1 s, wraps, then runs 0.2 s.
    while (remaining > 0.f && emitting_) {
        const float step = std::min(remaining, std::max(0.f, main.duration - time_));
        if (emission.enabled) {
            // Carries the fraction over, so the rate holds at any frame rate: 90 per second at
            // density 1 and 60 frames per second owes 1.5 each frame, emitted as 1, then 2.
            emitDebt_ += emission.rateOverTime * density * step;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            Emit(whole);
            while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_ + step) {
                const int n = emission.bursts[nextBurst_].count;
                // A burst never vanishes entirely on low quality; it just gets thinner.
                Emit(n > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(n) * density))) : 0);
                ++nextBurst_;
            }
        }
        time_ += step;
        remaining -= step;
        // The tolerance catches a sum that rounding leaves just short of the duration.
        if (time_ >= main.duration - 1e-6f) {
            if (main.loop) {
                time_ = 0.f;
                nextBurst_ = 0;
                if (step <= 0.f && remaining > 0.f && main.duration <= 0.f) break;  // zero-length cycle
            } else {
                emitting_ = false;
            }
        }
    }
    // A one-shot effect ends once its cycle is over and its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Resetting all four modules first stops values of an earlier preset from leaking through;
// whatever a case leaves out keeps its header default, such as looping for Jet and Splash.
// Playback and live particles are untouched.
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    main = MainModule{};
    emission = EmissionModule{};
    shape = ShapeModule{};
    look = LookModule{};
    switch (preset) {
        case ParticlePreset::Confetti:
            // Paper flakes thrown up and drifting down, in party colours.
            main.duration = 2.f;
            main.loop = false;
            main.startLifetime = {2.5f, 4.f};
            main.startSpeed = {6.f, 12.f};
            main.startSize = {0.12f, 0.22f};
            main.startRotation = {0.f, 360.f};
            main.angularVelocity = {-540.f, 540.f};
            main.startColors = {Color::Hex(0xff3b5c), Color::Hex(0xffd23f), Color::Hex(0x3bceac),
                                Color::Hex(0x4d8bff), Color::Hex(0xb06bff), Color::Hex(0xffffff)};
            // With drag, this weak gravity settles the fall at about 9.81 × 0.35 / 1.8 = 1.9 m/s.
            main.gravityModifier = 0.35f;
            main.drag = 1.8f;
            emission.rateOverTime = 0.f;
            // The last burst is at 0.35 s and flakes live up to 4 s, so the effect counts as
            // playing for a little over 4 s, well past its 2 s cycle.
            emission.bursts = {{0.f, 120}, {0.35f, 60}};
            shape.shape = ParticleShape::Cone;
            shape.axis = Vector3::up();
            shape.angle = 35.f;
            shape.radius = 0.5f;
            look.look = ParticleLook::Flake;
            look.blend = BlendMode::AlphaBlend;
            look.fadeOut = 0.2f;
            break;
        case ParticlePreset::Jet:
            // Hot exhaust flame pushed out behind the emitter, blue-white at the core.
            main.duration = 1.f;
            main.startLifetime = {0.18f, 0.32f};
            main.startSpeed = {7.f, 10.f};
            main.startSize = {0.28f, 0.4f};
            main.startColors = {Color::Hex(0x7fd8ff), Color::Hex(0xffb347), Color::Hex(0xffe08a)};
            // Flames stay where they were emitted while the emitter moves on.
            main.simulationSpace = ParticleSimulationSpace::World;
            emission.rateOverTime = 90.f;
            shape.shape = ParticleShape::Cone;
            shape.axis = Vector3::back();
            shape.angle = 6.f;
            shape.radius = 0.06f;
            look.look = ParticleLook::Soft;
            look.blend = BlendMode::Additive;
            look.endSize = 0.25f;
            look.endTint = Color{1.f, 0.35f, 0.1f, 1.f};
            look.fadeOut = 0.5f;
            break;
        case ParticlePreset::Sparks:
            // Short bright streaks that fall quickly.
            main.duration = 0.5f;
            main.loop = false;
            main.startLifetime = {0.35f, 0.7f};
            main.startSpeed = {5.f, 11.f};
            main.startSize = {0.05f, 0.09f};
            main.startColors = {Color::Hex(0xfff2a8), Color::Hex(0xffb13b)};
            main.gravityModifier = 1.2f;
            emission.rateOverTime = 0.f;
            emission.bursts = {{0.f, 40}};
            shape.shape = ParticleShape::Hemisphere;
            shape.axis = Vector3::up();
            shape.radius = 0.1f;
            look.look = ParticleLook::Streak;
            look.blend = BlendMode::Additive;
            // At the top launch speed of 11 m/s a streak spans 11 × 0.04 = 0.44 m.
            look.stretch = 0.04f;
            look.endTint = Color{1.f, 0.4f, 0.1f, 1.f};
            break;
        case ParticlePreset::Splash:
            // White water thrown up in a wide crown that falls back.
            main.duration = 0.6f;
            main.startLifetime = {0.6f, 1.1f};
            main.startSpeed = {3.f, 6.5f};
            main.startSize = {0.25f, 0.55f};
            main.startColors = {Color{0.9f, 0.97f, 1.f, 0.85f}, Color{0.7f, 0.88f, 1.f, 0.8f}};
            main.gravityModifier = 1.f;
            emission.rateOverTime = 60.f;
            shape.shape = ParticleShape::Cone;
            shape.axis = Vector3::up();
            shape.angle = 40.f;
            shape.radius = 0.6f;
            look.look = ParticleLook::Soft;
            look.blend = BlendMode::AlphaBlend;
            look.endSize = 1.8f;
            look.fadeOut = 0.5f;
            break;
        case ParticlePreset::CheckpointBurst:
            // A golden ring of glowing motes when a checkpoint is passed.
            main.duration = 1.f;
            main.loop = false;
            main.startLifetime = {0.7f, 1.2f};
            main.startSpeed = {4.f, 8.f};
            main.startSize = {0.2f, 0.4f};
            main.startColors = {Color::Hex(0xffe066), Color::Hex(0xfff6c2), Color::Hex(0x6ef2ff)};
            main.gravityModifier = 0.15f;
            // Drag limits the flight to speed / drag, so even an 8 m/s mote travels less than 4 m,
            // gravity aside.
            main.drag = 2.f;
            emission.rateOverTime = 0.f;
            emission.bursts = {{0.f, 80}};
            shape.shape = ParticleShape::Sphere;
            shape.radius = 1.f;
            look.look = ParticleLook::Soft;
            look.blend = BlendMode::Additive;
            look.endSize = 0.3f;
            break;
    }
}
