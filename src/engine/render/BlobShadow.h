#pragma once
// A soft dark ellipse lying flat at its object's position, turned with the object's
// heading: the cheap contact shadow under cars and characters, drawn at every
// quality level (the sun's shadow map is off on low quality).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class BlobShadow : public Component {
public:
    ~BlobShadow() override;

    // Width (local X) and length (local Z) in metres.
    Vector2 size{2.2f, 4.6f};
    // Darkness at the centre, 0..1.
    float opacity = 0.55f;
    // Lift above the object's position, so it never fights with the ground it lies on.
    float heightOffset = 0.03f;

    // The four world-space corners of the decal (for the renderer and tests).
    void GetCorners(Vector3 out[4]) const;

    void OnEnable() override;
    void OnDisable() override;
};
