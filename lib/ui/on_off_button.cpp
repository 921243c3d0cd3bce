/*
 * Passes the on state straight to the button's interactable flag, or reports when the weak
 * reference is empty.
 */
#include "lib/ui/on_off_button.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

void OnOffButton::OnOff(bool isOn) {
    engine::ui::Button* b = button.Get();
    if (!b) return ReportMissing("button");
    b->SetInteractable(isOn);
}

void OnOffButton::Reset() {
    SetButton(GetComponent<engine::ui::Button>());
}

}  // namespace Nadir::Lib::UI::Common
