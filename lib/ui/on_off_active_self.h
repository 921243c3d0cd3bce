// Shows its own object when switched to activeByOn, hides it otherwise. Once its object is destroyed
// it ignores further calls.
#pragma once

#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffActiveSelf : public OnOffBase {
  public:
    void OnOff(bool isOn) override;

    bool ActiveByOn() const { return activeByOn; }
    void SetActiveByOn(bool value) { activeByOn = value; }
    bool Destroyed() const { return destroyed; }

  protected:
    void OnDestroy() override { destroyed = true; }

  private:
    bool activeByOn = true;
    bool destroyed = false;
};

}  // namespace Nadir::Lib::UI::Common
