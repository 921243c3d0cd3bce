// The lobby's view of one stage (one page of the list): its number and monster count, its picture
// (the cleared picture once cleared), whether it is locked, the next to clear or cleared, the colour
// levels and hit-point marks of its last clear, and the play button. The play button bounces when
// pressed and then starts the stage in the battle scene.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/battle/stage_info.h"
#include "game/lobby/ui_stage_color_level_item.h"
#include "lib/ui/on_off_base.h"

namespace game {

class UIOutgameStageItem : public engine::Component {
  public:
    // The best remaining hit points, in percent, each mark stands for.
    static constexpr std::array<int, 3> kHpAchievePercents = {30, 50, 100};

    void Init(const game::StageInfo& stageInfo);
    // Bound to the play button. The scene offers the button only where the stage is playable.
    void OnPlayButton();

    // --- authoring ---
    struct Views {
        engine::ui::Label* textStageNumber = nullptr;
        engine::ui::Label* textMonsterCount = nullptr;
        engine::ui::Image* imageContent = nullptr;
        engine::ui::Image* imageClear = nullptr;
        UIStageColorLevelItem* blueLevel = nullptr;
        UIStageColorLevelItem* purpleLevel = nullptr;
        UIStageColorLevelItem* yellowLevel = nullptr;
        UIStageColorLevelItem* greenLevel = nullptr;
        std::array<Nadir::Lib::UI::Common::OnOffBase*, 3> onOffHpAchieve{};
        Nadir::Lib::UI::Common::OnOffBase* onOffPlayable = nullptr;
        Nadir::Lib::UI::Common::OnOffBase* onOffLive = nullptr;
        Nadir::Lib::UI::Common::OnOffBase* onOffClear = nullptr;
        engine::Object* PlayButton = nullptr;
    };
    void SetViews(const Views& views);
    float scaleFactor = 1.2f;
    float duration = 0.1f;  // seconds of the growing half of the bounce; the way back takes half
    std::string buttonSFX;  // template of the click sound; empty: silent

    // --- reading ---
    const game::StageInfo& Info() const { return StageInfo; }
    engine::Object* PlayButtonObject() const { return PlayButton.Get(); }
    const engine::ui::Label* StageNumberText() const { return textStageNumber.Get(); }
    const engine::ui::Label* MonsterCountText() const { return textMonsterCount.Get(); }
    const engine::ui::Image* ContentImage() const { return imageContent.Get(); }
    const engine::ui::Image* ClearImage() const { return imageClear.Get(); }
    const UIStageColorLevelItem* ColorLevel(int i) const;
    bool Bouncing() const { return bouncing; }

  protected:
    void Awake() override;

  private:
    engine::Routine Bounce();
    engine::Routine ScaleTo(engine::Vec2 target, float time);
    void ToInGame();

    engine::Weak<engine::ui::Label> textStageNumber;
    engine::Weak<engine::ui::Label> textMonsterCount;
    engine::Weak<engine::ui::Image> imageContent;
    engine::Weak<engine::ui::Image> imageClear;
    engine::Weak<UIStageColorLevelItem> blueLevel, purpleLevel, yellowLevel, greenLevel;
    std::array<engine::Weak<Nadir::Lib::UI::Common::OnOffBase>, 3> onOffHpAchieve;
    engine::Weak<Nadir::Lib::UI::Common::OnOffBase> onOffPlayable, onOffLive, onOffClear;
    engine::Weak<engine::Object> PlayButton;
    engine::Vec2 originalScale{1.0f, 1.0f};
    game::StageInfo StageInfo;
    // A second press while the button bounces would start the stage twice.
    bool bouncing = false;
};

}  // namespace game
