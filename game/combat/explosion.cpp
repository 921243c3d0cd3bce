/*
 * Deals one round of area damage on start, then waits and destroys its own object. Damage and
 * reach are worked out once from the buffs at the moment of the blast, so later buff changes do
 * not affect it.
 */
#include "game/combat/explosion.h"

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/monster.h"
#include "game/battle/buff_model.h"
#include "game/common/saturating.h"

namespace game {

void Explosion::Start() {
    StartRoutine(Blast());
}

engine::Routine Explosion::Blast() {
    const engine::Vec2 p = GetObject().Position();
    BattleModel& battle = CurrentBattle();
    const BuffModel& buffs = battle.BuffModel();
    const int damage =
        SaturatedInt(damageMultiplier * float(battle.playerAttackBasic) * buffs.GetAttackMultiplier(Color));
    const float s = PercentFactor(buffs.ScalePercent.at(Color));

    // Everyone in reach is found before anyone is hurt: a kill must not shift who else is caught.
    std::vector<Monster*> inReach;
    // The monster's size is added to the reach: range 1, factor 1.5 and size 0.3 catch centres
    // closer than 1.8.
    for (Monster* monster : Monster::MonsterContainer)
        if (engine::Vec2::Distance(monster->GetObject().Position(), p) < range * s + monster->size)
            inReach.push_back(monster);
    if (engine::Object* visual = scaleTm.Get()) visual->SetLocalScale({s, s});
    // A killing hit can release the monster, which takes it out of MonsterContainer, so looping
    // over that list here would change it underfoot.
    for (Monster* monster : inReach) monster->Hit(damage);

    co_await engine::WaitSeconds{destroyAfter};
    GetEngine().Destroy(&GetObject());
}

}  // namespace game
