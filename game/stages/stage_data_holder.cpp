/*
 * Settles which stage a battle plays when its scene's holder awakes: a queued stage wins, then one
 * already chosen, then TestData under index -1. OnDestroy clears only the current pair, so a
 * queued stage outlives the departing scene.
 */
#include "game/stages/stage_data_holder.h"

#include "engine/core/engine.h"

namespace game {

void StageDataHolder::ResetSelection() {
    engine::Engine::RequireCurrent().EngineState<Selection>() = Selection{};
}

void StageDataHolder::Awake() {
    Selection& s = GetEngine().EngineState<Selection>();
    if (s.QueuedStageData) {
        s.StageIdx = s.QueuedStageIdx;
        s.StageData = s.QueuedStageData;
        s.QueuedStageData = nullptr;
        s.QueuedStageIdx = -1;
    }
    if (!s.StageData) {
        s.StageIdx = -1;
        s.StageData = TestData;
    }
}

void StageDataHolder::OnDestroy() {
    Selection& s = GetEngine().EngineState<Selection>();
    s.StageIdx = -1;
    s.StageData = nullptr;
}

}  // namespace game
