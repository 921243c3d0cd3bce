#include "game/combat/player_basic_attack.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/combat/bullet_base.h"
#include "game/combat/monster.h"
#include "game/sound/sound_effects.h"
#include "lib/extensions/enumerable_extension.h"

namespace game {

namespace {

float Height(const Monster* m) {
    return m->GetObject().Position().y;
}

}  // namespace

float PlayerBasicAttack::AttackPeriod(int stack) {
    const float s = stack < 2 ? 1.0f : float(stack);
    const float p = std::clamp(2.0f * std::log10(s) - 1.0f, 1.0f, 3.0f);
    return p / float(stack);
}

bool PlayerBasicAttack::Firing() {
    const TurnManager* turns = TurnManager::Instance();
    if (!turns) return false;
    const Turn turn = turns->CurrentTurn();
    return turn == Turn::PlayerAttack || turn == Turn::Fever;
}

Monster* PlayerBasicAttack::FindTarget() {
    return TesselLib::Extensions::MinByWhere(
        Monster::MonsterContainer, [](const Monster* m) { return m->IsOpenTarget(); }, Height);
}

Monster* PlayerBasicAttack::FindLastTarget() {
    // Booked to die is fine for the fall-back; dead is not: a shot at a dead monster is wasted.
    return TesselLib::Extensions::MaxByWhere(
        Monster::MonsterContainer, [](const Monster* m) { return m->IsTarget(); }, Height);
}

void PlayerBasicAttack::CheckReserve() {
    BattleModel* model = BattleModel::Instance();
    if (model && model->basicAttackStack > 0 && Firing()) {
        // A held monster that died (its hit points taken by other shots) is no fall-back any more:
        // holding it would only delay its release while the shots go elsewhere.
        if (Monster* held = reservedMonster.Get(); held && !held->IsTarget()) {
            reservedMonster.Reset();
            held->ReleaseReserve(&GetObject(), 0);
        }
        if (!reservedMonster.Get()) {
            if (Monster* m = FindLastTarget()) {
                reservedMonster = MonsterHandle(m);
                m->ReserveAttack(0, &GetObject());
            }
        }
    } else if (Monster* held = reservedMonster.Get()) {
        reservedMonster.Reset();
        held->ReleaseReserve(&GetObject(), 0);
    } else {
        reservedMonster.Reset();
    }
}

void PlayerBasicAttack::Spawn() {
    Monster* target = FindTarget();
    if (!target) target = FindLastTarget();
    if (!target) {
        // The unit is spent without a projectile: nothing alive is left to aim at.
        ++unitsWithoutTarget;
        return;
    }
    engine::Engine& engine = GetEngine();
    engine::Object* anchor = settings.spawnAnchor.Get();
    engine::Object& shot = engine.Instantiate(settings.prefab, anchor ? anchor->Position() : engine::Vec2{});
    if (BulletBase* bullet = shot.GetComponent<BulletBase>()) bullet->Init(target);
    PlaySound(Sfx::Shot);
}

void PlayerBasicAttack::Update() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;
    CheckReserve();
    const int n = model->basicAttackStack;
    if (prevCount < n) {
        period = AttackPeriod(n);
        time = 0.0f;
    }
    if (n > 0 && Firing()) {
        time += GetEngine().GetTime().deltaTime;
        if (time > period) {
            time -= period;
            model->basicAttackStack -= 1;
            if (model->basicAttackStack == 1) {
                period = kFinalShotPause;
                if (settings.FinalAttack) settings.FinalAttack();
            }
            Spawn();
            // The effect shows where it was authored, by the hero, not where the shot leaves.
            if (model->basicAttackStack == 0 && !settings.attackEndVfx.empty())
                GetEngine().InstantiateInPlace(settings.attackEndVfx);
        }
    }
    prevCount = model->basicAttackStack;
}

}  // namespace game
