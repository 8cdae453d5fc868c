#pragma once
// Base of everything drawn on a canvas (images, text). A graphic with
// raycastTarget set catches the pointer over its rectangle, even when fully
// transparent (invisible drag surfaces are such graphics).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIMesh.h"

class RectTransform;

class Graphic : public Component {
public:
    // --- Look ---------------------------------------------------------------------------
    Color color = Color::white();
    bool raycastTarget = true;

    // Tint from a selectable's state transition; multiplies `color` without changing it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    // The colour actually drawn (before canvas-group alpha).
    Color drawColor() const { return color * stateTint_; }

    RectTransform* rectTransform() const;

    // --- Mesh ----------------------------------------------------------------------------
    // Fills `mesh` (cleared by the caller) with this graphic's triangles in local units.
    virtual void PopulateMesh(UIMesh& mesh, const UIMeshContext& ctx) = 0;

private:
    Color stateTint_ = Color::white();
};
