/*
 * Fills draw items from image and label fields, and reports when a graphic or mask is switched on
 * or off, since either can change what the pointer hits.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_raycaster.h"

namespace engine::ui {

void Graphic::Awake() {
    RectTransform::Require(GetObject());
}

void Graphic::OnEnable() {
    NoteUiChange(GetEngine());
}

void Graphic::OnDisable() {
    NoteUiChange(GetEngine());
}

void Image::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Image;
    item.sprite = sprite;
    item.material = material;
    item.preserveAspect = preserveAspect;
    item.imageType = type;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    // Only the copy is limited: a fillAmount of 1.3 is drawn as 1 while the component keeps 1.3.
    item.fillAmount = Clamp01(fillAmount);
}

void Label::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Label;
    item.text = text;
    // Still in layout units; no canvas scale is applied here.
    item.fontSize = fontSize;
    item.alignment = alignment;
    item.wrap = wrap;
    item.shrinkToFit = shrinkToFit;
}

void RectMask::Awake() {
    RectTransform::Require(GetObject());
}

void RectMask::OnEnable() {
    NoteUiChange(GetEngine());
}

void RectMask::OnDisable() {
    NoteUiChange(GetEngine());
}

}  // namespace engine::ui
