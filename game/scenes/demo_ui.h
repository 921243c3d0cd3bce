// The demo scene's UI, laid out on the 1080 x 1920 reference canvas: the upper half of the screen,
// leaving the lower half to the box of cells.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/ui.h"
#include "lib/ui/on_off_base.h"

namespace engine {
class Engine;
}

namespace game::demo {

// The parts the rest of the scene talks to.
struct DemoUi {
    engine::Weak<engine::ui::Button> SwitchButton;
    engine::Weak<Nadir::Lib::UI::Common::OnOffBase> Lamp;
    engine::Weak<engine::ui::Slider> MusicSlider;
    engine::Weak<engine::ui::Label> MusicValue;
    engine::Weak<engine::ui::Label> BounceCount;
    engine::Weak<engine::ui::ScrollView> List;
};

// Where the paw's corner of the UI is, in reference units from the top-left: the paw bounces in the
// world right below its caption.
inline constexpr engine::Rect kPawArea{560, 600, 480, 420};

DemoUi BuildDemoUi(engine::Engine& engine);

}  // namespace game::demo
