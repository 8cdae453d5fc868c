#pragma once
// A component type with one globally reachable instance, found or created on
// first use. Lookup and creation run under a per-type lock, so two callers can
// never make two instances; once the instance has been destroyed (or the game
// is quitting, which destroys everything) the type hands out nothing for the
// rest of the run, so late callers cannot resurrect a facade mid-shutdown.
//
//   class FbAnalytics : public Singleton<FbAnalytics> { ... };
//   if (auto* fb = FbAnalytics::Instance()) fb->LogEvent("...");
#include <atomic>
#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "game/common/TypeName.h"

template <class T>
class Singleton : public Component {
public:
    // --- Access -------------------------------------------------------------------
    // The live instance, created on an object that survives scene loads when
    // none is loaded; nullptr (with a warning) after shut-down began.
    static T* Instance();

    // --- Moments ------------------------------------------------------------------
    // Destroying any component of the type marks the type as shut down.
    void OnDestroy() override { m_ShuttingDown = true; }

    // --- Tests --------------------------------------------------------------------
    // Forgets the instance and the shut-down mark (each test starts a fresh run).
    static void ResetForTests() {
        std::lock_guard lock(m_Lock);
        m_Instance.reset();
        m_ShuttingDown = false;
    }

protected:
    Singleton() = default;

    static inline Ref<T> m_Instance;
    static inline std::mutex m_Lock;
    static inline std::atomic<bool> m_ShuttingDown{false};
};

template <class T>
T* Singleton<T>::Instance() {
    if (m_ShuttingDown) {
        Log::Warning("[Singleton] Instance '" + TypeFullName<T>() + "' already destroyed. Returning null.");
        return nullptr;
    }
    std::lock_guard lock(m_Lock);
    if (!m_Instance) {
        T* found = Object::FindObjectOfType<T>();
        if (!found) {
            GameObject* go = GameObject::Create();
            found = go->AddComponent<T>();
            go->SetName(TypeFullName<T>() + " (Singleton)");
            Object::DontDestroyOnLoad(go);
        }
        m_Instance = found;
    }
    return m_Instance.get();
}
