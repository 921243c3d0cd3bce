/*
 * Assigns one of two material names to the image; Reset looks up the image and leaves both names
 * alone.
 */
#include "lib/ui/on_off_image_material.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

void OnOffImageMaterial::OnOff(bool isOn) {
    engine::ui::Image* i = image.Get();
    if (!i) return ReportMissing("image");
    i->material = isOn ? materialOn : materialOff;
}

void OnOffImageMaterial::Reset() {
    SetImage(GetComponent<engine::ui::Image>());
}

}  // namespace Nadir::Lib::UI::Common
