#pragma once
// Named shading models the renderer knows. Materials point at one; game data picks
// them by name (as track looks switch between a city and a space shader). Built in:
//   "Standard", "Legacy Shaders/Diffuse"   lit, opaque (sun, ambient, shadows, fog, emission)
//   "Standard (Double Sided)"              the same, both faces drawn
//   "Transparent/Diffuse"                  lit, alpha blended
//   "Unlit/Color", "Unlit/Texture"         colour × texture as is, opaque
//   "Unlit/Transparent"                    unlit, alpha blended, both faces
//   "Particles/Additive", "Particles/Alpha Blended"
//   "Skybox/Gradient"                      the sky (see Sky.h for its properties)
#include <string>
#include <string_view>
#include <vector>

enum class BlendMode { Opaque, AlphaBlend, Additive };

class Shader {
public:
    // --- Lookup -------------------------------------------------------------------
    // The built-in shader called `name`, or nullptr when there is none (the caller decides).
    static Shader* Find(std::string_view name);
    // Every built-in shader name, for tools and error messages.
    static std::vector<std::string> Names();

    // --- What it does ---------------------------------------------------------------
    const std::string& name() const { return name_; }
    // Takes the directional light, ambient light and shadows (else shows colour × texture as is).
    bool lit() const { return lit_; }
    BlendMode blend() const { return blend_; }
    // Draws both sides of each triangle (leaves, flags, decals seen from below).
    bool doubleSided() const { return doubleSided_; }
    // A sky shader: drawn behind everything from the view direction alone.
    bool isSkybox() const { return skybox_; }
    // Draw order bucket: 2000 opaque geometry, 3000 transparent.
    int renderQueue() const { return blend_ == BlendMode::Opaque ? 2000 : 3000; }

    Shader(std::string name, bool lit, BlendMode blend, bool doubleSided, bool skybox)
        : name_(std::move(name)), lit_(lit), blend_(blend), doubleSided_(doubleSided), skybox_(skybox) {}

private:
    std::string name_;
    bool lit_;
    BlendMode blend_;
    bool doubleSided_;
    bool skybox_;
};
