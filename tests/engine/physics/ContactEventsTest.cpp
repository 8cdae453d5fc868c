/*
 * Checks which trigger and collision events reach which objects, and in which step. Each test
 * builds a PhysicsScene, attaches listeners to the objects of interest, runs a number of steps and
 * then reads the scene's shared log, where an entry looks like "Zone.TriggerEnter:Car". Listeners
 * have to be attached before the steps run, since only a component already present can log an
 * event. The log accumulates over the whole scene, so a test that needs counts for one phase
 * clears it in between.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace {

// A body gliding along +Z at 5 m/s without gravity, starting at z.
Rigidbody* Glider(PhysicsScene& s, float z) {
    // At 0.02 s per step the body covers 0.1 m each step, which the step counts in the tests below
    // rely on.
    Rigidbody* rb = s.Box("Car", {0, 0, z});
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    return rb;
}

// Matches the whole text and keeps log order and duplicates, so the size of the result is the
// number of such events.
std::vector<uint64_t> StepsOf(const PhysicsScene& s, const std::string& text) {
    std::vector<uint64_t> out;
    for (auto& e : s.log)
        if (e.text == text) out.push_back(e.step);
    return out;
}

TEST(PhysicsContacts, PassingThroughATriggerGivesOneEnterAStayPerStepAndOneExit) {
    PhysicsScene s;
    GameObject* zone = s.Trigger("Zone", {0, 0, 0}, {4, 4, 2});
    s.Listen(zone, "Zone");
    // The boxes overlap while the car's centre is between z = -1.5 and 1.5. That leaves 2.5 m,
    // about 25 steps, of free approach, and 150 steps carry the car on to about z = 11.
    Rigidbody* car = Glider(s, -4.f);
    s.Listen(car->gameObject(), "Car");
    s.Steps(150);  // 3 s at 5 m/s: well through

    for (const char* side : {"Zone", "Car"}) {
        SCOPED_TRACE(side);
        const std::string other = std::string(side) == "Zone" ? "Car" : "Zone";
        const std::string prefix = std::string(side) + ".Trigger";
        auto enter = StepsOf(s, prefix + "Enter:" + other);
        auto stay = StepsOf(s, prefix + "Stay:" + other);
        auto exit = StepsOf(s, prefix + "Exit:" + other);
        // ASSERT ends the test if a count is off, because enter[0], exit[0] and stay.front() below
        // would otherwise read from an empty vector.
        ASSERT_EQ(enter.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        // The unit box overlaps the 2 m deep zone for 3 m of travel: 0.6 s, 30 steps.
        ASSERT_GE(stay.size(), 28u);
        ASSERT_LE(stay.size(), 31u);
        EXPECT_EQ(stay.front(), enter[0] + 1);
        for (size_t i = 1; i < stay.size(); ++i) EXPECT_EQ(stay[i], stay[i - 1] + 1) << "one stay per step";
        // The exit comes in the step after the last stay, not together with it.
        EXPECT_EQ(exit[0], stay.back() + 1);
    }
    EXPECT_TRUE(s.Texts("Collision").empty()) << "a trigger never reports collisions";
}

TEST(PhysicsContacts, EventsReachTheBodysObjectForAChildCollider) {
    PhysicsScene s;
    s.Trigger("Zone", {0, 0, 0}, {4, 4, 2});
    auto* root = GameObject::Create("Car");
    root->transform()->SetPosition({0, 0, -4});
    auto* shell = GameObject::Create("Shell", root->transform());
    shell->AddComponent<BoxCollider>();
    // The body sits on the root, which has no collider of its own, while the only collider is on
    // the shell. Each of the two objects must hear the event once.
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 5});
    s.Listen(root, "Root");
    s.Listen(shell, "Shell");
    // 30 steps move the root 3 m to z = -1: past first contact at -1.5, but still inside.
    s.Steps(30);
    EXPECT_EQ(s.Count("Root.TriggerEnter:Zone"), 1);
    EXPECT_EQ(s.Count("Shell.TriggerEnter:Zone"), 1);
}

// What the zone hears when the car stops being there while inside.
TEST(PhysicsContacts, LeavingTheSimulationInsideATriggerEndsThePair) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject };
    struct Case {
        Leave how;
        int zoneExits;
    } cases[] = {{Leave::DisableCollider, 1}, {Leave::DeactivateObject, 1}, {Leave::DestroyObject, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        PhysicsScene s;
        s.Listen(s.Trigger("Zone", {0, 0, 0}, {20, 4, 20}), "Zone");
        Rigidbody* car = s.Box("Car", {0, 0, 0});
        car->SetUseGravity(false);
        s.Listen(car->gameObject(), "Car");
        s.Steps(5);
        ASSERT_EQ(s.Count("Zone.TriggerEnter:Car"), 1);
        // Drops the first enter, so the counts below cover only what follows the departure, and
        // the enter checked at the end has to be a new one.
        s.log.clear();
        switch (c.how) {
            case Leave::DisableCollider: car->GetComponent<BoxCollider>()->SetEnabled(false); break;
            case Leave::DeactivateObject: car->gameObject()->SetActive(false); break;
            case Leave::DestroyObject: Object::Destroy(car->gameObject()); break;
        }
        s.Steps(5);
        EXPECT_EQ(s.Count("Zone.TriggerExit:Car"), c.zoneExits);
        EXPECT_EQ(s.Count("Zone.TriggerStay:Car"), 0);
        // The dot matters: "Car." matches the car's own label, while the zone's
        // "Zone.TriggerExit:Car" does not contain it.
        EXPECT_TRUE(s.Texts("Car.").empty()) << "the departed side hears nothing";
        if (c.how == Leave::DestroyObject) continue;
        // Back in the simulation while still inside: a fresh enter.
        if (c.how == Leave::DisableCollider) car->GetComponent<BoxCollider>()->SetEnabled(true);
        if (c.how == Leave::DeactivateObject) car->gameObject()->SetActive(true);
        s.Steps(2);
        EXPECT_EQ(s.Count("Zone.TriggerEnter:Car"), 1);
        EXPECT_EQ(s.Count("Car.TriggerEnter:Zone"), 1);
    }
}

// Destroys whatever body enters its trigger (as a hazard that removes a car would).
class DestroyOnEnter : public Component {
public:
    void OnTriggerEnter(Collider* other) override {
        // The collider may sit on a child, so the body's object is the one to destroy. A collider
        // without a body falls back to its own object.
        Rigidbody* rb = other->attachedRigidbody();
        Object::Destroy(rb ? rb->gameObject() : other->gameObject());
    }
};

TEST(PhysicsContacts, NothingIsDeliveredAboutAnObjectDestroyedDuringTheStep) {
    PhysicsScene s;
    Rigidbody* car = Glider(s, -1.2f);
    s.Listen(car->gameObject(), "Car");
    GameObject* first = s.Trigger("First", {0, 0, 0}, {4, 4, 1});
    first->AddComponent<DestroyOnEnter>();
    s.Listen(first, "First");  // after the destroyer on the same object
    s.Listen(s.Trigger("Second", {0, 0, 0.1f}, {4, 4, 1}), "Second");
    s.Steps(10);
    // Both zones are entered in the same step; pairs go in creation order, the car's
    // side first. The first zone's destroyer removes the car before anyone else hears.
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"Car.TriggerEnter:First"}));
}

TEST(PhysicsContacts, LandingGivesOneCollisionEnterWithContactsThenStaysThenAnExit) {
    PhysicsScene s;
    GameObject* ground = s.Ground(0.f);
    s.Listen(ground, "Ground");
    Rigidbody* box = s.Box("Box", {0, 3, 0});
    ContactLog* boxLog = s.Listen(box->gameObject(), "Box");
    // Free-fall speed is sqrt(2·g·h). The box's lower face starts 2.5 m above the ground, which
    // gives about 7.0 m/s.
    const float impact = std::sqrt(2.f * 9.81f * 2.5f);
    // The fall takes about 0.71 s, or 36 steps, which leaves some 64 steps of resting contact for
    // the check on more than 50 stays.
    s.Steps(100);
    ASSERT_EQ(s.Count("Box.CollisionEnter:Ground"), 1);
    EXPECT_EQ(s.Count("Ground.CollisionEnter:Box"), 1);
    // ContactLog stores a collision only on enter, so after all the stays this is still the
    // landing.
    const Collision& hit = boxLog->lastCollision;
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-3f) << "normals point toward the receiver";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 0.1f) << "mid-way into the landing overlap";
    EXPECT_EQ(hit.GetContact(0).thisCollider, box->GetComponent<Collider>());
    // Positive although the box falls: the value is the other side's velocity minus the
    // receiver's, 0 - (-7.0). One step of gravity adds about 0.2 m/s, so a tolerance of 0.3 covers
    // a contact found one step early or late.
    EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.3f) << "the impact speed, not the speed after it";
    EXPECT_GT(hit.impulse.y, 0.f);
    EXPECT_GT(s.Count("Box.CollisionStay:Ground"), 50);
    EXPECT_EQ(s.Count("Box.CollisionExit:Ground"), 0);

    // The jump lifts the box 4.5 m clear of the ground, too far to fall back in two steps, so the
    // pair has to end.
    box->transform()->SetPosition({0, 5, 0});
    s.Steps(2);
    EXPECT_EQ(s.Count("Box.CollisionExit:Ground"), 1);
    EXPECT_EQ(s.Count("Ground.CollisionExit:Box"), 1);
}

}  // namespace
