/*
 * Stores a material's properties in one map per value type, keyed by name, next to a set of
 * keywords. Setters write an entry and then call Touch, which raises the version that tells the
 * renderer to rebuild derived data. Getters never insert; they return a neutral default for an
 * unknown name. The shader pointer is kept apart from the properties, so either can be replaced
 * without losing the other.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

// A null shader falls back to "Standard", which must already be findable because the body
// dereferences the result.
Material::Material(Shader* shader) : shader_(shader ? shader : Shader::Find("Standard")) {
    // Every material answers for the common properties, as artists expect to read them back.
    colors_["_Color"] = Color::white();
    colors_["_EmissionColor"] = Color::black();
    floats_["_Glossiness"] = 0.15f;
    textures_["_MainTex"] = {};
    if (shader_->isSkybox()) floats_["_Rotation"] = 0.f;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, Color color, std::string name) {
    Shader* s = Shader::Find(shaderName);
    if (!s) Log::Warning("Shader not found: " + std::string(shaderName) + " (using Standard)");
    // A failed lookup passes null on, and the constructor then substitutes the Standard shader.
    auto m = std::make_shared<Material>(s);
    m->SetColor("_Color", color);
    m->name = std::move(name);
    return m;
}

void Material::SetShader(Shader* shader) {
    if (!shader) {
        Log::Warning("Material " + name + ": null shader ignored, keeping " + shader_->name());
        return;
    }
    shader_ = shader;
    // An existing rotation survives the switch; only a material that never had one gets the
    // default 0.
    if (shader_->isSkybox() && !floats_.contains("_Rotation")) floats_["_Rotation"] = 0.f;
    Touch();
}

void Material::SetColor(std::string_view property, Color c) {
    // Writing needs an owned string key, while the lookups search by string_view without
    // allocating.
    colors_.insert_or_assign(std::string(property), c);
    Touch();
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetFloat(std::string_view property, float v) {
    floats_.insert_or_assign(std::string(property), v);
    Touch();
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.f : it->second;
}

void Material::SetVector(std::string_view property, Vector4 v) {
    vectors_.insert_or_assign(std::string(property), v);
    Touch();
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vector4{} : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

// Creates the slot on first use, so an offset or scale may be set before there is a texture. From
// then on HasProperty reports the name, even though its texture is null.
Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Slot(property).texture = std::move(texture);
    Touch();
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
    Touch();
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2{} : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
    Touch();
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    // The default scale is one, not zero, matching a fresh slot: the texture appears once per
    // unit.
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

void Material::EnableKeyword(std::string_view keyword) {
    // The version rises only if the keyword was really added, so enabling it again each frame
    // triggers no rebuild.
    if (keywords_.emplace(keyword).second) Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords_.find(keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Copying onto itself changes nothing, so the version stays as it is.
    if (&other == this) return;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    // The queue override is copied too; a value of -1 makes this material follow its own shader's
    // queue again.
    renderQueue_ = other.renderQueue_;
    Touch();
}
