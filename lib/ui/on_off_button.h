// Makes a button interactable when on and not interactable when off.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffButton : public OnOffBase {
  public:
    void OnOff(bool isOn) override;
    // Authoring default: the button of the same object.
    void Reset();

    engine::ui::Button* Button() const { return button.Get(); }
    void SetButton(engine::ui::Button* value) { button = engine::WeakOf(value); }

  private:
    engine::Weak<engine::ui::Button> button;
};

}  // namespace Nadir::Lib::UI::Common
