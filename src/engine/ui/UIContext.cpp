/*
 * Holds the state that the UI shares: textures, named sprites, fonts, the screen size and lists of
 * live canvases, selectables and joysticks. The single instance is made on first use. Textures are
 * referred to by key and stamped from one rising version counter, so a consumer can ask for just
 * those changed since its last look. The component lists hold Ref entries that can go null, and
 * they are pruned as they are read.
 */
#include "engine/ui/UIContext.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIJoystick.h"

std::unique_ptr<UIContext> UIContext::instance_;

UIContext& UIContext::Instance() {
    if (!instance_) instance_.reset(new UIContext());
    return *instance_;
}

UIContext::UIContext() = default;
UIContext::~UIContext() = default;

// --- Textures ---------------------------------------------------------------------------

uint32_t UIContext::CreateTexture(int width, int height, std::vector<uint8_t> rgba) {
    auto tex = std::make_unique<UITexture>();
    tex->key = nextKey_++;
    tex->width = width;
    tex->height = height;
    tex->rgba = std::move(rgba);
    // The buffer is forced to exactly width × height × 4 bytes: a 2×2 texture given 12 bytes gets
    // 4 zero bytes added, and surplus bytes are cut. Negative sizes count as 0 here.
    tex->rgba.resize(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    tex->version = ++version_;
    uint32_t key = tex->key;
    textures_[key] = std::move(tex);
    return key;
}

// The texture is changed in place, so its key and pointers from GetTexture stay valid. An unknown
// key is ignored.
void UIContext::UpdateTexture(uint32_t key, int width, int height, std::vector<uint8_t> rgba) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return;
    UITexture& tex = *it->second;
    tex.width = width;
    tex.height = height;
    tex.rgba = std::move(rgba);
    tex.rgba.resize(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    tex.version = ++version_;
}

const UITexture* UIContext::GetTexture(uint32_t key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

// Callers pass back the version returned last time. With textures at versions 1 and 2, updating
// the first stamps it 3, and a call with 2 then yields only that one. Results are appended to out,
// which is not cleared.
uint64_t UIContext::ChangedTextures(uint64_t version, std::vector<const UITexture*>& out) const {
    for (auto& [key, tex] : textures_)
        if (tex->version > version) out.push_back(tex.get());
    return version_;
}

// --- Sprites -------------------------------------------------------------------------------

const Sprite* UIContext::FindSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

void UIContext::StoreSprite(const std::string& name, const Sprite& sprite) {
    // Storing under an existing name destroys the old sprite, so a pointer from FindSprite must
    // not be kept across this call.
    sprites_[name] = std::make_unique<Sprite>(sprite);
}

// --- Fonts -----------------------------------------------------------------------------------

Font* UIContext::GetFont(FontStyle style) {
    int i = style == FontStyle::Bold ? 1 : 0;
    if (!fonts_[i] && !fontTried_[i]) {
        // The mark is set before loading, so a missing file is tried and logged once.
        // SetFontDirectory clears it to allow another attempt.
        fontTried_[i] = true;
        std::string path = fontDir_ + (i == 1 ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
        fonts_[i] = Font::Load(path);
        // Without its font a label draws nothing; say so once, not every frame.
        if (!fonts_[i]) Log::Error("UI font missing: " + path + " (text will not be drawn)");
    }
    return fonts_[i].get();
}

// Fonts already loaded are destroyed here and load again from the new directory on demand, so
// pointers from an earlier GetFont must not be used afterwards.
void UIContext::SetFontDirectory(std::string dir) {
    fontDir_ = std::move(dir);
    for (int i = 0; i < 2; ++i) {
        fonts_[i].reset();
        fontTried_[i] = false;
    }
}

// --- Window ------------------------------------------------------------------------------------

void UIContext::SetScreenSize(int width, int height) {
    // A minimised window reports 0×0; keep the layout finite.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

// --- Registries -----------------------------------------------------------------------------------

namespace {
// Registering the same item twice leaves a single entry, so one Unregister is enough to remove it.
template <class T>
void AddRef(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveRef(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.get() == item || !r.get(); });
}
// Dead entries are dropped first, so the result holds no nulls. It is a separate list, so callers
// may register or unregister items while looping over it, but its raw pointers do not notice an
// item destroyed meanwhile.
template <class T>
std::vector<T*> Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list) out.push_back(r.get());
    return out;
}
}  // namespace

void UIContext::Register(Canvas* c) { AddRef(canvases_, c); }
void UIContext::Unregister(Canvas* c) { RemoveRef(canvases_, c); }
void UIContext::Register(Selectable* s) { AddRef(selectables_, s); }
void UIContext::Unregister(Selectable* s) { RemoveRef(selectables_, s); }
void UIContext::Register(UIJoystick* j) { AddRef(joysticks_, j); }
void UIContext::Unregister(UIJoystick* j) { RemoveRef(joysticks_, j); }
std::vector<Canvas*> UIContext::canvases() { return Live(canvases_); }
std::vector<Selectable*> UIContext::selectables() { return Live(selectables_); }
std::vector<UIJoystick*> UIContext::joysticks() { return Live(joysticks_); }
