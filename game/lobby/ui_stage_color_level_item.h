// One colour's perk level at a stage's last clear, on a lobby page: the colour's symbol lit when the
// colour was used at all, and the level as a number (0 too).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "lib/ui/on_off_base.h"

namespace game {

class UIStageColorLevelItem : public engine::Component {
  public:
    void Init(int level);

    // --- authoring ---
    void SetOnOffUsed(Nadir::Lib::UI::Common::OnOffBase* value) { onOffUsed = engine::WeakOf(value); }
    void SetTextLevel(engine::ui::Label* value) { textLevel = engine::WeakOf(value); }

    // --- reading ---
    const engine::ui::Label* TextLevel() const { return textLevel.Get(); }

  protected:
    void Awake() override;

  private:
    engine::Weak<Nadir::Lib::UI::Common::OnOffBase> onOffUsed;
    engine::Weak<engine::ui::Label> textLevel;
};

}  // namespace game
