#include "game/combat/color_attack.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/common/saturating.h"
#include "game/combat/bullet_base.h"
#include "game/combat/monster.h"
#include "game/sound/sound_effects.h"

namespace game {

int ColorAttack::NeededAmount(int maxValue, int requiredGaugePercent) {
    const float factor = float(int64_t(100) + requiredGaugePercent) / 100.0f;
    const float needed = factor * float(maxValue);
    return SaturatedInt(std::nearbyint(needed));  // the default rounding: nearest, halves to even
}

void ColorAttack::Start() {
    if (engine::Object* ui = settings.uiPrefab.Get())
        animator = engine::WeakOf(ui->GetComponentInChildren<engine::Animator>(true));
}

std::shared_ptr<ColorAttack::Targets> ColorAttack::GetTargets() {
    std::vector<Monster*> open;
    for (Monster* m : Monster::MonsterContainer)
        if (m->IsOpenTarget()) open.push_back(m);
    // Lowest first. Monsters within 0.01 of each other may come in either order; plain height
    // order is one of those and, unlike a rounded comparison, a consistent one to sort by.
    std::stable_sort(open.begin(), open.end(), [](const Monster* a, const Monster* b) {
        return a->GetObject().Position().y < b->GetObject().Position().y;
    });
    auto targets = std::make_shared<Targets>();
    for (Monster* m : open) targets->push_back(MonsterHandle(m));
    return targets;
}

bool ColorAttack::Spawn(int count, const std::shared_ptr<Targets>& targets) {
    Monster* target = nullptr;
    // A monster that has died since the firing began is dropped, as is one that went back to its
    // pool: the pool may already have handed the same object out as a new monster.
    while (!targets->empty()) {
        MonsterHandle next = targets->front();
        targets->pop_front();
        if (Monster* m = next.Target()) {
            target = m;
            // Back at the end: the shots of one firing go round the targets, lowest first.
            targets->push_back(next);
            break;
        }
    }
    if (!target) return false;
    engine::Engine& engine = GetEngine();
    engine::Object* anchor = settings.spawnAnchor.Get();
    engine::Object& shot =
        engine.Instantiate(settings.bulletPrefab, anchor ? anchor->Position() : engine::Vec2{});
    if (BulletBase* bullet = shot.GetComponent<BulletBase>()) bullet->Init(target);
    PlaySound(Sfx::Shot);
    if (count > 1) StartRoutine(SpawnAfter(kShotSpacing, count - 1, targets));
    return true;
}

engine::Routine ColorAttack::SpawnAfter(float delay, int count, std::shared_ptr<Targets> targets) {
    co_await engine::WaitSeconds{delay};
    Spawn(count, targets);
}

void ColorAttack::Update() {
    const TurnManager* turns = TurnManager::Instance();
    BattleModel* model = BattleModel::Instance();
    if (!turns || !model) return;
    const Turn turn = turns->CurrentTurn();
    if (turn != Turn::PlayerAttack && turn != Turn::Fever) return;
    ColorEnergy* energy = model->EnergyOf(settings.color);
    if (!energy) {
        if (!reportedNoEnergy)
            engine::log::ErrorF("combat", "the {} attack has no energy record in the battle",
                                ToString(settings.color));
        reportedNoEnergy = true;
        return;
    }
    time -= GetEngine().GetTime().deltaTime;
    const BuffModel& buffs = model->BuffModel();
    const int needed = NeededAmount(energy->MaxValue, buffs.RequiredGaugePercent.at(settings.color));
    if (energy->CurValue < needed || time > 0.0f) return;
    auto targets = GetTargets();
    if (targets->empty()) return;  // the energy waits for a target
    Spawn(1 + buffs.ShootCount.at(settings.color), targets);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Attack");
    time = kCoolDown;
    energy->CurValue -= needed;
}

}  // namespace game
