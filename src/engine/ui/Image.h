#pragma once
// A sprite or a plain colour filling the element's rectangle: stretched (Simple),
// nine-sliced (Sliced, for panels of any size) or partly drawn by fillAmount
// (Filled: bars fill horizontally or vertically, countdown rings sweep radially).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per fill method.
namespace FillOrigin {
enum Horizontal { Left = 0, Right = 1 };
enum Vertical { Bottom = 0, Top = 1 };
enum Radial360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };
}  // namespace FillOrigin

class Image : public Graphic {
public:
    // --- Settings ---------------------------------------------------------------------------
    // No sprite (texture 0) draws the plain colour.
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // One of the FillOrigin values for the fill method.
    int fillOrigin = 0;
    // Radial fills sweep clockwise from their origin unless cleared.
    bool fillClockwise = true;
    // Share of the image drawn when the type is Filled (clamped to 0..1).
    float fillAmount = 1.f;
    // Simple and Filled images keep the sprite's aspect inside the rectangle.
    bool preserveAspect = false;
    // Scales nine-slice borders: 2 makes the corners half as large.
    float pixelsPerUnitMultiplier = 1.f;

    // Sprite and type together: sprites with borders slice, others stretch.
    void SetSprite(const Sprite& s);
    // Sizes the element to the sprite's pixels (in canvas units).
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh, const UIMeshContext& ctx) override;

private:
    void AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
    void AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, Color c) const;
    Rect AspectRect(const Rect& r) const;
};
