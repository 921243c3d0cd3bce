// Sets an image's material to materialOn or materialOff (materials are names the renderer knows;
// empty is the plain look).
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffImageMaterial : public OnOffBase {
  public:
    void OnOff(bool isOn) override;
    // Authoring default: the image of the same object.
    void Reset();

    engine::ui::Image* Image() const { return image.Get(); }
    void SetImage(engine::ui::Image* value) { image = engine::WeakOf(value); }
    const std::string& MaterialOn() const { return materialOn; }
    const std::string& MaterialOff() const { return materialOff; }
    void SetMaterialOn(std::string value) { materialOn = std::move(value); }
    void SetMaterialOff(std::string value) { materialOff = std::move(value); }

  private:
    engine::Weak<engine::ui::Image> image;
    std::string materialOn;
    std::string materialOff;
};

}  // namespace Nadir::Lib::UI::Common
