/*
 * Builds UI trees in layers: the placing functions write a RectTransform's fields, Paint and Write
 * put a picture or label on an object that already has its rectangle, and the Add functions create
 * a child and then place or fill it. Badges, bars, buttons and switches are composed from these
 * pieces, parents before children. The results are references or plain pointers into the tree just
 * built, and nothing is remembered between calls.
 */
#include "lib/ui/ui_kit.h"

#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_objects.h"

namespace Nadir::Lib::UI::Common::Kit {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::ui::RectTransform;

// The pivot is the top-left corner, so anchoredPosition places that corner directly. Areas count y
// downwards while anchoredPosition counts it upwards, hence the sign change. Top and Inside share
// one case because both measure from the parent's top-left corner.
RectTransform& Place(RectTransform& rect, Anchor anchor, Rect area) {
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {area.w, area.h};
    switch (anchor) {
        case Anchor::Top:
        case Anchor::Inside:
            rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
            rect.anchoredPosition = {area.x, -area.y};
            break;
        case Anchor::Middle:
            rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
            // The reference screen's centre lies 960 down, so an area at y = 700 gets its top edge
            // 260 above the parent's centre line, whatever the parent's height.
            rect.anchoredPosition = {area.x, kReferenceHeight * 0.5f - area.y};
            break;
    }
    return rect;
}

RectTransform& Fill(RectTransform& rect, Vec2 inset) {
    rect.Stretch();
    // An inset of 8 takes 16 from the size, 8 for each side. With no inset, the size that Stretch
    // left stands.
    if (inset.x != 0.0f || inset.y != 0.0f) rect.sizeDelta = {-2.0f * inset.x, -2.0f * inset.y};
    return rect;
}

// The anchors span the parent's width, so a sizeDelta.x of 0 means exactly that width and follows
// the parent when it changes. Vertically the anchors meet in one point, which makes height an
// absolute size.
RectTransform& Across(RectTransform& rect, float height) {
    rect.anchorMin = {0.0f, 0.5f};
    rect.anchorMax = {1.0f, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {0.0f, height};
    return rect;
}

RectTransform& PlaceCentre(RectTransform& rect, Vec2 anchor, Vec2 centre, Vec2 size) {
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Repivot(RectTransform& rect, Vec2 pivot) {
    // Must run before the pivot is overwritten, since the shift is measured from the old one.
    // Taking a 200 x 100 rectangle from pivot (0, 1) to (0.5, 0.5) moves anchoredPosition by (100,
    // -50). sizeDelta stands for the size here, which holds where the anchors meet in one point,
    // not on a stretched rectangle.
    rect.anchoredPosition +=
        {(pivot.x - rect.pivot.x) * rect.sizeDelta.x, (pivot.y - rect.pivot.y) * rect.sizeDelta.y};
    rect.pivot = pivot;
    return rect;
}

RectTransform& AddRect(Object& parent, std::string name, Anchor anchor, Rect area) {
    return Place(engine::ui::CreateUiObject(parent, std::move(name)), anchor, area);
}

RectTransform& AddFill(Object& parent, std::string name, Vec2 inset) {
    return Fill(engine::ui::CreateUiObject(parent, std::move(name)), inset);
}

RectTransform& AddAcross(Object& parent, std::string name, float height) {
    return Across(engine::ui::CreateUiObject(parent, std::move(name)), height);
}

RectTransform& AddAtCentre(Object& parent, std::string name, Vec2 anchor, Vec2 centre, Vec2 size) {
    return PlaceCentre(engine::ui::CreateUiObject(parent, std::move(name)), anchor, centre, size);
}

// Place leaves the pivot at the top-left corner and Repivot then moves it: for Inside, an area at
// (100, 200) sized 80 x 40 goes from (100, -200) to (140, -220) and covers the same ground.
RectTransform& AddCentred(Object& parent, std::string name, Anchor anchor, Rect area) {
    return Repivot(AddRect(parent, std::move(name), anchor, area), {0.5f, 0.5f});
}

engine::ui::Image& Paint(Object& object, std::string sprite, Color color, Touch touch) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    // Written for both values of touch, so the argument decides and not the component's default.
    image.raycastTarget = touch == Touch::Catch;
    return image;
}

engine::ui::Label& Write(Object& object, std::string text, float fontSize, Color color,
                         engine::ui::TextAlign align, TextFit fit) {
    auto& label = object.AddComponent<engine::ui::Label>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = align;
    label.wrap = fit == TextFit::Wrap;
    // Whatever the words, they stay inside the shape the builder gave them.
    label.shrinkToFit = true;
    return label;
}

engine::ui::Image& AddImage(Object& parent, std::string name, Anchor anchor, Rect area, std::string sprite,
                            Color color, Touch touch) {
    return Paint(AddRect(parent, std::move(name), anchor, area).GetObject(), std::move(sprite), color, touch);
}

engine::ui::Image& AddFillImage(Object& parent, std::string name, std::string sprite, Color color,
                                Touch touch) {
    return Paint(AddFill(parent, std::move(name)).GetObject(), std::move(sprite), color, touch);
}

engine::ui::Image& AddDim(Object& parent, std::string name, Color shade) {
    return AddFillImage(parent, std::move(name), "", shade, Touch::Catch);
}

RectTransform& AddViewport(Object& parent, std::string name, Anchor anchor, Rect area) {
    RectTransform& rect = AddRect(parent, std::move(name), anchor, area);
    // The transparent picture serves as a touch target, so a drag that starts in a gap between the
    // contents still has something to hit.
    Paint(rect.GetObject(), "", Color::Clear(), Touch::Catch);
    rect.GetObject().AddComponent<engine::ui::RectMask>();
    return rect;
}

engine::ui::Label& AddLabel(Object& parent, std::string name, Anchor anchor, Rect area, std::string text,
                            float fontSize, Color color, engine::ui::TextAlign align, TextFit fit) {
    return Write(AddRect(parent, std::move(name), anchor, area).GetObject(), std::move(text), fontSize, color,
                 align, fit);
}

Badge AddBadge(Object& parent, std::string name, Anchor anchor, Rect area, const BadgeLook& look,
               std::string text) {
    Badge badge;
    // The root comes first because the icon and text are its children, with areas counted from the
    // badge's own corner. The text is created after the icon and so draws over it.
    badge.root = &AddImage(parent, std::move(name), anchor, area, look.back).GetObject();
    badge.icon = &AddImage(*badge.root, look.iconName, Anchor::Inside, look.iconArea, look.icon);
    badge.text = &AddLabel(*badge.root, look.textName, Anchor::Inside, look.textArea, std::move(text),
                           look.fontSize, look.textColor);
    return badge;
}

Bar AddBar(Object& parent, std::string name, Anchor anchor, Rect area, std::string backSprite,
           Color fillColor, engine::ui::SliderDirection direction, float inset) {
    engine::ui::Image& back = AddImage(parent, std::move(name), anchor, area, std::move(backSprite));
    Object& root = back.GetObject();
    // The inset sits on a parent of the fill rather than on the fill itself, so the slider can
    // stretch the fill within that parent and a full bar still stops at the inset.
    RectTransform& fillArea = AddFill(root, "FillArea", {inset, inset});
    RectTransform& fillRect = AddFill(fillArea.GetObject(), "Fill");
    auto& fill = Paint(fillRect.GetObject(), "", fillColor);
    auto& slider = AddSlider(root, fillRect, direction, false);
    return {&slider, &fill};
}

engine::ui::Image& AddKnob(Object& fill, std::string sprite, Vec2 size, Touch touch) {
    RectTransform& knob = engine::ui::CreateUiObject(fill, "Knob");
    // Both anchors sit at the middle of the fill's right edge, so the knob follows as the slider
    // stretches the fill, with no code to move it. Half its width reaches past that edge.
    knob.anchorMin = knob.anchorMax = {1.0f, 0.5f};
    knob.pivot = {0.5f, 0.5f};
    knob.anchoredPosition = {0.0f, 0.0f};
    knob.sizeDelta = size;
    return Paint(knob.GetObject(), std::move(sprite), Color::White(), touch);
}

engine::ui::Slider& AddSlider(Object& root, RectTransform& fill, engine::ui::SliderDirection direction,
                              bool interactable) {
    auto& slider = root.AddComponentWith<engine::ui::Slider>([&](engine::ui::Slider& s) {
        // A weak handle: the slider does not own the rectangle it stretches.
        s.fillRect = engine::WeakOf(&fill);
        s.direction = direction;
        s.interactable = interactable;
    });
    slider.UpdateVisuals();
    return slider;
}

ButtonParts AddButton(Object& parent, std::string name, Anchor anchor, Rect area, std::string sprite,
                      std::string caption, float fontSize) {
    ButtonParts parts;
    Object& root =
        Paint(AddRect(parent, std::move(name), anchor, area).GetObject(), "", Color::Clear(), Touch::Catch)
            .GetObject();
    RectTransform& face = AddFill(root, "Face");
    // Scaling works about the pivot, so a centred one lets a press shrink the face evenly towards
    // its middle.
    face.pivot = {0.5f, 0.5f};
    parts.face = &face.GetObject();
    parts.picture = &Paint(face.GetObject(), std::move(sprite));
    // An empty caption creates no label and leaves parts.caption null, so callers test it before
    // use.
    if (!caption.empty())
        parts.caption =
            &Write(AddFill(face.GetObject(), "Caption").GetObject(), std::move(caption), fontSize);
    // Comes last because it needs the picture. The target graphic is the visible face, not the
    // root's transparent picture that catches the touch.
    parts.button = &root.AddComponentWith<engine::ui::Button>(
        [&](engine::ui::Button& b) { b.targetGraphic = engine::WeakOf<engine::ui::Graphic>(parts.picture); });
    return parts;
}

SwitchParts AddSwitch(Object& parent, std::string name, Rect area, const SwitchLook& look) {
    Object& root = Paint(AddRect(parent, std::move(name), Anchor::Inside, area).GetObject(), "",
                         Color::Clear(), Touch::Catch)
                       .GetObject();
    engine::ui::Image& track = AddFillImage(root, "Track", look.track);
    Object& trackObject = track.GetObject();
    // The knob is a square with 8 to spare on each side. For a 200 x 80 switch it is 64 wide: on,
    // it spans 128 to 192 and its word 8 to 128; off, it spans 8 to 72 and its word 72 to 192.
    // Knob and word therefore meet without overlapping in either state.
    const float w = area.w, h = area.h, knob = h - 16.0f;
    Object& knobOn =
        AddImage(trackObject, "KnobOn", Anchor::Inside, {w - knob - 8.0f, 8.0f, knob, knob}, look.knob)
            .GetObject();
    Object& knobOff =
        AddImage(trackObject, "KnobOff", Anchor::Inside, {8.0f, 8.0f, knob, knob}, look.knob).GetObject();
    Object& textOn = AddLabel(trackObject, "TextOn", Anchor::Inside, {8.0f, 0.0f, w - knob - 16.0f, h},
                              look.onText, look.fontSize)
                         .GetObject();
    Object& textOff = AddLabel(trackObject, "TextOff", Anchor::Inside,
                               {knob + 8.0f, 0.0f, w - knob - 16.0f, h}, look.offText, look.fontSize)
                          .GetObject();
    SwitchParts parts;
    parts.objects = &root.AddComponent<OnOffObjects>();
    // Each list pairs a knob position with its word, so both change together. No state is chosen
    // here.
    parts.objects->SetOnObjs({&knobOn, &textOn});
    parts.objects->SetOffObjs({&knobOff, &textOff});
    parts.color = &root.AddComponent<OnOffColor>();
    parts.color->SetGraphic(&track);
    parts.color->SetColorOn(look.onColor);
    parts.color->SetColorOff(look.offColor);
    parts.button = &root.AddComponentWith<engine::ui::Button>(
        [&](engine::ui::Button& b) { b.targetGraphic = engine::WeakOf<engine::ui::Graphic>(&track); });
    return parts;
}

}  // namespace Nadir::Lib::UI::Common::Kit
