#pragma once
// The UI's shared state for the whole run: its textures (sprites and glyph
// atlases, keyed for the renderer), the fonts, the window size and camera that
// the last layout used, and the live canvases, selectables and joysticks.
// Created on first use; outlives engines, which is why it holds refs, never
// raw pointers, to scene objects.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIDraw.h"

class Canvas;
class Font;
class Graphic;
class Selectable;
class UIJoystick;
struct Sprite;
enum class FontStyle;

// A graphic the pointer can hit, in draw order, with the clip it was drawn under.
struct UIRaycastTarget {
    Ref<Graphic> graphic;
    Rect clip;
};

class UIContext {
public:
    static UIContext& Instance();
    ~UIContext();

    // --- Textures ---------------------------------------------------------------------
    // Registers an RGBA image (straight alpha, rows top to bottom); returns its key (never 0).
    uint32_t CreateTexture(int width, int height, std::vector<uint8_t> rgba);
    // Replaces a texture's pixels (and size); the renderer picks it up next frame.
    void UpdateTexture(uint32_t key, int width, int height, std::vector<uint8_t> rgba);
    // nullptr for key 0 (plain white) and unknown keys.
    const UITexture* GetTexture(uint32_t key) const;
    // Textures changed after `version`, and the newest version in existence.
    uint64_t ChangedTextures(uint64_t version, std::vector<const UITexture*>& out) const;
    size_t textureCount() const { return textures_.size(); }

    // --- Named sprite cache (procedural sprites are made once) ---------------------------
    const Sprite* FindSprite(const std::string& name) const;
    void StoreSprite(const std::string& name, const Sprite& sprite);

    // --- Fonts ----------------------------------------------------------------------------
    // DejaVu Sans (regular or bold); nullptr when the font file cannot be read.
    Font* GetFont(FontStyle style);
    // Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf (default: Debian's fonts-dejavu-core).
    void SetFontDirectory(std::string dir);

    // --- Window and camera ------------------------------------------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    const Matrix4x4& viewProjection() const { return viewProjection_; }
    void SetViewProjection(const Matrix4x4& vp) { viewProjection_ = vp; }
    // Bumped by every layout pass, so caches know which frame they belong to.
    uint64_t layoutStamp() const { return layoutStamp_; }
    void BumpLayoutStamp() { ++layoutStamp_; }
    // The pointer targets of the last layout, back to front.
    std::vector<UIRaycastTarget>& raycastTargets() { return raycastTargets_; }

    // --- Live components (kept by their OnEnable / OnDisable) ---------------------------------
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);
    void Register(UIJoystick* j);
    void Unregister(UIJoystick* j);
    // Live entries, in the order they were enabled (empty refs dropped).
    std::vector<Canvas*> canvases();
    std::vector<Selectable*> selectables();
    std::vector<UIJoystick*> joysticks();

private:
    UIContext();

    static std::unique_ptr<UIContext> instance_;

    std::map<uint32_t, std::unique_ptr<UITexture>> textures_;
    uint32_t nextKey_ = 1;
    uint64_t version_ = 0;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::string fontDir_ = "/usr/share/fonts/truetype/dejavu";
    std::unique_ptr<Font> fonts_[2];
    bool fontTried_[2] = {false, false};
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    Matrix4x4 viewProjection_;
    uint64_t layoutStamp_ = 0;
    std::vector<UIRaycastTarget> raycastTargets_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<UIJoystick>> joysticks_;
};
