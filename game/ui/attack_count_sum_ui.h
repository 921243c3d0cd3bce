// "+n": the count the last chain brought, shown once the chain and every energy trail it sent have
// finished. It listens to the battle's counts and watches the board to know when a chain begins and
// when everything it set off has landed.
#pragma once

#include <functional>

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "game/ui/hud_order.h"

namespace game {

// The board's chain state by its values (Idle 0, DestroyChain 1, BombDelay 2).
enum class BoardChainState { Idle = 0, DestroyChain = 1, BombDelay = 2 };

class AttackCountSumUI : public engine::Component {
  public:
    engine::Weak<engine::ui::Label> text;
    engine::Weak<engine::ClipPlayer> anim;

    // The board: its current chain state (empty: always idle) and the energy trails still flying
    // (empty: none).
    std::function<BoardChainState()> CurState;
    std::function<int()> TrailRemainCount;

    void OnCount(int count) { scoreSum += count; }

    bool NowDestroy() const { return nowDestroy; }
    int ScoreSum() const { return scoreSum; }

    int ExecutionOrder() const override { return kHudDisplayOrder; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    BoardChainState State() const { return CurState ? CurState() : BoardChainState::Idle; }

    bool nowDestroy = false;
    int scoreSum = 0;
    int countToken = 0;
    bool subscribed = false;
};

}  // namespace game
