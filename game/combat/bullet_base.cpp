/*
 * Holds a shot's state and the operations its behaviours share. Init scales the visual and sets
 * target and direction before raising onInit, so listeners see a complete shot. Despawn hides the
 * visual, marks the shot finished and tells listeners before it schedules the removal. Size, speed
 * and damage multiplier are worked out from the current buffs at each call.
 */
#include "game/combat/bullet_base.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/monster.h"
#include "game/battle/buff_model.h"

namespace game {

bool MonsterSet::Contains(const Monster& monster) const {
    return std::find(ids.begin(), ids.end(), monster.GetObject().Id()) != ids.end();
}

void MonsterSet::Add(const Monster& monster) {
    // Adding a monster twice leaves one id, so Count is the number of different monsters.
    if (!Contains(monster)) ids.push_back(monster.GetObject().Id());
}

Monster* BulletBase::Target() const {
    return target.Target();
}

void BulletBase::SetTarget(Monster* monster) {
    target = MonsterHandle(monster);
}

float BulletBase::TotalDamageMultiplier() const {
    const BuffModel& buffs = BattleBuffs();
    float custom = CustomDamageBuffType != PerkEffectType::None
                       ? PercentFactor(buffs.GetCustomBuffValue(CustomDamageBuffType))
                       : 1.0f;
    return DamageMultiplier * buffs.GetAttackMultiplier(CellColor) * custom;
}

float BulletBase::FinalSize() const {
    return Size * PercentFactor(BattleBuffs().ScalePercent.at(CellColor));
}

float BulletBase::FinalSpeed() const {
    return Speed * PercentFactor(BattleBuffs().BulletSpeedPercent.at(CellColor));
}

void BulletBase::ScaleRenderer() {
    // Templates are checked for their visual when they are loaded; a hand-built one without it
    // simply keeps its size.
    engine::Object* visual = Renderer.Get();
    if (!visual) return;
    float s = PercentFactor(BattleBuffs().ScalePercent.at(CellColor));
    // Multiplies the scale already there, so a second Init on the same projectile would apply the
    // buff twice.
    visual->SetLocalScale(visual->LocalScale() * s);
}

void BulletBase::Init(Monster* monster) {
    ScaleRenderer();
    SetTarget(monster);
    direction = {};
    if (monster) direction = (monster->GetObject().Position() - GetObject().Position()).Normalized();
    onInit.Raise();
}

void BulletBase::Init(engine::Vec2 dir) {
    ScaleRenderer();
    target.Reset();
    direction = dir.Normalized();
    onInit.Raise();
}

void BulletBase::Despawn() {
    if (despawned) return;
    if (engine::Object* visual = Renderer.Get()) visual->SetActive(false);
    // Set before the event is raised, so a listener that calls Despawn again returns at once
    // instead of raising it twice.
    despawned = true;
    onDespawn.Raise();
    // A delay keeps the object (its trail, its effects) on screen with only the visual hidden.
    GetEngine().Destroy(&GetObject(), std::max(DespawnDelay, 0.0f));
}

bool BulletBase::MoveTo(engine::Vec2 point) {
    engine::Object& self = GetObject();
    engine::Vec2 position = self.Position();
    engine::Vec2 toPoint = point - position;
    float distance = toPoint.Length();
    direction = toPoint.Normalized();
    float step = FinalSpeed() * GetEngine().GetTime().deltaTime;
    FaceAlong(self, direction);
    // With a final speed of 5 and a 0.02 s frame the step is 0.1: a point 0.08 away is landed on
    // exactly, not overshot, while one 0.3 away needs further frames.
    if (distance < step) {
        self.SetPosition(point);
        return true;
    }
    self.SetPosition(position + direction * step);
    return false;
}

}  // namespace game
