// What HUD clips animate on a UI object besides its scale and rotation: its colour and an offset of
// its layout position ("OffsetX", "OffsetY" in layout units, from where the layout put it when this
// woke), since a UI object's place comes from its rectangle and not from its transform.
// The colour is the object's first graphic's own, or with Group set a tint over every graphic of
// the object and its children (each keeps its colour as of waking, times the tint), so a whole
// notice fades at once.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/anim/scene_binding.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class UiAnimProps : public engine::Component, public engine::AnimatedFloats, public engine::ColorTarget {
  public:
    static constexpr const char* kOffsetX = "OffsetX";
    static constexpr const char* kOffsetY = "OffsetY";

    UiAnimProps();

    bool Group = false;

    engine::Color GetColor() const override;
    void SetColor(engine::Color color) override;

    // The layout position the offsets start from; taken when the component wakes.
    engine::Vec2 BasePosition() const { return base; }
    void SetBasePosition(engine::Vec2 position);

  protected:
    void Awake() override;

  private:
    // The object's layout rectangle and first graphic, found again only when its components change:
    // the offsets and the colour are written every frame of a clip, by thousands of numbers at once.
    void FindParts() const;
    engine::ui::RectTransform* Rect() const;
    engine::ui::Graphic* FirstGraphic() const;
    void ApplyOffset();
    void TakeGroupColors();

    engine::Vec2 base{};
    engine::Vec2 offset{};
    bool hasBase = false;
    engine::Color groupTint = engine::Color::White();
    std::vector<std::pair<engine::Weak<engine::ui::Graphic>, engine::Color>> groupColors;
    bool hasGroupColors = false;
    mutable engine::ui::RectTransform* rect = nullptr;
    mutable engine::ui::Graphic* graphic = nullptr;
    mutable uint64_t partsVersion = 0;
    mutable bool partsFound = false;
};

}  // namespace game
