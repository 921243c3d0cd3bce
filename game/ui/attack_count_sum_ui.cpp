/*
 * Sums the battle's counts from the frame that first sees DestroyChain until the board is Idle
 * with no trail flying, then pops the total: counts of 3 and 4 show "+7", and a total of 0 shows
 * nothing.
 */
#include "game/ui/attack_count_sum_ui.h"

#include <fmt/format.h>

#include "game/battle/battle_model.h"

namespace game {

void AttackCountSumUI::Start() {
    if (BattleModel* model = BattleModel::Instance()) {
        countToken = model->OnCount.Subscribe([this](int count) { OnCount(count); });
        subscribed = true;
    }
}

void AttackCountSumUI::OnDestroy() {
    if (!subscribed) return;
    // Looked up again because the model may be gone before this component.
    if (BattleModel* model = BattleModel::Instance()) model->OnCount.Unsubscribe(countToken);
    subscribed = false;
}

void AttackCountSumUI::Update() {
    if (!nowDestroy) {
        if (State() == BoardChainState::DestroyChain) {
            nowDestroy = true;
            scoreSum = 0;
        }
        return;
    }
    const int flying = TrailRemainCount ? TrailRemainCount() : 0;
    // BombDelay is not Idle, so a pending bomb keeps the sum open.
    if (State() != BoardChainState::Idle || flying != 0) return;
    if (scoreSum > 0) {
        if (auto* t = text.Get()) t->text = fmt::format("+{0}", scoreSum);
        // From the start even when the last sum's pop is still running.
        if (auto* a = anim.Get()) {
            a->Stop();
            a->Play();
        }
    }
    nowDestroy = false;
}

}  // namespace game
