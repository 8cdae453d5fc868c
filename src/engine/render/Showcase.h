#pragma once
// The renderer's test scene: a sunny yard with ground, a road, a stunt ramp, a car,
// a character, props, the sky, and a little UI (a label, a button, a half-filled
// bar). `--showcase` opens it instead of the start scene, so the look can be judged
// by eye; the screenshot test renders it offscreen and checks its colours.
class GameObject;
class Camera;
class Light;
class RectTransform;
class Image;
class Button;

struct ShowcaseScene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    GameObject* car = nullptr;
    GameObject* ramp = nullptr;
    GameObject* ground = nullptr;
    RectTransform* label = nullptr;
    Button* button = nullptr;
    Image* fill = nullptr;  // the bar's fill, at fillAmount 0.5
};

namespace Showcase {
// Builds the scene into the current engine (inside one build, so it wakes whole)
// and sets the scene's sky, fog and ambient light. Returns its key objects.
ShowcaseScene Build();
// Colours the screenshot test looks for.
inline constexpr unsigned kGroundColor = 0x6fbf4a;
inline constexpr unsigned kCarBody = 0xe53935;
inline constexpr unsigned kButtonColor = 0xff9f1c;
inline constexpr unsigned kFillColor = 0x2ec4b6;
inline constexpr unsigned kBarBack = 0x1b2631;
}  // namespace Showcase
