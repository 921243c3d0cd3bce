/*
 * Gives the projectile components their shared helpers: battle state turned into factors, damage
 * and gate answers, and projectile objects created and turned. Reads of the battle go through
 * CurrentBattle, so they throw where there is no BattleModel.
 */
#include "game/combat/bullet_rules.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/combat/bullet_base.h"
#include "game/battle/buff_model.h"
#include "game/common/saturating.h"

namespace game {

BattleModel& CurrentBattle() {
    BattleModel* model = BattleModel::Instance();
    if (!model) throw std::logic_error("projectiles need the battle's BattleModel in the scene");
    return *model;
}

const BuffModel& BattleBuffs() {
    return CurrentBattle().BuffModel();
}

float PercentFactor(int percent) {
    // 25 gives 1.25, 0 gives 1 and -100 gives 0.
    return float(percent) / 100.0f + 1.0f;
}

int BulletHitDamage(const BulletBase& bullet) {
    return SaturatedInt(bullet.TotalDamageMultiplier() * float(CurrentBattle().playerAttackBasic));
}

bool EffectGateOpen(PerkEffectType unlockBy) {
    if (unlockBy == PerkEffectType::None) return true;
    return BattleBuffs().EffectUnlocked.count(unlockBy) > 0;
}

BulletBase& SpawnBullet(engine::Engine& engine, const std::string& templateName, engine::Vec2 position) {
    engine::Object& copy = engine.Instantiate(templateName, position);
    BulletBase* b = copy.GetComponent<BulletBase>();
    if (!b) {
        // The copy is already in the scene, so it is removed before the throw.
        engine.Destroy(&copy);
        throw std::logic_error("template \"" + templateName + "\" is not a projectile: it has no BulletBase");
    }
    return *b;
}

void FaceAlong(engine::Object& object, engine::Vec2 dir) {
    if (dir.x == 0.0f && dir.y == 0.0f) return;
    // The up axis of an object turned by r degrees counter-clockwise is (-sin r, cos r).
    object.SetRotation(std::atan2(-dir.x, dir.y) * engine::kRad2Deg);
}

}  // namespace game
