/*
 * Assembles UI elements as small trees of game objects with their components already wired
 * together. CreateElement is the base step that makes an object with a RectTransform; CreateImage
 * and CreateText add a graphic to it, and the controls combine those pieces. In each control the
 * children are built first, and the behaviour component on the control's root object is then
 * pointed at them. The component returned is the handle through which callers reach the rest of
 * the tree.
 */
#include "engine/ui/UI.h"

#include "engine/scene/GameObject.h"

namespace UI {

RectTransform* CreateElement(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

Canvas* CreateCanvas(std::string name, int sortingOrder, RenderMode mode, Transform* parent, Vector2 worldSize,
                     float worldScale) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    Canvas* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->sortingOrder = sortingOrder;
    if (mode == RenderMode::WorldSpace) {
        // Size and scale apply to world-space canvases only; in the other modes both arguments are
        // ignored. The defaults of 200 units at 0.01 make a panel 2 metres wide.
        rt->SetSizeDelta(worldSize);
        rt->transform()->SetLocalScale({worldScale, worldScale, worldScale});
    }
    return canvas;
}

Image* CreateImage(std::string name, Transform* parent, Color color, const Sprite& sprite) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    Image* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->SetSprite(sprite);
    return image;
}

Image* CreatePanel(std::string name, Transform* parent, Color color, int cornerRadius) {
    return CreateImage(std::move(name), parent, color, Sprites::RoundedRect(cornerRadius));
}

