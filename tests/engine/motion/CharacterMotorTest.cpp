/*
 * Runs CharacterMotor on a real physics scene and checks its pace, turning, jumps, animator
 * parameters and footsteps. MotorInput passes the same stick, crouch and jump values to Move on
 * each physics step, and the tests change those values between frames. WalkScene sets up flat
 * ground and a hero whose feet are at its origin, so a standing hero reads y near 0. Speeds are
 * measured as distance over 50 frames of 0.02 s, one second, after some frames to settle.
 */
#include "engine/motion/CharacterMotor.h"

#include "engine/motion/Animator.h"
#include "engine/motion/MotionTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

// Feeds the motor a fixed input every physics step, as the player control does.
class MotorInput : public Component {
public:
    Vector3 move;
    bool crouch = false;
    bool jump = false;  // held: asked every step
    // The motor is looked up on the same object, so both components must sit on the hero.
    void FixedUpdate() override { GetComponent<CharacterMotor>()->Move(move, crouch, jump); }
};

struct WalkScene {
    // Declared first, so the world exists before the physics and the hero, and is destroyed after
    // them.
    TestWorld w;
    PhysicsWorld physics;
    GameObject* hero = nullptr;
    CharacterMotor* motor = nullptr;
    MotorInput* input = nullptr;
    WalkScene() {
        auto* ground = GameObject::Create("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top at y 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        // The scope lasts to the end of the constructor, so all the hero's components are added
        // within one build.
        BuildScope build;
        hero = GameObject::Create("Hero");
        auto* capsule = hero->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        // Half of the 1.8 m height puts the capsule's bottom at the object's origin.
        capsule->SetCenter({0, 0.9f, 0});
        hero->AddComponent<Rigidbody>()->SetMass(60.f);
        motor = hero->AddComponent<CharacterMotor>();
        input = hero->AddComponent<MotorInput>();
    }
    Vector3 pos() const { return hero->transform()->position(); }
    Vector3 flatVelocity() const {
        Vector3 v = hero->GetComponent<Rigidbody>()->velocity();
        return {v.x, 0, v.z};
    }
};

TEST(MotionCharacterMotor, StandsOnTheGroundAndKeepsAPaceByStickAmount) {
    // Pace does not rise evenly with the stick: 0.5 gives 2 m/s but 1 gives 5. A stick of 3 is
    // limited to the pace of 1, and crouching halves 5 to 2.5.
    struct Case {
        float stick;
        bool crouch;
        float pace;  // m/s along +Z
    } cases[] = {{0.f, false, 0.f}, {0.25f, false, 1.f}, {0.5f, false, 2.f}, {1.f, false, 5.f}, {3.f, false, 5.f},
                 {1.f, true, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stick << " crouch " << c.crouch);
        WalkScene s;
        s.w.Frames(10);
        EXPECT_TRUE(s.motor->isGrounded());
        s.input->move = {0, 0, c.stick};
        s.input->crouch = c.crouch;
        // Leaves 0.4 s to reach full pace, so the start does not shorten the measured second.
        s.w.Frames(20);
        const float z0 = s.pos().z;
        s.w.Frames(50);
        EXPECT_NEAR(s.pos().z - z0, c.pace, 0.05f) << "one second of walking";
        EXPECT_NEAR(s.pos().x, 0.f, 1e-3f);
        EXPECT_NEAR(s.pos().y, 0.f, 0.05f);
        EXPECT_TRUE(s.motor->isGrounded());
        EXPECT_EQ(s.motor->isCrouching(), c.crouch);
    }
}

TEST(MotionCharacterMotor, TurnsTowardTheMoveUnlessSteeredFromOutside) {
    WalkScene s;
    s.input->move = {1, 0, 0};  // to the right of its facing
    s.w.Frames(5);
    EXPECT_GT(s.motor->turnAmount(), 1.f) << "about a quarter turn to go";
    s.w.Frames(60);
    EXPECT_TRUE(Near(s.hero->transform()->forward(), Vector3::right(), 1e-2f));
    const float x0 = s.pos().x;
    s.w.Frames(50);
    EXPECT_NEAR(s.pos().x - x0, 5.f, 0.1f) << "then runs that way";

    // Steered from outside: no turn; only the forward part of the input moves it.
    WalkScene auto_;
    auto_.motor->turnTowardMove = false;
    // The two equal parts of a 0.5 stick are 0.5 × 0.7071 = 0.3536 each.
    auto_.input->move = Vector3{1, 0, 1}.normalized() * 0.5f;  // forward part 0.354: a slow walk
    auto_.w.Frames(60);
    EXPECT_TRUE(Near(auto_.hero->transform()->forward(), Vector3::forward(), 1e-4f));
    EXPECT_NEAR(auto_.motor->forwardAmount(), 0.3536f, 1e-3f);
    const float z0 = auto_.pos().z;
    auto_.w.Frames(50);
    // Half stick walks at 2 m/s, so 0.3536 gives 2 × 0.3536 ÷ 0.5, about 1.41 m in a second.
    EXPECT_NEAR(auto_.pos().z - z0, 2.f * 0.3536f / 0.5f, 0.05f);
    EXPECT_NEAR(auto_.pos().x, 0.f, 1e-3f);
}

TEST(MotionCharacterMotor, JumpsOnlyFromTheGroundAndLands) {
    WalkScene s;
    int jumps = 0, lands = 0;
    s.motor->onJump.AddListener([&] { ++jumps; });
    s.motor->onLand.AddListener([&] { ++lands; });
    s.w.Frames(10);
    // Settling on the ground at the start may already count as a landing, so the count restarts
    // here.
    lands = 0;
    s.input->jump = true;
    s.w.Tick();
    EXPECT_EQ(jumps, 1);
    float peak = 0.f;
    // Starts at 1 to include the take-off tick above.
    int airFrames = 1;
    // The limit of 200 ends the loop if the hero never lands. Jump is asked for only above 0.3 m
    // and released lower down, because holding it at touchdown could start a second jump.
    for (int i = 0; i < 200 && !s.motor->isGrounded(); ++i) {
        // Pressing again high in the air does nothing.
        s.input->jump = s.pos().y > 0.3f;
        s.w.Tick();
        peak = std::max(peak, s.pos().y);
        ++airFrames;
    }
    s.input->jump = false;
    EXPECT_EQ(jumps, 1) << "no second jump in the air";
    EXPECT_EQ(lands, 1);
    // v²/2g with twice the gravity: 36 / 39.24 = 0.92 m; up and down in about 0.6 s.
    EXPECT_NEAR(peak, 0.92f, 0.1f);
    // Rising and falling take 2 × 6 ÷ 19.62 = 0.61 s, about 31 frames.
    EXPECT_NEAR(airFrames, 31, 4);
    s.w.Frames(10);
    EXPECT_NEAR(s.pos().y, 0.f, 0.05f);
}

TEST(MotionCharacterMotor, FeedsTheAnimatorAndCountsFootsteps) {
    WalkScene s;
    auto* anim = s.hero->AddComponent<Animator>();
    s.motor->Awake();  // picks up the animator added after the build
    int steps = 0;
    s.motor->onFootstep.AddListener([&] { ++steps; });
    s.input->move = {0, 0, 1};
    s.w.Frames(10);
    // Drops any steps counted while speeding up.
    steps = 0;
    s.w.Frames(100);  // 2 s at 5 m/s: 10 m, strides of 1.4 m
    // 10 ÷ 1.4 is 7.14, so seven whole strides are complete.
    EXPECT_EQ(steps, 7);
    EXPECT_FLOAT_EQ(anim->GetFloat("Forward"), 1.f);
    EXPECT_TRUE(anim->GetBool("OnGround"));
    EXPECT_FALSE(anim->GetBool("Crouch"));
}

}  // namespace
