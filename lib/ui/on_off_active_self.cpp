/*
 * Compares the requested state with activeByOn, so a false activeByOn inverts the switch.
 */
#include "lib/ui/on_off_active_self.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

void OnOffActiveSelf::OnOff(bool isOn) {
    if (destroyed) return;
    GetObject().SetActive(isOn == activeByOn);
}

}  // namespace Nadir::Lib::UI::Common
