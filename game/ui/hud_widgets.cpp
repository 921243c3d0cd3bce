/*
 * Builds HUD widgets in code from rectangles given as left, top, width and height, with y running
 * down. Each builder creates a child object, lays it out through Place or Fill and puts components
 * on it, so the bar and the button are stacks of the simpler pieces. Plain images are made with
 * raycasting off, so they do not take pointer hits meant for a button. The references handed back
 * point at components that live on the created objects.
 */
#include "game/ui/hud_widgets.h"

#include "game/presentation/sound_effects.h"
#include "game/ui/button_scale.h"

namespace game::hud {

using engine::ui::RectTransform;

// The pivot is the top-left corner, so anchoredPosition places that corner. The UI's y runs up,
// hence the minus sign: an area at x 20, y 100 lands at (20, -100) from the parent's top-left
// corner.
RectTransform& Place(RectTransform& rect, Band band, engine::Rect area) {
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {area.w, area.h};
    switch (band) {
        case Band::Top:
        case Band::Inside:
            rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
            rect.anchoredPosition = {area.x, -area.y};
            break;
        case Band::Middle:
            rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
            // Here y is still given from the top of the reference screen but becomes a distance
            // from the centre line: an area starting 100 above half the reference height gets
            // +100. Under a parent of another height it keeps its distance from the middle, not
            // from the top.
            rect.anchoredPosition = {area.x, kReferenceHeight * 0.5f - area.y};
            break;
    }
    return rect;
}

RectTransform& Fill(RectTransform& rect) {
    rect.Stretch();
    return rect;
}

RectTransform& AddRect(engine::Object& parent, std::string name, Band band, engine::Rect area) {
    return Place(engine::ui::CreateUiObject(parent, std::move(name)), band, area);
}

RectTransform& AddFill(engine::Object& parent, std::string name) {
    return Fill(engine::ui::CreateUiObject(parent, std::move(name)));
}

engine::ui::Image& AddImage(engine::Object& parent, std::string name, Band band, engine::Rect area,
                            std::string sprite, engine::Color color) {
    auto& image = AddRect(parent, std::move(name), band, area).GetObject().AddComponent<engine::ui::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::ui::Label& AddLabel(engine::Object& parent, std::string name, Band band, engine::Rect area,
                            std::string text, float fontSize, engine::Color color,
                            engine::ui::TextAlign align) {
    auto& label = AddRect(parent, std::move(name), band, area).GetObject().AddComponent<engine::ui::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    label.wrap = false;
    return label;
}

Bar AddBar(engine::Object& parent, std::string name, Band band, engine::Rect area, std::string backSprite,
           engine::Color fillColor, engine::ui::SliderDirection direction, float inset) {
    engine::ui::Image& back = AddImage(parent, std::move(name), band, area, std::move(backSprite));
    engine::Object& root = back.GetObject();
    RectTransform& fillArea = AddFill(root, "FillArea");
    // On a stretched rectangle sizeDelta is added to the parent's size, so an inset of 4 makes the
    // fill area 8 narrower and 8 lower than the frame.
    fillArea.sizeDelta = {-2.0f * inset, -2.0f * inset};
    RectTransform& fillRect = AddFill(fillArea.GetObject(), "Fill");
    auto& fill = fillRect.GetObject().AddComponent<engine::ui::Image>();
    fill.color = fillColor;
    fill.raycastTarget = false;
    auto& slider = root.AddComponentWith<engine::ui::Slider>([&](engine::ui::Slider& s) {
        s.fillRect = engine::WeakOf(&fillRect);
        s.direction = direction;
    });
    // Brings the fill in line with the slider's starting value, before anything has set one.
    slider.UpdateVisuals();
    return {&slider, &fill};
}

engine::ui::Button& AddButton(engine::Object& parent, std::string name, Band band, engine::Rect area,
                              std::string sprite, std::string caption, float fontSize) {
    // The button catches the pointer over its whole rectangle; the picture that scales is a child,
    // so a press does not shrink the area it is tested against.
    auto& hit = AddRect(parent, std::move(name), band, area).GetObject().AddComponent<engine::ui::Image>();
    hit.color = engine::Color::Clear();
    engine::Object& root = hit.GetObject();
    RectTransform& face = AddFill(root, "Face");
    // A centred pivot makes the press animation scale the face about its middle; the caption is a
    // child of the face and scales with it.
    face.pivot = {0.5f, 0.5f};
    auto& picture = face.GetObject().AddComponent<engine::ui::Image>();
    picture.sprite = std::move(sprite);
    picture.raycastTarget = false;
    if (!caption.empty()) {
        auto& label = AddFill(face.GetObject(), "Caption").GetObject().AddComponent<engine::ui::Label>();
        label.text = std::move(caption);
        label.fontSize = fontSize;
        label.wrap = false;
    }
    auto& button = root.AddComponentWith<engine::ui::Button>(
        [&](engine::ui::Button& b) { b.targetGraphic = engine::WeakOf<engine::ui::Graphic>(&picture); });
    root.AddComponentWith<ButtonScale>([&](ButtonScale& s) {
        s.scaleObj = face.GetObject().Handle();
        s.pressDownCurve = ButtonScale::DefaultPressDownCurve();
        s.pressUpCurve = ButtonScale::DefaultPressUpCurve();
    });
    root.AddComponent<UIClickSound>();
    return button;
}

}  // namespace game::hud
