// The vocabulary UI trees are built with in code: rectangles placed on the 1080 x 1920 reference
// screen by their top-left corner (y down from the top, as an art sheet reads), and the pictures,
// texts, bars, buttons, badges and switches put on them. Which art, which words and which layout
// belong to whoever builds the screen; nothing here knows the game.
//
// Rectangles of the top strip keep their distance from the screen's top edge; rectangles placed on
// the centre line keep their distance from it, as the world camera does, so the UI stays lined up
// with the world on taller phones. Siblings draw in creation order, later on top; canvases draw by
// their sort order (engine::ui::CreateCanvas).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace Nadir::Lib::UI::Common {
class OnOffColor;
class OnOffObjects;
}  // namespace Nadir::Lib::UI::Common

namespace Nadir::Lib::UI::Common::Kit {

inline constexpr float kReferenceHeight = 1920.0f;

enum class Anchor {
    Top,     // area measured from the screen's (the parent's) top-left corner, kept to the top edge
    Middle,  // area measured from the top-left of the reference screen, kept to the centre line
    Inside,  // area relative to the parent's top-left corner
};

// Pictures let the pointer through unless they are asked to catch it.
enum class Touch { PassThrough, Catch };

// Texts stay on one line unless they are asked to wrap inside their rectangle; either way a text too
// large for its rectangle is drawn smaller inside it.
enum class TextFit { OneLine, Wrap };

engine::ui::RectTransform& Place(engine::ui::RectTransform& rect, Anchor anchor, engine::Rect area);
// A rectangle over the whole parent, smaller by inset on each side.
engine::ui::RectTransform& Fill(engine::ui::RectTransform& rect, engine::Vec2 inset = {});
// A band across the parent's middle, as wide as the parent and `height` tall.
engine::ui::RectTransform& Across(engine::ui::RectTransform& rect, float height);
// Centre at `centre` from the point `anchor` of the parent (0..1 on each axis), `size` large.
engine::ui::RectTransform& PlaceCentre(engine::ui::RectTransform& rect, engine::Vec2 anchor,
                                       engine::Vec2 centre, engine::Vec2 size);
// Moves the pivot without moving the rectangle, so that scaling grows it about the new pivot.
engine::ui::RectTransform& Repivot(engine::ui::RectTransform& rect, engine::Vec2 pivot);

engine::ui::RectTransform& AddRect(engine::Object& parent, std::string name, Anchor anchor,
                                   engine::Rect area);
engine::ui::RectTransform& AddFill(engine::Object& parent, std::string name, engine::Vec2 inset = {});
engine::ui::RectTransform& AddAcross(engine::Object& parent, std::string name, float height);
// A rectangle centred at `centre` from the point `anchor` of the parent (see PlaceCentre).
engine::ui::RectTransform& AddAtCentre(engine::Object& parent, std::string name, engine::Vec2 anchor,
                                       engine::Vec2 centre, engine::Vec2 size);
// A rectangle whose pivot sits at its centre, so bumps and pulses grow in place.
engine::ui::RectTransform& AddCentred(engine::Object& parent, std::string name, Anchor anchor,
                                      engine::Rect area);

// Pictures and texts on an object that already has its rectangle.
engine::ui::Image& Paint(engine::Object& object, std::string sprite,
                         engine::Color color = engine::Color::White(), Touch touch = Touch::PassThrough);
engine::ui::Label& Write(engine::Object& object, std::string text, float fontSize,
                         engine::Color color = engine::Color::White(),
                         engine::ui::TextAlign align = engine::ui::TextAlign::MiddleCenter,
                         TextFit fit = TextFit::OneLine);

engine::ui::Image& AddImage(engine::Object& parent, std::string name, Anchor anchor, engine::Rect area,
                            std::string sprite, engine::Color color = engine::Color::White(),
                            Touch touch = Touch::PassThrough);
engine::ui::Image& AddFillImage(engine::Object& parent, std::string name, std::string sprite,
                                engine::Color color = engine::Color::White(),
                                Touch touch = Touch::PassThrough);
// A plain shade over the whole parent that takes every touch, so nothing behind a panel answers.
engine::ui::Image& AddDim(engine::Object& parent, std::string name, engine::Color shade);
// A clipping window that catches drags (a scroll view's viewport), drawing nothing itself.
engine::ui::RectTransform& AddViewport(engine::Object& parent, std::string name, Anchor anchor,
                                       engine::Rect area);

engine::ui::Label& AddLabel(engine::Object& parent, std::string name, Anchor anchor, engine::Rect area,
                            std::string text, float fontSize, engine::Color color = engine::Color::White(),
                            engine::ui::TextAlign align = engine::ui::TextAlign::MiddleCenter,
                            TextFit fit = TextFit::OneLine);

// A back picture with an icon and a text on it.
struct Badge {
    engine::Object* root = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Label* text = nullptr;
};
struct BadgeLook {
    std::string back;
    engine::Rect iconArea;
    std::string icon;
    engine::Rect textArea;
    float fontSize = 36.0f;
    engine::Color textColor = engine::Color::White();
    std::string iconName = "Icon";
    std::string textName = "Text";
};
Badge AddBadge(engine::Object& parent, std::string name, Anchor anchor, engine::Rect area,
               const BadgeLook& look, std::string text);

struct Bar {
    engine::ui::Slider* slider = nullptr;
    engine::ui::Image* fill = nullptr;
};
// A bar that shows a value: its back picture, and a flat fill inset by `inset` that the slider
// stretches. It takes no touch.
Bar AddBar(engine::Object& parent, std::string name, Anchor anchor, engine::Rect area, std::string backSprite,
           engine::Color fillColor, engine::ui::SliderDirection direction, float inset);
// A knob riding the right end of a left-to-right fill.
engine::ui::Image& AddKnob(engine::Object& fill, std::string sprite, engine::Vec2 size,
                           Touch touch = Touch::PassThrough);
// The slider on root, stretching fill, shown at its current value at once.
engine::ui::Slider& AddSlider(engine::Object& root, engine::ui::RectTransform& fill,
                              engine::ui::SliderDirection direction, bool interactable);

// A button catches the pointer over its whole rectangle; its picture (and caption) are on a child,
// the face, so a press that scales the face does not shrink the area it is tested against.
struct ButtonParts {
    engine::ui::Button* button = nullptr;
    engine::Object* face = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Label* caption = nullptr;  // none for an empty caption
};
ButtonParts AddButton(engine::Object& parent, std::string name, Anchor anchor, engine::Rect area,
                      std::string sprite, std::string caption, float fontSize);

// An on/off switch: a track whose colour tells the state, a knob at its right (on) or left (off)
// end and the word of the state beside it. The owner wires the button's clicks and shows a state
// through the two looks.
struct SwitchLook {
    std::string track;
    std::string knob;
    engine::Color onColor;
    engine::Color offColor;
    std::string onText;
    std::string offText;
    float fontSize = 36.0f;
};
struct SwitchParts {
    engine::ui::Button* button = nullptr;
    OnOffObjects* objects = nullptr;
    OnOffColor* color = nullptr;
};
SwitchParts AddSwitch(engine::Object& parent, std::string name, engine::Rect area, const SwitchLook& look);

}  // namespace Nadir::Lib::UI::Common::Kit
