/*
 * Notes the frame in which a battle is decided, counted from its own Awake. Update spots a change
 * of model, Follow hooks the new model's result callbacks, and these lead to Decided.
 */
#include "game/autoplay/result_watch.h"

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"

namespace game {

ResultWatch& StartResultWatch(engine::Engine& engine, engine::Object* on) {
    if (!on) {
        on = &engine.CreateObject("ResultWatch");
        engine.DontDestroyOnLoad(on);
    }
    return on->AddComponent<ResultWatch>();
}

void ResultWatch::Awake() {
    startFrame = GetEngine().GetTime().frameCount;
}

void ResultWatch::Update() {
    BattleModel* m = BattleModel::Instance();
    if (!model.Is(m)) Follow(m);
}

void ResultWatch::Follow(BattleModel* m) {
    model = engine::WeakOf(m);
    resultFrame.reset();
    if (!m) return;
    // Decided before this watch saw the battle (within this frame): this is its frame too.
    if (m->Result() != BattleModel::ResultState::Playing) {
        Decided();
        return;
    }
    engine::Weak<ResultWatch> self = engine::WeakOf(this);
    // Each callback is wrapped, not replaced: the one set before runs first, then the frame is
    // noted.
    for (std::function<void()>* link : {&m->Links.BattleWon, &m->Links.BattleLost}) {
        *link = [self, before = *link] {
            if (before) before();
            if (ResultWatch* w = self.Get()) w->Decided();
        };
    }
}

void ResultWatch::Decided() {
    // The first decision stands until Follow clears it for another battle.
    if (resultFrame) return;
    // Started in frame 40 and decided in frame 45 gives 5.
    resultFrame = GetEngine().GetTime().frameCount - startFrame;
    if (StopRun) GetEngine().Quit();
}

}  // namespace game
