/*
 * Resizes the rectangle to one of two stored sizes.
 */
#include "lib/ui/on_off_size.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

void OnOffSize::OnOff(bool isOn) {
    engine::ui::RectTransform* r = rect.Get();
    if (!r) return ReportMissing("rectangle");
    r->SetSize(isOn ? sizeOn : sizeOff);
}

void OnOffSize::Reset() {
    SetRect(GetComponent<engine::ui::RectTransform>());
    // Both sizes start equal, so switching keeps this size until one is changed.
    if (engine::ui::RectTransform* r = rect.Get()) sizeOn = sizeOff = r->Size();
}

}  // namespace Nadir::Lib::UI::Common
