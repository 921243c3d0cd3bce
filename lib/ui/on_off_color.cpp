/*
 * Writes one of two stored colours to the graphic, replacing its whole colour, alpha included.
 */
#include "lib/ui/on_off_color.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

void OnOffColor::OnOff(bool isOn) {
    engine::ui::Graphic* g = graphic.Get();
    if (!g) return ReportMissing("graphic");
    g->color = isOn ? colorOn : colorOff;
}

void OnOffColor::Reset() {
    SetGraphic(GetComponent<engine::ui::Graphic>());
    // Only colorOn is taken over; colorOff keeps its value.
    if (engine::ui::Graphic* g = graphic.Get()) colorOn = g->color;
}

}  // namespace Nadir::Lib::UI::Common
