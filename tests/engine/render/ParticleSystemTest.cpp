/*
 * Exercises the particle system's life cycle: emission by rate, burst or explicit call, stopping,
 * replaying, motion and the built-in presets. The fixture's world advances time by ticks, frames
 * or seconds, and the tests compare particle counts and states with what that much time should
 * give. Emission also depends on the global quality level, so exact counts hold only at the level
 * SetUp selects, and the low-quality test changes it before creating its emitters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "support/TestWorld.h"

namespace {

// Quality level is process-wide; each test starts from High and puts it back.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::SetQualityLevel(2); }
    void TearDown() override { QualitySettings::SetQualityLevel(2); }
    TestWorld w;

    // The long default lifetime and the high particle cap keep expiry and the limit out of the
    // way, so the count equals what was emitted: 25 per second over 2 seconds gives 50. The fields
    // are set after AddComponent, when the system is already playing.
    ParticleSystem* Emitter(float rate, float lifetime = 10.f) {
        auto* ps = GameObject::Create("Emitter")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->main.startLifetime = lifetime;
        ps->main.maxParticles = 10000;
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecondOfScaledTime) {
    ParticleSystem* ps = Emitter(25.f);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    w.Seconds(2.0);
    EXPECT_NEAR(ps->particleCount(), 50, 1);
    Time::SetTimeScale(0.f);
    w.Seconds(1.0);
    EXPECT_NEAR(ps->particleCount(), 50, 1) << "a paused game freezes scaled effects";
    // The time scale is global, so it must not stay at zero for whatever runs next.
    Time::SetTimeScale(1.f);
}

TEST_F(ParticleSystemTest, UnscaledEffectsRunOnWhileTheGameIsPaused) {
    ParticleSystem* ps = Emitter(20.f);
    ps->main.useUnscaledTime = true;
    ps->main.startSpeed = 2.f;
    Time::SetTimeScale(0.f);
    w.Seconds(1.0);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    const Particle& first = ps->particles().front();
    EXPECT_GT(first.age, 0.9f);
    // The first particle is about 0.95 s old here, and at 2 units per second it has gone roughly
    // 1.9 units.
    EXPECT_GT(first.position.magnitude(), 1.5f) << "they move, too";
    Time::SetTimeScale(1.f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesFinishUnlessCleared) {
    ParticleSystem* ps = Emitter(50.f, 0.5f);
    w.Seconds(0.4);
    // At 0.4 s none has reached its 0.5 s lifetime, so about 20 are alive when emission stops.
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Stop ends playing and emitting at once, while IsAlive stays true until the last particle is
    // gone. Code that removes an effect after its fade has to wait for IsAlive.
    EXPECT_TRUE(ps->IsAlive());
    w.Tick();
    EXPECT_LE(ps->particleCount(), alive) << "no new particles";
    w.Seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0) << "the last ones lived out their lifetime";
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    w.Seconds(0.2);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    // Stop(true) empties the system immediately, with no tick needed in between.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotBurstEndsOnItsOwn) {
    auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>(ParticlePreset::CheckpointBurst);
    ASSERT_FALSE(ps->main.loop);
    w.Tick();
    EXPECT_EQ(ps->particleCount(), 80) << "the whole burst in the first frame at full density";
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(w.TickUntil([&] { return !ps->isPlaying(); }, 200));
    // A system that does not loop still counts as playing while its particles live, so none are
    // left when isPlaying turns false. The 200 tick limit keeps a burst that never ends from
    // hanging the test.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LowQualityThinsEmissionAndBurstsButNeverToNothing) {
    QualitySettings::SetQualityLevel(0);
    const float density = QualitySettings::particleDensity();
    ASSERT_LT(density, 1.f);
    ParticleSystem* steady = Emitter(100.f);
    auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>(ParticlePreset::CheckpointBurst);
    auto* tiny = GameObject::Create("Tiny")->AddComponent<ParticleSystem>();
    tiny->emission.rateOverTime = 0.f;
    tiny->emission.bursts = {{0.f, 1}};
    // The system started on awake with its default settings. Clearing and replaying takes it back
    // to time zero, where the new burst is due.
    tiny->Stop(true);
    tiny->Play();
    w.Seconds(1.0);
    EXPECT_NEAR(steady->particleCount(), 100.f * density, 1.5f);
    EXPECT_GT(burst->particleCount(), 0);
    EXPECT_LT(burst->particleCount(), 80);
    // One particle scaled by a density below 1 would be a fraction, yet a burst must still show at
    // least one.
    EXPECT_EQ(tiny->particleCount(), 1);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingReplaysFromTheStart) {
    auto* ps = GameObject::Create("Jet")->AddComponent<ParticleSystem>(ParticlePreset::Jet);
    w.Seconds(0.3);
    ASSERT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Read before any tick, so reactivation itself rewinds the clock instead of resuming at 0.3 s.
    EXPECT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleSystemTest, GravityAndSimulationSpaceShapeTheMotion) {
    // With a zero rate, Emit(1) makes the only particle. Zero start speed and a point shape put it
    // at the emitter at rest, so gravity alone accounts for its motion.
    ParticleSystem* world = Emitter(0.f);
    world->main.startSpeed = 0.f;
    world->main.gravityModifier = 1.f;
    world->shape.shape = ParticleShape::Point;
    world->Emit(1);
    ParticleSystem* local = Emitter(0.f);
    local->main.simulationSpace = ParticleSimulationSpace::Local;
    local->main.startSpeed = 0.f;
    local->shape.shape = ParticleShape::Point;
    local->Emit(1);
    w.Seconds(1.0);
    EXPECT_NEAR(world->particles()[0].velocity.y, -9.81f, 0.05f);
    // Free fall for one second gives -9.81 * 1 for the velocity and -9.81 / 2 = -4.905 for the
    // height. The wider position tolerance leaves room for stepping frame by frame.
    EXPECT_NEAR(world->particles()[0].position.y, -4.9f, 0.15f);
    // A local-space particle rides along with its emitter.
    local->transform()->SetPosition({5, 0, 0});
    // No tick has passed since the move: WorldPosition applies the emitter's current transform
    // when it is asked.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 5.f, 1e-4f);
    world->transform()->SetPosition({5, 0, 0});
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0.f, 1e-4f) << "world-space ones stay behind";
}

TEST_F(ParticleSystemTest, EveryPresetProducesFiniteParticlesAlongItsAxis) {
    struct Case {
        ParticlePreset preset;
        const char* name;
        Vector3 axis;  // mean direction of travel in world space
    };
    const Case cases[] = {{ParticlePreset::Confetti, "Confetti", Vector3::up()},
                          {ParticlePreset::Jet, "Jet", Vector3::back()},
                          {ParticlePreset::Sparks, "Sparks", Vector3::up()},
                          {ParticlePreset::Splash, "Splash", Vector3::up()},
                          {ParticlePreset::CheckpointBurst, "CheckpointBurst", Vector3::zero()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ps = GameObject::Create(c.name)->AddComponent<ParticleSystem>(c.preset);
        w.Frames(3);
        ASSERT_GT(ps->particleCount(), 0);
        // Left as a sum, because normalizing it below drops the length and only the direction
        // matters.
        Vector3 mean;
        for (const Particle& p : ps->particles()) {
            ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
            ASSERT_GT(p.size, 0.f);
            mean += p.velocity;
        }
        // A zero axis marks a preset with no favoured direction, so the direction check is skipped
        // for it. For the others, a dot product above 0.5 means within 60 degrees of the axis.
        if (c.axis.sqrMagnitude() > 0) {
            EXPECT_GT(Vector3::Dot(mean.normalized(), c.axis), 0.5f);
        }
        // Removed at once and not at a later tick, so this emitter does not run alongside the next
        // preset.
        Object::DestroyImmediate(ps->gameObject());
    }
}

}  // namespace
