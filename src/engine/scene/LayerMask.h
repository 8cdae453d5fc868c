#pragma once
// Layers 0–31 with a name table, and masks built from names.
#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    int value = -1;  // all layers

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // Index of a named layer, -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, "" for unnamed or out-of-range indexes.
    static std::string LayerToName(int layer);
    // Mask with the bits of the named layers (unknown names are ignored).
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (the game names its own, "Characters" among them).
    static void SetLayerName(int layer, std::string name);
};
