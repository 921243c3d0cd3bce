// Sets a graphic's colour to colorOn or colorOff.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffColor : public OnOffBase {
  public:
    void OnOff(bool isOn) override;
    // Authoring default: the graphic of the same object, whose current colour becomes colorOn.
    void Reset();

    engine::ui::Graphic* Graphic() const { return graphic.Get(); }
    void SetGraphic(engine::ui::Graphic* value) { graphic = engine::WeakOf(value); }
    engine::Color ColorOn() const { return colorOn; }
    engine::Color ColorOff() const { return colorOff; }
    void SetColorOn(engine::Color value) { colorOn = value; }
    void SetColorOff(engine::Color value) { colorOff = value; }

  private:
    engine::Weak<engine::ui::Graphic> graphic;
    engine::Color colorOn{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color colorOff{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace Nadir::Lib::UI::Common
