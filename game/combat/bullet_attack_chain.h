// Strikes its target on contact, then jumps to a random other monster that is not already booked
// to die, until it has gone through its count of targets (plus the colour's chain buff). With no
// monster left to jump to it spends one count a frame, flying straight on, and then ends.
#pragma once

#include <string>
#include <vector>

#include "game/combat/bullet_component.h"

namespace game {

class Monster;

class BulletAttackChain : public BulletComponent {
  public:
    int TargetChainCount = 4;
    std::string targetReachVfx;  // effect template each time a target is done with; empty for none

    int ExecutionOrder() const override { return BulletBase::AttackOrder; }

  protected:
    void OnInit() override;
    void Update() override;

  private:
    void EndTarget(BulletBase& b);
    Monster* FindNewTarget(const BulletBase& b);

    int damage = 0;
    int chainCount = 0;
    std::vector<Monster*> candidates;
};

}  // namespace game
