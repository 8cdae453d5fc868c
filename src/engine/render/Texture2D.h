#pragma once
// An RGBA8 image the renderer samples (main textures, sprites, the blob shadow).
// Pixels live on the CPU; the renderer uploads them again whenever `version` moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    Texture2D(int width, int height, Color fill = Color::white());

    // --- Pixels ------------------------------------------------------------------
    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the bottom row, as texture coordinate v = 0.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Bilinear sample at (u, v) in 0..1, wrapping or clamping per `wrapMode`.
    Color GetPixelBilinear(float u, float v) const;
    // Raw RGBA8 bytes, width × height × 4, bottom row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // Publishes pixel edits to the renderer.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    // --- Sampling ------------------------------------------------------------------
    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    bool mipmaps = true;

    // --- Sources -------------------------------------------------------------------
    // Loads a PNG/JPEG/TGA file; nullptr (and a logged line naming the file) when it cannot.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    // A 1×1 white texture (what an untextured material samples).
    static std::shared_ptr<Texture2D> White();
    // Checkerboard of `cells` × `cells` squares over `size` pixels.
    static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
    // Diagonal hazard stripes (ramps, barriers).
    static std::shared_ptr<Texture2D> Stripes(int size, int stripes, Color a, Color b);
    // Soft round blob, opaque black in the middle fading to clear at the rim (blob shadows).
    static std::shared_ptr<Texture2D> SoftCircle(int size, float hardness = 0.35f);
    // Asphalt-like speckle over `base`, from a fixed seed so every run looks the same.
    static std::shared_ptr<Texture2D> Noise(int size, Color base, float amount, uint32_t seed = 7);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};
