#pragma once
// The sun: a directional light shining along its object's forward axis.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1.f, 0.96f, 0.88f, 1.f};
    // Multiplies the colour; flashes may push it well above 1.
    float intensity = 1.f;
    LightShadows shadows = LightShadows::Soft;
    // How dark full shadow is, 0 (none) to 1 (only ambient light remains).
    float shadowStrength = 0.75f;

    // Direction the light travels, in world space.
    Vector3 direction() const;
    // The brightest active directional light (the one the renderer uses), or nullptr.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};
