#pragma once
// A headless engine with a physics world, and builders for the pieces physics
// tests use. The world is declared after the engine, so it goes first at the
// end of a test (the scene outliving its world is part of what is exercised).
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

// Writes every contact event it receives as "label.Kind:other", with the step it came in.
class ContactLog : public Component {
public:
    struct Entry {
        std::string text;
        uint64_t step;
    };
    std::vector<Entry>* out = nullptr;
    std::string label;
    Collision lastCollision;

    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

private:
    void Note(const char* kind, Collider* other) {
        if (out)
            out->push_back({label + "." + kind + ":" + (other ? other->gameObject()->name() : "?"),
                            PhysicsWorld::Instance() ? PhysicsWorld::Instance()->stepCount() : 0});
    }
};

struct PhysicsScene {
    TestWorld w;
    PhysicsWorld physics;
    std::vector<ContactLog::Entry> log;

    // A static slab whose top face is at height `top`.
    GameObject* Ground(float top = 0.f, Vector3 size = {200, 1, 200}) {
        auto* go = GameObject::Create("Ground");
        go->transform()->SetPosition({0, top - size.y * 0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // A box with a dynamic body.
    Rigidbody* Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1.f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    // A static box (collider only).
    GameObject* Block(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    GameObject* Trigger(const std::string& name, Vector3 position, Vector3 size) {
        auto* go = Block(name, position, size);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
    ContactLog* Listen(GameObject* go, const std::string& label) {
        auto* l = go->AddComponent<ContactLog>();
        l->out = &log;
        l->label = label;
        return l;
    }
    // Log texts only, optionally those containing `part`.
    std::vector<std::string> Texts(const std::string& part = "") const {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.text.find(part) != std::string::npos) out.push_back(e.text);
        return out;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& e : log) n += e.text == text;
        return n;
    }
    void Steps(int n) { w.Frames(n); }
};