Text* CreateText(std::string name, Transform* parent, std::string text, int fontSize, Color color,
                 TextAnchor alignment) {
    RectTransform* rt = CreateElement(std::move(name), parent);
    rt->SetSizeDelta({600.f, 100.f});
    Text* label = rt->gameObject()->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Image* CreateFilledImage(std::string name, Transform* parent, Color color, FillMethod method, const Sprite& sprite) {
    Image* image = CreateImage(std::move(name), parent, color, sprite);
    image->type = ImageType::Filled;
    image->fillMethod = method;
    image->fillAmount = 1.f;
    return image;
}

Button* CreateButton(std::string name, Transform* parent, std::string label, Color background, Color labelColor,
                     int fontSize) {
    // The sprite is white at the top and 0.82 grey at the bottom, so the tint shows in full at the
    // top edge and darkens to 82 percent below.
    Image* bg = CreateImage(std::move(name), parent, background, Sprites::RoundedGradient(30, 0.82f));
    bg->rectTransform()->SetSizeDelta({420.f, 120.f});
    Button* button = bg->gameObject()->AddComponent<Button>();
    button->targetGraphic = bg;
    if (!label.empty()) {
        // Text turns its raycastTarget off in its constructor, so the caption needs no extra step
        // to let presses through to the background.
        Text* caption = CreateText("Text", bg->transform(), std::move(label), fontSize, labelColor);
        caption->fontStyle = FontStyle::Bold;
        caption->shadowColor = Color{0.f, 0.f, 0.f, 0.35f};
        caption->rectTransform()->Stretch(12.f);
        // With Overflow a caption wider than the button stays on one line instead of wrapping;
        // only newlines in the label break it.
        caption->horizontalOverflow = HorizontalWrapMode::Overflow;
    }
    return button;
}

Button* CreateIconButton(std::string name, Transform* parent, IconShape icon, Color background, Color iconColor,
                         bool round) {
    Image* bg = CreateImage(std::move(name), parent, background, round ? Sprites::Circle() : Sprites::RoundedRect(28));
    bg->rectTransform()->SetSizeDelta({140.f, 140.f});
    Button* button = bg->gameObject()->AddComponent<Button>();
    button->targetGraphic = bg;
    Image* glyph = CreateImage("Icon", bg->transform(), iconColor, Sprites::Icon(icon));
    // An image has to be told not to take the pointer, unlike a Text; otherwise the icon would sit
    // in front of the button's own graphic for raycasts.
    glyph->raycastTarget = false;
    glyph->preserveAspect = true;
    // The anchors span 60 percent of the button and the zero size delta adds nothing, so the icon
    // is 84 units wide on a 140-unit button and scales with it when callers resize it.
    glyph->rectTransform()->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    glyph->rectTransform()->SetSizeDelta({0.f, 0.f});
    return button;
}

Slider* CreateSlider(std::string name, Transform* parent, Color track, Color fill, Color handle) {
    RectTransform* root = CreateElement(std::move(name), parent);
    root->SetSizeDelta({600.f, 40.f});
    Image* bg = CreateImage("Background", root->transform(), track, Sprites::RoundedRect(20));
    // The anchors cover the middle half of the height, so the track is 20 units tall in the
    // 40-unit slider. The fill area below uses the same band and has to match it.
    bg->rectTransform()->SetAnchors({0.f, 0.25f}, {1.f, 0.75f});
    bg->rectTransform()->SetSizeDelta({0.f, 0.f});

    RectTransform* fillArea = CreateElement("Fill Area", root->transform());
    fillArea->SetAnchors({0.f, 0.25f}, {1.f, 0.75f});
    fillArea->SetSizeDelta({0.f, 0.f});
    Image* fillImage = CreateImage("Fill", fillArea->transform(), fill, Sprites::RoundedRect(20));
    fillImage->rectTransform()->SetSizeDelta({0.f, 0.f});

    // The handle travels inside an area inset by its own half width, so it never leaves the track.
    RectTransform* slideArea = CreateElement("Handle Slide Area", root->transform());
    slideArea->Stretch();
    // The size delta is added to the stretched size, so 600 becomes 560, with 20 units free at
    // each end. That is half the handle's width of 40, so the two numbers must change together.
    slideArea->SetSizeDelta({-40.f, 0.f});
    Image* knob = CreateImage("Handle", slideArea->transform(), handle, Sprites::Circle());
    knob->rectTransform()->SetSizeDelta({40.f, 0.f});

    Slider* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fillImage->rectTransform();
    slider->handleRect = knob->rectTransform();
    slider->targetGraphic = knob;
    // The value is set after the rects are assigned, so the slider already has its fill and handle
    // when it receives it.
    slider->SetValueWithoutNotify(0.f);
    return slider;
}

ScrollRect* CreateScrollView(std::string name, Transform* parent, bool horizontal, bool vertical, Color background) {
    // The background catches drags over gaps between items, so it is a raycast target even when clear.
    Image* bg = CreateImage(std::move(name), parent, background);
    bg->rectTransform()->SetSizeDelta({1200.f, 400.f});
    RectTransform* viewport = CreateElement("Viewport", bg->transform());
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateElement("Content", viewport->transform());
    // Only a purely horizontal view takes this branch: its content is pinned to the left edge and
    // spans the height. Vertical, two-way and fixed views are pinned to the top and span the
    // width.
    if (horizontal && !vertical) {
        content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
        // With the pivot on the left edge, content made wider grows to the right and its start
        // stays put. The top pivot in the other branch does the same for growth downwards.
        content->SetPivot({0.f, 0.5f});
        content->SetSizeDelta({1200.f, 0.f});
    } else {
        content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0.f, 400.f});
    }
    // Zero is measured from the anchors and pivot chosen above, so it lines the content's start up
    // with the viewport's.
    content->SetAnchoredPosition({0.f, 0.f});
    ScrollRect* scroll = bg->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    return scroll;
}

UIJoystick* CreateJoystick(std::string name, Transform* parent, float diameter, Color pad, Color knob) {
    Image* bg = CreateImage(std::move(name), parent, pad, Sprites::Circle());
    bg->rectTransform()->SetSizeDelta({diameter, diameter});
    Image* handle = CreateImage("Handle", bg->transform(), knob, Sprites::Circle());
    // The handle takes 45 percent of the pad, so the default diameter of 320 gives 144 units.
    handle->rectTransform()->SetSizeDelta({diameter * 0.45f, diameter * 0.45f});
    // Touches on the handle have to reach the pad beneath it, since the UIJoystick component sits
    // there.
    handle->raycastTarget = false;
    UIJoystick* stick = bg->gameObject()->AddComponent<UIJoystick>();
    stick->handle = handle->rectTransform();
    return stick;
}

}  // namespace UI
