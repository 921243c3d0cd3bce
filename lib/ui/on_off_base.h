// Base of the on/off widgets: each switches one aspect of a UI element between an "on" and an "off"
// look through one call, so callers need not know which aspect it is. On and Off suit binding to
// button events (engine::BindWeak).
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace Nadir::Lib::UI::Common {

class OnOffBase : public engine::Component {
  public:
    virtual void OnOff(bool isOn) = 0;
    void On() { OnOff(true); }
    void Off() { OnOff(false); }

  protected:
    // A widget whose reference was never set (or has died) skips the switch and says so.
    void ReportMissing(std::string_view what) const;
};

}  // namespace Nadir::Lib::UI::Common
