/*
 * Checks how CameraBrain chooses among VirtualCamera shots and drives the object it sits on. On
 * each tick the brain takes the active shot with the highest priority, cuts or blends to it, and
 * copies its position, rotation and lens. With no active shot it leaves the camera alone, so
 * another rig can move it. The tests change shots between ticks and compare the camera afterwards;
 * those about choice and aiming set the blend to 0, so the camera arrives without passing through
 * in-between positions.
 */
#include "engine/motion/CameraBrain.h"

#include "engine/motion/MotionTestSupport.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

// A camera with a brain, plus shots placed at distinct spots.
struct Rig {
    // Declaration order matters: the camera object has to exist before the two components are
    // added to it.
    GameObject* camObj = GameObject::Create("Main Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    CameraBrain* brain = camObj->AddComponent<CameraBrain>();

    // The shot is active as soon as it is created, so tests that want it hidden switch it off
    // before the next tick. Priority and lens are set right after the component is added, also
    // ahead of that tick.
    VirtualCamera* Shot(const char* name, Vector3 at, int priority, float fov = 60.f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->Priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    Vector3 pos() const { return camObj->transform()->position(); }
};

TEST(MotionCameraBrain, ShowsTheHighestPriorityActiveShotLastShownWinsTies) {
    TestWorld w;
    Rig r;
    r.brain->defaultBlend = 0.f;
    auto* low = r.Shot("Low", {1, 0, 0}, 5);
    auto* high = r.Shot("High", {2, 0, 0}, 20);
    auto* peer = r.Shot("Peer", {3, 0, 0}, 20);
    // Peer ties with High and was created last, so it has to be hidden for the first step to show
    // High.
    peer->gameObject()->SetActive(false);

    struct Step {
        const char* what;
        std::function<void()> act;
        VirtualCamera* expected;
        Vector3 at;
    } steps[] = {
        {"highest priority", [] {}, high, {2, 0, 0}},
        {"equal priority shown later wins", [&] { peer->gameObject()->SetActive(true); }, peer, {3, 0, 0}},
        {"re-showing the first of a tie takes it back",
         [&] {
             // Hiding and showing happen with no tick between them, yet the tie must still go to
             // High. The order of showing therefore has to be recorded when a shot is activated,
             // not by comparing frames.
             high->gameObject()->SetActive(false);
             high->gameObject()->SetActive(true);
         },
         high, {2, 0, 0}},
        {"priority raised at run time", [&] { low->Priority = 30; }, low, {1, 0, 0}},
        {"hiding the live shot falls back", [&] { low->gameObject()->SetActive(false); }, high, {2, 0, 0}},
        {"a disabled component counts as hidden", [&] { high->SetEnabled(false); }, peer, {3, 0, 0}},
        {"a destroyed shot is dropped", [&] { Object::Destroy(peer->gameObject()); }, nullptr, {3, 0, 0}},
    };
    // The steps share one scene and run in order. By the last one Low is hidden and High is
    // disabled, so destroying Peer leaves no shot, and the camera stays at Peer's {3, 0, 0}.
    for (auto& s : steps) {
        s.act();
        w.Frames(2);
        EXPECT_EQ(r.brain->ActiveVirtualCamera(), s.expected) << s.what;
        EXPECT_TRUE(Near(r.pos(), s.at)) << s.what;
    }
}

TEST(MotionCameraBrain, LeavesTheCameraToItsRigWhenNoShotIsActiveAndRestoresTheLens) {
    TestWorld w;
    Rig r;
    // This is the rig's own lens, which the brain has to give back once the shot with 30 lets go.
    r.cam->fieldOfView = 50.f;
    auto* fx = r.Shot("Effects", {0, 10, 0}, 10, 30.f);
    fx->gameObject()->SetActive(false);
    w.Frames(3);
    EXPECT_EQ(r.brain->ActiveVirtualCamera(), nullptr);

    // Another rig moves the camera; the brain must not pull it anywhere.
    r.camObj->transform()->SetPosition({7, 1, 7});
    w.Frames(3);
    EXPECT_TRUE(Near(r.pos(), {7, 1, 7}));

    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    // The listener gets the incoming shot first and the outgoing one second; null on either side
    // stands for the rig.
    r.brain->cameraActivated.AddListener([&](VirtualCamera* in, VirtualCamera* out) { changes.emplace_back(in, out); });
    fx->gameObject()->SetActive(true);
    w.Tick();
    // defaultBlend is left untouched in this test, so the cut comes from having no previous shot,
    // not from a zero blend time.
    EXPECT_TRUE(Near(r.pos(), {0, 10, 0})) << "taking over from the rig is a cut";
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 30.f);

    fx->gameObject()->SetActive(false);
    // This tick lets the brain release the camera before the rig moves it again.
    w.Tick();
    r.camObj->transform()->SetPosition({4, 4, 4});
    w.Frames(3);
    EXPECT_TRUE(Near(r.pos(), {4, 4, 4}));
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 50.f) << "the rig gets its own lens back";
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(fx, static_cast<VirtualCamera*>(nullptr)));
    EXPECT_EQ(changes[1], std::make_pair(static_cast<VirtualCamera*>(nullptr), fx));
}

