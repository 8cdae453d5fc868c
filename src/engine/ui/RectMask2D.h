#pragma once
// Clips everything below this element to its rectangle, for drawing and for the
// pointer alike (a scroll view's viewport). Rotated elements clip to their
// on-screen bounding box.
#include "engine/scene/Component.h"

class RectMask2D : public Component {};
