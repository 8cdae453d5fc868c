#pragma once
// Surface settings: a shader plus named properties ("_Color", "_MainTex",
// "_EmissionColor", "_Rotation", ...) and keywords ("_EMISSION"). Materials are
// shared assets: several renderers may point at one, and changing it changes all.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

class Material {
public:
    // A material on `shader` ("Standard" when null) with the shader's default properties.
    explicit Material(Shader* shader = nullptr);
    // A copy of `other`: shader, properties and keywords (what instancing a material does).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    // A shared material on the shader called `shaderName`, tinted `color`.
    static std::shared_ptr<Material> Create(std::string_view shaderName = "Standard", Color color = Color::white(),
                                            std::string name = "");

    std::string name;

    // --- Shader -----------------------------------------------------------------------
    Shader* shader() const { return shader_; }
    // Switches the shading model; properties are kept. A null shader keeps the current
    // one and logs a warning, so a mistyped name in data leaves the surface visible.
    void SetShader(Shader* shader);
    // Draw order bucket; -1 (the default) takes the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; Touch(); }

    // --- Colours and numbers --------------------------------------------------------------
    void SetColor(std::string_view property, Color c);
    // The colour under `property`; clear (0, 0, 0, 0) when the material has none.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    // The number under `property`; 0 when the material has none.
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(std::string_view property, Vector4 v);
    Vector4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // Shorthands for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    // --- Textures ----------------------------------------------------------------------------
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    // Shifts the texture coordinates of `property` (a scrolling belt sets (0, offset) on "_MainTex").
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    // Repeats the texture `scale` times per texture-coordinate unit.
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    // --- Keywords ------------------------------------------------------------------------------
    // Switches an optional shader feature on ("_EMISSION" adds "_EmissionColor" as glow).
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // --- Copying --------------------------------------------------------------------------------
    // Takes every property and keyword of `other`; the shader stays this material's own.
    void CopyPropertiesFromMaterial(const Material& other);

    // Increases on every change (the renderer rebuilds what it derives from the material).
    uint64_t version() const { return version_; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    void Touch() { ++version_; }
    TextureSlot& Slot(std::string_view property);

    Shader* shader_;
    int renderQueue_ = -1;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    uint64_t version_ = 1;
};
