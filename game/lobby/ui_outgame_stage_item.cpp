/*
 * Fills a lobby page from a StageInfo and starts that stage when its button is pressed. SetViews
 * must supply the pieces before Awake checks them; Init then copies the stage and updates each
 * piece. A press runs OnPlayButton, Bounce and ToInGame in turn, and the last passes the copied
 * stage to the battle scene through StageDataHolder. The views are held weakly, so each use after
 * Awake first checks that the piece still exists.
 */
#include "game/lobby/ui_outgame_stage_item.h"

#include <fmt/format.h>

#include <algorithm>

#include <stdexcept>

#include "engine/core/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/battle/battle_model.h"
#include "game/stages/stage_data_holder.h"

namespace game {

void UIOutgameStageItem::SetViews(const Views& v) {
    textStageNumber = engine::WeakOf(v.textStageNumber);
    textMonsterCount = engine::WeakOf(v.textMonsterCount);
    imageContent = engine::WeakOf(v.imageContent);
    imageClear = engine::WeakOf(v.imageClear);
    blueLevel = engine::WeakOf(v.blueLevel);
    purpleLevel = engine::WeakOf(v.purpleLevel);
    yellowLevel = engine::WeakOf(v.yellowLevel);
    greenLevel = engine::WeakOf(v.greenLevel);
    for (size_t i = 0; i < onOffHpAchieve.size(); ++i) onOffHpAchieve[i] = engine::WeakOf(v.onOffHpAchieve[i]);
    onOffPlayable = engine::WeakOf(v.onOffPlayable);
    onOffLive = engine::WeakOf(v.onOffLive);
    onOffClear = engine::WeakOf(v.onOffClear);
    // Handle() is called on the object itself, so a null button has to be caught here; Awake then
    // reports it.
    PlayButton = v.PlayButton ? v.PlayButton->Handle() : engine::Weak<engine::Object>{};
}

void UIOutgameStageItem::Awake() {
    // A page missing a piece is reported when the view is built, naming the piece.
    const std::string who = engine::DescribeComponent(*this);
    auto need = [&who](bool present, const char* what) {
        if (!present) throw std::runtime_error(who + ": no " + what);
    };
    need(bool(textStageNumber), "stage number label (textStageNumber)");
    need(bool(textMonsterCount), "monster count label (textMonsterCount)");
    need(bool(imageContent), "stage picture (imageContent)");
    need(bool(imageClear), "cleared picture (imageClear)");
    need(blueLevel && purpleLevel && yellowLevel && greenLevel, "colour level display for every colour");
    for (const auto& mark : onOffHpAchieve) need(bool(mark), "hit-point mark (onOffHpAchieve)");
    need(bool(onOffPlayable), "playable display (onOffPlayable)");
    need(bool(onOffLive), "live display (onOffLive)");
    need(bool(onOffClear), "cleared display (onOffClear)");
    need(bool(PlayButton), "play button (PlayButton)");
    // An empty name is allowed and means silence; a wrong one fails here, when the page is
    // created, and not at the first press.
    if (!buttonSFX.empty() && !GetEngine().HasTemplate(buttonSFX))
        throw std::runtime_error(who + ": click sound template \"" + buttonSFX + "\" is not registered");
}

// The indices follow the builder's row: 0 blue, 1 purple, 2 yellow, 3 green. Any other index gives
// null.
const UIStageColorLevelItem* UIOutgameStageItem::ColorLevel(int i) const {
    switch (i) {
        case 0:
            return blueLevel.Get();
        case 1:
            return purpleLevel.Get();
        case 2:
            return yellowLevel.Get();
        case 3:
            return greenLevel.Get();
        default:
            return nullptr;
    }
}

void UIOutgameStageItem::Init(const game::StageInfo& info) {
    // The bounce returns to this scale, so Init has to run while the button is at rest.
    if (engine::Object* button = PlayButton.Get()) originalScale = button->LocalScale();
    StageInfo = info;
    if (auto* o = onOffPlayable.Get()) o->OnOff(info.isPlayable);
    if (auto* o = onOffLive.Get()) o->OnOff(info.isLive);
    if (auto* o = onOffClear.Get()) o->OnOff(info.isCleared);
    // Indices count from 0 and the label from 1, padded to two digits: 0 gives "01", 11 gives
    // "12".
    if (auto* t = textStageNumber.Get()) t->text = fmt::format("{:02}", info.stageIdx + 1);
    // Without stage data the count reads 0 and both pictures keep the sprites they had.
    if (auto* t = textMonsterCount.Get())
        t->text = info.stageData ? std::to_string(info.stageData->TotalMonsterCount()) : std::string("0");
    if (info.stageData) {
        if (auto* image = imageContent.Get()) image->sprite = info.stageData->ContentSprite;
        if (auto* image = imageClear.Get()) image->sprite = info.stageData->ClearSprite;
    }
    if (auto* l = blueLevel.Get()) l->Init(info.ClearInfo.BlueLevel);
    if (auto* l = purpleLevel.Get()) l->Init(info.ClearInfo.PurpleLevel);
    if (auto* l = yellowLevel.Get()) l->Init(info.ClearInfo.YellowLevel);
    if (auto* l = greenLevel.Get()) l->Init(info.ClearInfo.GreenLevel);
    // The marks add up: 60 percent lights the 30 and 50 marks and leaves 100 empty.
    for (size_t i = 0; i < onOffHpAchieve.size(); ++i)
        if (auto* mark = onOffHpAchieve[i].Get()) mark->OnOff(info.ClearInfo.HpPercent >= kHpAchievePercents[i]);
}

void UIOutgameStageItem::OnPlayButton() {
    if (bouncing) return;
    bouncing = true;
    StartRoutine(Bounce());
    if (!buttonSFX.empty()) GetEngine().Instantiate(buttonSFX);
}

// With the defaults the button grows to 1.2 times its size in 0.1 s and returns in 0.05 s; the
// scene loads only after both halves.
engine::Routine UIOutgameStageItem::Bounce() {
    co_await ScaleTo({originalScale.x * scaleFactor, originalScale.y * scaleFactor}, duration);
    co_await ScaleTo(originalScale, duration * 0.5f);
    ToInGame();
}

engine::Routine UIOutgameStageItem::ScaleTo(engine::Vec2 target, float time) {
    engine::Object* button = PlayButton.Get();
    if (!button) co_return;
    const engine::Vec2 start = button->LocalScale();
    float t = 0.0f;
    while (true) {
        // Looked up again after each frame's wait, as the button may be gone by then. Ending early
        // only skips the animation: Bounce still goes on to ToInGame.
        button = PlayButton.Get();
        if (!button) co_return;
        // Checked before the division below, so a time of 0 jumps straight to the target, and the
        // last step lands on it exactly.
        if (t >= time) {
            button->SetLocalScale(target);
            co_return;
        }
        const float k = std::clamp(t / time, 0.0f, 1.0f);
        button->SetLocalScale(start + (target - start) * k);
        t += GetEngine().GetTime().deltaTime;
        co_await engine::NextFrame{};
    }
}

void UIOutgameStageItem::ToInGame() {
    // Set before the scene is loaded, so that the choice is in place when the battle starts.
    StageDataHolder::StageData = StageInfo.stageData;
    StageDataHolder::StageIdx = StageInfo.stageIdx;
    GetEngine().LoadScene(BattleModel::kBattleScene);
    AnalyticsManager::StageStart(StageInfo.stageIdx, StageInfo.isCleared, StageInfo.ClearInfo.HpPercent);
}

}  // namespace game