TEST(MotionCameraBrain, BlendsBetweenShotsOverTheBlendTime) {
    struct Case {
        float blend;
        bool ignoreTimeScale;
        float timeScale;
        // Equals blend ÷ (0.02 × time scale), so 1 s at half speed takes 1 ÷ 0.01 = 100 frames. On
        // real time the scale drops out and it is 50.
        int framesToFinish;  // 0.02 s frames
    } cases[] = {
        {1.f, false, 1.f, 50},
        {0.5f, false, 1.f, 25},
        {1.f, false, 0.5f, 100},  // slow motion slows the blend
        {1.f, true, 0.5f, 50},    // unless it runs on real time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " scale " << c.timeScale);
        TestWorld w;
        Rig r;
        r.brain->defaultBlend = c.blend;
        r.brain->ignoreTimeScale = c.ignoreTimeScale;
        auto* a = r.Shot("A", {0, 0, 0}, 10, 40.f);
        // Lets A take over first. Without this tick, B would be the first shot shown and would cut
        // in instead of blending.
        w.Tick();
        auto* b = r.Shot("B", {10, 0, 0}, 20, 80.f);
        (void)a;
        Time::SetTimeScale(c.timeScale);
        // 25 ÷ 2 rounds down to 12 frames, 0.48 of the blend, so the tolerances below must cover a
        // little less than half.
        w.Frames(c.framesToFinish / 2);
        EXPECT_TRUE(r.brain->IsBlending());
        EXPECT_EQ(r.brain->ActiveVirtualCamera(), b) << "the incoming shot is live while blending";
        EXPECT_NEAR(r.pos().x, 5.f, 0.6f) << "half way at half time (eased)";
        EXPECT_NEAR(r.cam->fieldOfView, 60.f, 6.f);
        // Stops one frame before the finish: for 25 frames, 12 + 12 = 24. The single tick after
        // the check completes the blend.
        w.Frames(c.framesToFinish - c.framesToFinish / 2 - 1);
        EXPECT_LT(r.pos().x, 10.f - 1e-4f) << "not there a frame early";
        w.Tick();
        EXPECT_FALSE(r.brain->IsBlending());
        EXPECT_TRUE(Near(r.pos(), {10, 0, 0}));
        EXPECT_FLOAT_EQ(r.cam->fieldOfView, 80.f);
    }
}

TEST(MotionCameraBrain, ShotsFollowAndAimAtTargetsSetAtRunTime) {
    TestWorld w;
    Rig r;
    r.brain->defaultBlend = 0.f;
    auto* car = GameObject::Create("Car");
    auto* stay = GameObject::Create("StayPos");
    stay->transform()->SetPosition({20, 3, 0});
    auto* fx = r.Shot("Effects", {0, 0, 0}, 10);
    // With no targets set, the shot shows its own position.
    w.Tick();
    EXPECT_TRUE(Near(r.pos(), {0, 0, 0}));

    fx->Follow = stay->transform();
    fx->LookAt = car->transform();
    for (int i = 0; i < 20; ++i) {
        // The car moves before the tick and the aim is compared with its new place, so the brain
        // must use this frame's position and not lag by one.
        car->transform()->Translate({0, 0, 1}, Space::World);
        w.Tick();
        EXPECT_TRUE(Near(r.pos(), {20, 3, 0}));
        EXPECT_LT(AimError(r.camObj->transform(), car->transform()->position()), 0.1f) << "frame " << i;
    }
    EXPECT_TRUE(Near(fx->transform()->position(), {20, 3, 0})) << "the shot's own object moves with it";

    // An offset in the target's axes turns with the target; aiming above its origin.
    fx->Follow = car->transform();
    fx->followOffset = {0, 2, -6};
    fx->followOffsetSpace = FollowOffsetSpace::Target;
    fx->lookAtOffset = {0, 1, 0};
    car->transform()->SetPosition({0, 0, 0});
    car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    w.Tick();
    // The offset {0, 2, -6} is turned by the car's 90 degree yaw to {-6, 2, 0}, which is still
    // behind a car that now faces +X.
    EXPECT_TRUE(Near(r.pos(), {-6, 2, 0}));
    EXPECT_LT(AimError(r.camObj->transform(), {0, 1, 0}), 0.1f);

    // Losing the aim target keeps the last rotation instead of snapping.
    const Quaternion aimed = r.camObj->transform()->rotation();
    // In world axes the shot moves to {0, 2, -6}. Aiming at the car from there would point along
    // +Z, so an unchanged rotation shows that the aim is no longer computed.
    fx->followOffsetSpace = FollowOffsetSpace::World;
    Object::Destroy(stay);
    fx->LookAt.reset();
    fx->transform()->SetRotation(aimed);
    w.Frames(2);
    EXPECT_LT(Quaternion::Angle(r.camObj->transform()->rotation(), aimed), 0.01f);
}

TEST(MotionCameraBrain, BrainEnabledAfterTheShotsFindsThem) {
    TestWorld w;
    GameObject* shotObj = nullptr;
    GameObject* camObj = nullptr;
    {
        // The inner block ends the build scope before the first tick.
        BuildScope build;  // a scene builder: shots first, the camera last
        shotObj = GameObject::Create("Shot");
        shotObj->transform()->SetPosition({5, 5, 5});
        shotObj->AddComponent<VirtualCamera>();
        camObj = GameObject::Create("Cam");
        // Neither camera object in this test has a Camera, so the brain must also work with no
        // lens to set.
        camObj->AddComponent<CameraBrain>();
    }
    w.Tick();
    EXPECT_TRUE(Near(camObj->transform()->position(), {5, 5, 5}));

    auto* late = GameObject::Create("LateCam");
    // The brain is added while its object is inactive, so it is first enabled long after the shot
    // was shown. It has to look up shots that are already active, not just wait for new ones.
    late->SetActive(false);
    late->AddComponent<CameraBrain>();
    late->SetActive(true);
    w.Frames(2);
    EXPECT_TRUE(Near(late->transform()->position(), {5, 5, 5}));
}

}  // namespace
