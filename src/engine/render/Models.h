#pragma once
// Low-poly models assembled from the procedural meshes as trees of child objects,
// so the vehicle and animation code can turn wheels and limbs by name.
#include <string>

#include "engine/core/Math.h"

class GameObject;
class Transform;

struct CarColors {
    Color body = Color::Hex(0xe53935);
    Color accent = Color::Hex(0xfafafa);   // stripes, spoiler
    Color glass = Color::Hex(0x1d2a3a);
    Color tyre = Color::Hex(0x1c1c1e);
    Color rim = Color::Hex(0xc9ccd1);
    Color trim = Color::Hex(0x2b2d31);     // bumpers, sills
};

struct CharacterColors {
    Color skin = Color::Hex(0xe0ac84);
    Color shirt = Color::Hex(0x2f80ed);
    Color pants = Color::Hex(0x33383f);
    Color shoes = Color::Hex(0xf2f2f2);
    Color hair = Color::Hex(0x3b2a20);
};

namespace Models {
// A sporty car about 4.3 m long, pivot on the ground under its centre, nose along +Z.
// Children: "Body", "Cabin", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR" (each
// wheel object spins about its local X and steers about Y, its tyre is a child),
// "Headlights", "BrakeLights" (its material has the "_EMISSION" keyword off until
// braking), "Shadow" (a blob shadow).
GameObject* Car(const CarColors& colors = {}, Transform* parent = nullptr, std::string name = "Car");
// A person about 1.8 m tall, pivot between the feet, facing +Z. Children: "Hips",
// "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR" (limbs pivot at the joint so
// turning them about X swings them), "Shadow".
GameObject* Character(const CharacterColors& colors = {}, Transform* parent = nullptr,
                      std::string name = "Character");
}  // namespace Models
