/*
 * Lets clips drive a UI object's offset and colour. Offsets are added to a stored base position,
 * and group tints are multiplied into stored colours, so writing a value again does not pile up on
 * the last one.
 */
#include "game/ui/ui_anim_props.h"

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

UiAnimProps::UiAnimProps() {
    RegisterAnimatedFloat(kOffsetX, [this](float v) {
        offset.x = v;
        ApplyOffset();
    });
    RegisterAnimatedFloat(kOffsetY, [this](float v) {
        offset.y = v;
        ApplyOffset();
    });
}

void UiAnimProps::Awake() {
    // A base set before waking is kept; otherwise the current layout position becomes the base.
    if (!hasBase) SetBasePosition(engine::ui::RectTransform::Require(GetObject()).anchoredPosition);
    if (Group) TakeGroupColors();
}

void UiAnimProps::TakeGroupColors() {
    std::vector<engine::ui::Graphic*> graphics;
    GetObject().GetComponentsInChildren<engine::ui::Graphic>(graphics, true);
    groupColors.clear();
    for (engine::ui::Graphic* g : graphics) groupColors.emplace_back(engine::WeakOf(g), g->color);
    hasGroupColors = true;
}

void UiAnimProps::SetBasePosition(engine::Vec2 position) {
    base = position;
    hasBase = true;
}

void UiAnimProps::FindParts() const {
    const engine::Object& o = GetObject();
    // The found pointers hold only for the hierarchy version they were taken at; a change of
    // version makes the next call look them up again.
    if (partsFound && partsVersion == o.HierarchyVersion()) return;
    rect = o.GetComponent<engine::ui::RectTransform>();
    graphic = o.GetComponent<engine::ui::Graphic>();
    partsVersion = o.HierarchyVersion();
    partsFound = true;
}

engine::ui::RectTransform* UiAnimProps::Rect() const {
    FindParts();
    return rect;
}

engine::ui::Graphic* UiAnimProps::FirstGraphic() const {
    FindParts();
    return graphic;
}

void UiAnimProps::ApplyOffset() {
    if (auto* r = Rect()) r->anchoredPosition = base + offset;
}

engine::Color UiAnimProps::GetColor() const {
    if (Group) return groupTint;
    const auto* g = FirstGraphic();
    return g ? g->color : engine::Color::White();
}

void UiAnimProps::SetColor(engine::Color color) {
    if (!Group) {
        if (auto* g = FirstGraphic()) g->color = color;
        return;
    }
    // Children added after waking are taken in on the first tint.
    if (!hasGroupColors) TakeGroupColors();
    groupTint = color;
    // Multiplies the stored colour, not the current one: an alpha of 0.8 tinted by 0.5 shows 0.4,
    // and a later tint of 1 brings back 0.8. Graphics destroyed since are skipped.
    for (auto& [graphic, base] : groupColors)
        if (auto* g = graphic.Get()) g->color = base * color;
}

}  // namespace game
