// Small builders for the HUD's pieces, placed by their top-left corner on the 1080 x 1920 reference
// screen (y down from the top, as an art sheet reads). Pieces of the top strip keep their distance
// from the screen's top edge; everything else keeps its distance from the screen's centre line, as
// the world camera does, so the HUD stays lined up with the battle and the board on taller phones.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace game::hud {

inline constexpr float kReferenceHeight = 1920.0f;

enum class Band {
    Top,     // pinned to the top edge
    Middle,  // pinned to the centre line
    Inside,  // inside its parent: area is relative to the parent's top-left corner
};

engine::ui::RectTransform& Place(engine::ui::RectTransform& rect, Band band, engine::Rect area);
// A rectangle over the whole parent.
engine::ui::RectTransform& Fill(engine::ui::RectTransform& rect);

engine::ui::RectTransform& AddRect(engine::Object& parent, std::string name, Band band, engine::Rect area);
engine::ui::RectTransform& AddFill(engine::Object& parent, std::string name);

// Images let the pointer through unless they are asked to catch it.
engine::ui::Image& AddImage(engine::Object& parent, std::string name, Band band, engine::Rect area,
                            std::string sprite, engine::Color color = engine::Color::White());
engine::ui::Label& AddLabel(engine::Object& parent, std::string name, Band band, engine::Rect area,
                            std::string text, float fontSize, engine::Color color = engine::Color::White(),
                            engine::ui::TextAlign align = engine::ui::TextAlign::MiddleCenter);

struct Bar {
    engine::ui::Slider* slider = nullptr;
    engine::ui::Image* fill = nullptr;
};
// A bar: its back picture, and a flat fill inset by `inset` that the slider stretches.
Bar AddBar(engine::Object& parent, std::string name, Band band, engine::Rect area, std::string backSprite,
           engine::Color fillColor, engine::ui::SliderDirection direction, float inset);

// A button with its picture and caption, scaled while pressed.
engine::ui::Button& AddButton(engine::Object& parent, std::string name, Band band, engine::Rect area,
                              std::string sprite, std::string caption, float fontSize);

}  // namespace game::hud
