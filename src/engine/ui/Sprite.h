#pragma once
// A sprite is a region of a UI texture, with optional nine-slice borders. The
// game's look needs no image files: panels, buttons, rings and icons are drawn
// procedurally (anti-aliased signed-distance shapes) into white RGBA textures
// that images then tint, and each shape is made once per run and reused.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct Sprite {
    uint32_t texture = 0;          // UITexture key; 0 = none (plain colour)
    Rect uv{0.f, 0.f, 1.f, 1.f};  // region of the texture, normalised, v down
    Vector2 size{1.f, 1.f};        // region size in texture pixels
    Vector4 border;                // nine-slice insets in pixels: left, bottom, right, top
    float pixelsPerUnit = 1.f;     // texture pixels per canvas unit (for borders and native size)

    bool valid() const { return texture != 0; }
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    bool operator==(const Sprite&) const = default;
};

// Icon shapes for buttons and HUD items.
enum class IconShape {
    Play, Pause, ChevronLeft, ChevronRight, ArrowUp, ArrowDown, Star, Check, Cross, Lock,
    Home, Restart, Gear, Coin, Speaker, Music, Lightning, Video
};

namespace Sprites {
// --- Procedural shapes (white, tinted by the image colour; cached) -------------------------
// Rounded rectangle, nine-sliced so one sprite serves every panel size: corners of
// `radius` canvas units.
Sprite RoundedRect(int radius);
// The outline of a rounded rectangle, `thickness` units wide.
Sprite RoundedRectOutline(int radius, int thickness);
// Filled disc (joystick pads, dots, round buttons).
Sprite Circle();
// Ring with the given thickness as a fraction of the radius (countdown rings with a radial fill).
Sprite Ring(float thickness);
// Soft vertical gradient from white at the top to `bottom` grey: a subtle shine for buttons.
Sprite RoundedGradient(int radius, float bottom);
// An icon drawn in a square of `size` pixels.
Sprite Icon(IconShape shape, int size = 128);

// --- From pixels ------------------------------------------------------------------------------
// A sprite over a new texture made from RGBA pixels (straight alpha, rows top to bottom).
Sprite FromPixels(int width, int height, std::vector<uint8_t> rgba);
}  // namespace Sprites
