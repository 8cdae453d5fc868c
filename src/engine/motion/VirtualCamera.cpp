#include "engine/motion/VirtualCamera.h"

#include "engine/motion/CameraBrain.h"
#include "engine/scene/GameObject.h"

CameraPose VirtualCamera::UpdatePose() {
    CameraPose pose;
    pose.position = transform()->position();
    pose.rotation = transform()->rotation();
    pose.fieldOfView = fieldOfView;
    if (Transform* f = Follow.get()) {
        if (followOffsetSpace == FollowOffsetSpace::Target) {
            pose.position = f->position() + f->rotation() * followOffset;
            // Riding along in the target's frame, the shot looks where the target looks
            // unless it is told to aim somewhere.
            pose.rotation = f->rotation();
        } else {
            pose.position = f->position() + followOffset;
        }
    }
    if (Transform* l = LookAt.get()) {
        Vector3 aim = l->position() + lookAtOffset - pose.position;
        // Sitting exactly on the aim point gives no direction: keep the last rotation.
        if (aim.sqrMagnitude() > 1e-8f) pose.rotation = Quaternion::LookRotation(aim);
    }
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}

void VirtualCamera::OnEnable() {
    // Announce the shot to every brain; a brain enabled later finds it by itself.
    for (CameraBrain* brain : Object::FindObjectsOfType<CameraBrain>())
        if (brain->isActiveAndEnabled()) brain->AddCamera(this);
}
