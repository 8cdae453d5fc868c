#pragma once
// The render components that are active and enabled right now. Each component
// adds itself when it becomes active-and-enabled and leaves when it stops being
// so (or dies), so the renderer walks short lists instead of the whole scene.
#include <algorithm>
#include <vector>

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class BlobShadow;

class RenderWorld {
public:
    static RenderWorld& Instance();

    // --- Lists (in the order the components were enabled) -------------------------
    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<BlobShadow*> blobShadows;

    // --- Membership ------------------------------------------------------------------
    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }

private:
    RenderWorld() = default;
};
