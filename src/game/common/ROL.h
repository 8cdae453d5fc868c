#pragma once
// The plain component base of the SingletonPro pair; it adds nothing, so
// components of that family share one recognisable ancestor.
#include "engine/Engine.h"

class ROL : public Component {};
