#pragma once
// A component that writes each moment it receives into a shared journal, so
// tests can compare the exact order of callbacks across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;
    // Optional reactions, to change state from inside a callback.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", nullptr); }

private:
    void Note(const char* moment, const std::function<void(Recorder&)>& react) {
        if (journal) journal->push_back(label + "." + moment);
        if (react) react(*this);
    }
};

// Adds a Recorder labelled `label` writing to `journal`.
inline Recorder* AddRecorder(GameObject* go, Journal& journal, std::string label) {
    BuildScope scope;  // set the fields before it wakes
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    return r;
}
