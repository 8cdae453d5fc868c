#pragma once
// Sits on the real camera and hands it to the best VirtualCamera: the active one
// with the highest Priority (on a tie, the one activated last). A change of shot
// blends over `defaultBlend` seconds; while no virtual camera is active the brain
// leaves the camera alone, so the regular camera rig keeps driving it.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/motion/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Camera;

class CameraBrain : public Component {
public:
    // --- Settings ---------------------------------------------------------------------
    // Seconds a change between two virtual cameras takes; 0 cuts.
    float defaultBlend = 1.f;
    // Blend on real time, so a shot change still completes during slow motion or a pause.
    bool ignoreTimeScale = false;

    // --- State --------------------------------------------------------------------------
    // The shot the camera shows (or blends toward); nullptr when none is active.
    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blendDuration_ > 0.f && blendElapsed_ + kTimeSlack < blendDuration_; }
    // Raised when the shown shot changes: (incoming, outgoing), either may be nullptr.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    // --- Registration (called by VirtualCamera) --------------------------------------------
    // Puts a shot up for selection; a repeat call counts as a fresh activation.
    void AddCamera(VirtualCamera* vcam);

    void OnEnable() override;
    void LateUpdate() override;

private:
    // Frame deltas are floats: fifty 0.02 s frames must finish a 1 s blend.
    static constexpr float kTimeSlack = 1e-5f;
    struct Entry {
        Ref<VirtualCamera> vcam;
        uint64_t activation = 0;
    };
    VirtualCamera* Choose();
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    std::vector<Entry> cameras_;
    uint64_t activations_ = 0;
    Ref<VirtualCamera> live_;
    CameraPose blendFrom_;
    float blendDuration_ = 0.f;
    float blendElapsed_ = 0.f;
    // The lens the camera had before the brain took it, given back on release.
    float releasedFieldOfView_ = 60.f;
};
