/*
 * Holds the built-in shaders in one table and answers lookups by name from it, so two lookups of
 * one name yield the same pointer.
 */
#include "engine/render/Shader.h"

#include <array>

namespace {
// The built-in set. The names follow the conventions designers already type
// ("Standard", "Unlit/Color", ...) so track data can name them plainly.
std::array<Shader, 10>& BuiltIns() {
    // Built on the first call and kept until the program ends, which keeps the pointers from Find
    // valid. Shader has no default constructor, so an array size above the number of entries does
    // not compile.
    static std::array<Shader, 10> shaders{
        Shader{"Standard", true, BlendMode::Opaque, false, false},
        Shader{"Legacy Shaders/Diffuse", true, BlendMode::Opaque, false, false},
        Shader{"Standard (Double Sided)", true, BlendMode::Opaque, true, false},
        Shader{"Transparent/Diffuse", true, BlendMode::AlphaBlend, false, false},
        Shader{"Unlit/Color", false, BlendMode::Opaque, false, false},
        Shader{"Unlit/Texture", false, BlendMode::Opaque, false, false},
        Shader{"Unlit/Transparent", false, BlendMode::AlphaBlend, true, false},
        Shader{"Particles/Additive", false, BlendMode::Additive, true, false},
        Shader{"Particles/Alpha Blended", false, BlendMode::AlphaBlend, true, false},
        Shader{"Skybox/Gradient", false, BlendMode::Opaque, false, true},
    };
    return shaders;
}
}  // namespace

Shader* Shader::Find(std::string_view name) {
    // Iterates by reference, since the address of a loop copy would dangle. The match is exact:
    // "standard" finds nothing.
    for (Shader& s : BuiltIns())
        if (s.name() == name) return &s;
    return nullptr;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (const Shader& s : BuiltIns()) out.push_back(s.name());
    return out;
}
