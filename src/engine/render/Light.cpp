/*
 * Registers lights with RenderWorld while they are enabled, and picks the one to render with from
 * that list.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

// The list holds raw pointers, so a dying light must leave it.
Light::~Light() { RenderWorld::Remove(RenderWorld::Instance().lights, this); }
void Light::OnEnable() { RenderWorld::Add(RenderWorld::Instance().lights, this); }
void Light::OnDisable() { RenderWorld::Remove(RenderWorld::Instance().lights, this); }

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::Main() {
    // The scene's chosen sun wins while it is active; otherwise the brightest one.
    if (Light* sun = RenderSettings::sun(); sun && sun->isActiveAndEnabled()) return sun;
    Light* best = nullptr;
    // The strict comparison keeps the earlier light on a tie: intensities 1, 2, 2 select the
    // second.
    for (Light* l : RenderWorld::Instance().lights)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}
