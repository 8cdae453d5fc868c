#include "engine/motion/CameraBrain.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void CameraBrain::AddCamera(VirtualCamera* vcam) {
    if (!vcam) return;
    for (auto& e : cameras_)
        if (e.vcam.get() == vcam) {
            e.activation = ++activations_;
            return;
        }
    cameras_.push_back({Ref<VirtualCamera>(vcam), ++activations_});
}

void CameraBrain::OnEnable() {
    // Shots that were shown before this brain existed (a scene builds in any order).
    for (VirtualCamera* vcam : Object::FindObjectsOfType<VirtualCamera>())
        if (vcam->isActiveAndEnabled()) AddCamera(vcam);
}

VirtualCamera* CameraBrain::Choose() {
    // Hidden or destroyed shots leave the list; showing them again adds them back.
    std::erase_if(cameras_, [](const Entry& e) { return !e.vcam.get() || !e.vcam->isActiveAndEnabled(); });
    const Entry* best = nullptr;
    for (const auto& e : cameras_)
        if (!best || e.vcam->Priority > best->vcam->Priority ||
            (e.vcam->Priority == best->vcam->Priority && e.activation > best->activation))
            best = &e;
    return best ? best->vcam.get() : nullptr;
}

CameraPose CameraBrain::CurrentPose() const {
    CameraPose pose{transform()->position(), transform()->rotation(), releasedFieldOfView_};
    if (auto* cam = GetComponent<Camera>()) pose.fieldOfView = cam->fieldOfView;
    return pose;
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* next = Choose();
    VirtualCamera* previous = live_.get();
    if (next != previous) {
        if (!next) {
            // Hand the camera back as its own rig left it, lens included.
            live_.reset();
            blendDuration_ = 0.f;
            if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = releasedFieldOfView_;
            cameraActivated.Invoke(nullptr, previous);
            return;
        }
        if (!previous) {
            // Taking over from the regular rig is a cut: there is no shot to blend from,
            // and an effect camera should appear at once.
            releasedFieldOfView_ = CurrentPose().fieldOfView;
            blendDuration_ = 0.f;
        } else {
            // Blend from wherever the camera is now, which is also right mid-blend.
            blendFrom_ = CurrentPose();
            blendDuration_ = defaultBlend;
        }
        blendElapsed_ = 0.f;
        live_ = next;
        cameraActivated.Invoke(next, previous);
    }
    if (!next) return;

    CameraPose target = next->UpdatePose();
    if (!IsBlending()) {
        Apply(target);
        return;
    }
    blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!IsBlending()) {
        Apply(target);
        return;
    }
    float t = Mathf::SmoothStep(0.f, 1.f, blendElapsed_ / blendDuration_);
    Apply({Vector3::Lerp(blendFrom_.position, target.position, t), Quaternion::Slerp(blendFrom_.rotation, target.rotation, t),
           Mathf::Lerp(blendFrom_.fieldOfView, target.fieldOfView, t)});
}
