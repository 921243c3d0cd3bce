/*
 * Writes the chosen path to the image and derives its enabled flag from whether that path is
 * empty.
 */
#include "lib/ui/on_off_sprite.h"

namespace Nadir::Lib::UI::Common {

void OnOffSprite::OnOff(bool isOn) {
    engine::ui::Image* i = image.Get();
    if (!i) return;
    const std::string& sprite = isOn ? open : close;
    i->sprite = sprite;
    i->SetEnabled(!sprite.empty());
}

}  // namespace Nadir::Lib::UI::Common
