// Shows the sprite open when on and close when off on an image, which is enabled only while the
// sprite it shows exists (so an empty close hides the image when off). Without an image it does
// nothing.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffSprite : public OnOffBase {
  public:
    void OnOff(bool isOn) override;

    engine::ui::Image* Image() const { return image.Get(); }
    void SetImage(engine::ui::Image* value) { image = engine::WeakOf(value); }
    const std::string& Open() const { return open; }
    const std::string& Close() const { return close; }
    void SetOpen(std::string sprite) { open = std::move(sprite); }
    void SetClose(std::string sprite) { close = std::move(sprite); }

  private:
    engine::Weak<engine::ui::Image> image;
    std::string open;   // sprite path; empty: none
    std::string close;  // sprite path; empty: none
};

}  // namespace Nadir::Lib::UI::Common
