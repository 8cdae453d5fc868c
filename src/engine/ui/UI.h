#pragma once
// Builders for scene code: each makes a ready-to-use element (objects, rect
// transforms, graphics and wiring) with the game's default look, which callers
// then place and adjust. Everything they make is ordinary components.
//
//   Canvas* canvas = UI::CreateCanvas("MenuCanvas");
//   Image* panel = UI::CreatePanel("Panel", canvas->transform(), Color::Hex(0x1d2b3a));
//   panel->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {900, 600});
//   Text* title = UI::CreateText("Title", panel->transform(), "PAUSED", 72);
//   title->rectTransform()->Place({0.5f, 1.f}, {0, -40}, {800, 100});
//   Button* resume = UI::CreateButton("Resume", panel->transform(), "RESUME", Color::Hex(0x2fbf71));
//   resume->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 60}, {420, 120});
//   resume->onClick.AddListener([] { /* ... */ });
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDraw.h"
#include "engine/ui/UIJoystick.h"

class Transform;

namespace UI {
// --- Plain elements -------------------------------------------------------------------------------
// An object with a RectTransform under `parent` (100×100, centred on the parent).
RectTransform* CreateElement(std::string name, Transform* parent = nullptr);
// A canvas: an overlay over the window, or a world-space panel of `worldSize` units
// shown at `worldScale` metres per unit.
Canvas* CreateCanvas(std::string name, int sortingOrder = 0, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                     Transform* parent = nullptr, Vector2 worldSize = {200.f, 200.f}, float worldScale = 0.01f);

// --- Graphics ----------------------------------------------------------------------------------------
// An image of a sprite, or of plain colour when the sprite is empty.
Image* CreateImage(std::string name, Transform* parent, Color color, const Sprite& sprite = {});
// A rounded panel (nine-sliced, so any size keeps its corners).
Image* CreatePanel(std::string name, Transform* parent, Color color, int cornerRadius = 28);
// A label filling a 600×100 rectangle, centred text by default.
Text* CreateText(std::string name, Transform* parent, std::string text, int fontSize = 40,
                 Color color = Color::white(), TextAnchor alignment = TextAnchor::MiddleCenter);
// A filled image (bars, rings) with the given method; fillAmount starts full.
Image* CreateFilledImage(std::string name, Transform* parent, Color color, FillMethod method,
                         const Sprite& sprite = {});

// --- Controls --------------------------------------------------------------------------------------------
// A rounded button with a centred bold caption (child "Text"); empty label: no caption.
Button* CreateButton(std::string name, Transform* parent, std::string label, Color background,
                     Color labelColor = Color::white(), int fontSize = 44);
// A button showing an icon (child "Icon") on a round or rounded background.
Button* CreateIconButton(std::string name, Transform* parent, IconShape icon, Color background,
                         Color iconColor = Color::white(), bool round = true);
// A horizontal slider 600×40: track, fill ("Fill Area/Fill"), handle ("Handle Slide Area/Handle").
Slider* CreateSlider(std::string name, Transform* parent, Color track, Color fill, Color handle);
// A scroll view: background, masked "Viewport", and "Content" anchored at the start of the scroll.
ScrollRect* CreateScrollView(std::string name, Transform* parent, bool horizontal, bool vertical,
                             Color background = Color::clear());
// An on-screen stick of `diameter` units: pad with a handle (child "Handle").
UIJoystick* CreateJoystick(std::string name, Transform* parent, float diameter = 320.f,
                           Color pad = Color{1.f, 1.f, 1.f, 0.25f}, Color knob = Color{1.f, 1.f, 1.f, 0.8f});
}  // namespace UI
