#pragma once
// Billboard particle emitter. Particles are simulated in Update (positions,
// velocities, ages on the CPU) on scaled or unscaled time; the renderer only reads
// them. Presets give the game's effects: confetti, jet flames, sparks, water
// splashes and the checkpoint burst.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Hemisphere, Box, Point };
// How one particle looks: a soft glowing dot, a spinning paper flake, or a streak
// stretched along its velocity.
enum class ParticleLook { Soft, Flake, Streak };
enum class ParticlePreset { Confetti, Jet, Sparks, Splash, CheckpointBurst };

struct MinMax {
    float min = 0.f;
    float max = 0.f;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    Color color;
    float size = 1.f;
    float rotation = 0.f;  // degrees, about the view axis
    float angularVelocity = 0.f;
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticlePreset preset);
    ~ParticleSystem() override;

    // --- Modules (public settings, as effect designers tune them) -------------------
    struct MainModule {
        float duration = 5.f;  // seconds of one emission cycle
        bool loop = true;
        bool playOnAwake = true;  // starts whenever the object becomes active
        MinMax startLifetime{1.f};
        MinMax startSpeed{5.f};
        MinMax startSize{0.5f};
        MinMax startRotation{0.f};  // degrees
        MinMax angularVelocity{0.f};  // degrees per second
        std::vector<Color> startColors{Color::white()};  // one picked per particle
        float gravityModifier = 0.f;  // × 9.81 m/s² downwards
        float drag = 0.f;             // velocity lost per second, as a fraction
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
        bool useUnscaledTime = false;  // keeps running while the game is paused
        int maxParticles = 500;
    } main;

    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;  // particles per second
        std::vector<Burst> bursts;
    } emission;

    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        Vector3 axis = Vector3::forward();  // local emission direction
        float angle = 25.f;                 // cone half-angle in degrees
        float radius = 0.2f;                // spawn radius (cone base, sphere)
        Vector3 boxSize = Vector3::one();
    } shape;

    struct LookModule {
        ParticleLook look = ParticleLook::Soft;
        BlendMode blend = BlendMode::Additive;
        float endSize = 1.f;     // size multiplier at the end of life
        Color endTint = Color::white();  // colour multiplier at the end of life
        float fadeIn = 0.05f;    // fraction of life spent fading in
        float fadeOut = 0.35f;   // fraction of life spent fading out
        float stretch = 0.05f;   // streaks: seconds of velocity a streak spans
    } look;

    // Sets every module to one of the game's effects.
    void ApplyPreset(ParticlePreset preset);

    // --- Playback ------------------------------------------------------------------------
    // Starts a cycle (or resumes after Pause).
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Spawns `count` particles now, whatever the playback state.
    void Emit(int count);
    // Emitting, or paused mid-cycle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    // Playing or still has particles on screen.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // World position of a particle of this system.
    Vector3 WorldPosition(const Particle& p) const;
    // Runs the simulation `dt` seconds (Update calls it with the frame delta).
    void Simulate(float dt);
    // Restarts the random sequence (tests want the same particles every run).
    void SetRandomSeed(uint32_t seed) { rng_ = seed ? seed : 1u; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Rand01();
    float Rand(MinMax r) { return r.min + (r.max - r.min) * Rand01(); }
    void SpawnOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.f;
    float emitDebt_ = 0.f;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};
