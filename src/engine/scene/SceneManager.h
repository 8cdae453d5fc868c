#pragma once
// Scenes registered by build index with a name and a builder function.
// Loads are single-scene loads that take effect at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

struct Scene {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

// Progress of an asynchronous load: 0–0.9 while loading; activation waits for
// allowSceneActivation; then progress 1 and isDone.
struct AsyncOperation {
    float progress = 0.f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // --- Registration -----------------------------------------------------------------
    // The builder creates the scene's objects; it runs inside a build, so every
    // component it adds wakes only when the builder returns.
    static void RegisterScene(int buildIndex, std::string name, std::function<void()> builder);
    static int sceneCountInBuildSettings();

    // --- Loading -------------------------------------------------------------------------
    // Replaces the scene at the end of this frame (objects kept by DontDestroyOnLoad survive).
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Loads over a few frames; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    // Raised after a scene's builder ran and its objects woke.
    static Event<Scene>& sceneLoaded();
};
