/*
 * Waits until the target is within reach, hits it and moves on through EndTarget, which also runs
 * when there is no target left. Damage and chain count are fixed at OnInit, so buffs that change
 * in flight do not alter them.
 */
#include "game/combat/bullet_attack_chain.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/monster.h"
#include "game/battle/buff_model.h"

namespace game {

void BulletAttackChain::OnInit() {
    BulletBase* b = bullet.Get();
    if (!b) return;
    damage = BulletHitDamage(*b);
    chainCount = TargetChainCount + BattleBuffs().ChainCount.at(b->CellColor);
}

void BulletAttackChain::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    Monster* target = b->Target();
    if (!target) {
        EndTarget(*b);
        return;
    }
    float reach = b->FinalSize() + target->size;
    if (engine::Vec2::Distance(GetObject().Position(), target->GetObject().Position()) >= reach) return;
    target->Hit(damage);
    if (b->onHit.HasListeners()) b->onHit.Raise();
    EndTarget(*b);
}

void BulletAttackChain::EndTarget(BulletBase& b) {
    // Counted down before the check: with a count of 4, finishing the fourth target ends the
    // projectile.
    --chainCount;
    if (!targetReachVfx.empty()) GetEngine().Instantiate(targetReachVfx, GetObject().Position());
    if (chainCount <= 0) {
        b.Despawn();
        return;
    }
    // FindNewTarget reads the old target to leave it out, so it must run before SetTarget replaces
    // it.
    b.SetTarget(FindNewTarget(b));
}

Monster* BulletAttackChain::FindNewTarget(const BulletBase& b) {
    // A monster struck earlier in the chain may come round again, just not twice in a row.
    const Monster* current = b.Target();
    candidates.clear();
    for (Monster* monster : Monster::MonsterContainer)
        if (monster->IsOpenTarget() && monster != current) candidates.push_back(monster);
    if (candidates.empty()) return nullptr;
    return candidates[size_t(engine::random::Range(0, int(candidates.size())))];
}

}  // namespace game
