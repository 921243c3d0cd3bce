/*
 * Keeps the four colour tooltips in step with the stage, the perk levels and the buffs. At build
 * time ReadPerkTooltipAttack turns a colour's projectile into a short record of what it does;
 * later Update refreshes which colours the stage offers, derives each colour's state and lets Show
 * write the text. Two caches save work: the offers are worked out again only when the stage or the
 * perk table changes, and a text only when its Shown snapshot differs. Refreshing the offers
 * clears the snapshots, so it has to come before Show.
 */
#include "game/perks/ui_perk_tooltip_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_attack_chain.h"
#include "game/combat/bullet_move_direction.h"
#include "game/combat/bullet_spawn_bullet_when_attack.h"
#include "game/combat/bullet_spawn_obj_when_hit.h"
#include "game/combat/bullet_templates.h"
#include "game/reading/data_error.h"
#include "game/battle/buff_model.h"
#include "game/perks/perk_manager.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

constexpr const char* kTooltipNotOnThisStage = "Not available on this stage";
constexpr const char* kTooltipSkillRequired = "Skill Required";

// PerkEffectType::None stands for no gate; another gate is open once the buffs list its effect as
// unlocked.
bool TooltipGateOpen(PerkEffectType gate, const BuffModel& buffs) {
    return gate == PerkEffectType::None || buffs.EffectUnlocked.count(gate) > 0;
}

bool IsExplosionTemplate(const BulletTemplateSet& bullets, const std::string& id) {
    for (const ExplosionTemplate& t : bullets.Explosions)
        if (t.Id == id) return true;
    return false;
}

}  // namespace

PerkTooltipAttack ReadPerkTooltipAttack(engine::Engine& e, const BulletTemplateSet& bullets, CellColor color) {
    const std::string id = bullets.ProjectileFor(color);
    const BulletTemplate* projectile = id.empty() ? nullptr : bullets.FindProjectile(id);
    // An unnamed and an unknown projectile both end here, with different words in the error.
    if (!projectile) {
        const std::string name(ToString(color));
        throw DataError("bullets/bullet_templates.json at /ColorProjectiles/" + name + ": the " + name +
                        " energy tooltip needs the projectile of the " + name + " attack, but " +
                        (id.empty() ? std::string("none is named") : "no projectile is named \"" + id + "\""));
    }
    // The settings live inside the parts' builders, so the parts are built where they never wake
    // (an inactive object) and read there.
    engine::Object& probe = e.CreateObject(projectile->Id + "(tooltip)");
    probe.SetActive(false);
    PerkTooltipAttack a;
    // If a part's builder throws, the probe is removed before the error goes on, so no half-built
    // object stays behind.
    try {
        for (const BulletTemplate::Part& part : projectile->Components)
            if (part.Add) part.Add(probe);
    } catch (...) {
        e.Destroy(&probe);
        throw;
    }
    if (const auto* chain = probe.GetComponent<BulletAttackChain>()) {
        a.Chains = true;
        a.TargetChainCount = chain->TargetChainCount;
    }
    for (const auto* attack : probe.GetComponents<BulletAttackBasic>()) a.Slows = a.Slows || attack->SlowTurn > 0;
    if (const auto* move = probe.GetComponent<BulletMoveDirection>()) a.Rebounds = move->ReflectOnBoard;
    for (const auto* split : probe.GetComponents<BulletSpawnBulletWhenAttack>()) {
        if (split->Bullets.empty() || split->Count <= 0) continue;
        // An ungated split wins over a gated one: the projectile always splits then.
        if (!a.Splits || split->UnlockBy == PerkEffectType::None) a.SplitGate = split->UnlockBy;
        a.Splits = true;
    }
    for (const auto* spawn : probe.GetComponents<BulletSpawnObjWhenHit>()) {
        // Only spawns of an explosion template count as area damage; other objects spawned on a
        // hit are passed over.
        if (spawn->Count <= 0 || !IsExplosionTemplate(bullets, spawn->obj)) continue;
        // The same rule as for splits: an ungated explosion sets the gate to None, and a later
        // gated one cannot change it.
        if (!a.Explodes || spawn->UnlockBy == PerkEffectType::None) a.ExplosionGate = spawn->UnlockBy;
        a.Explodes = true;
    }
    e.Destroy(&probe);
    return a;
}

// A stage that has the colour's cells still offers nothing if the table holds no perk of that
// colour. A null stage offers nothing.
bool StageOffersPerkColor(const StageData* stage, CellColor color, const std::vector<const PerkData*>& perkTable) {
    if (!stage || !HasColor(stage->StageCellType, color)) return false;
    for (const PerkData* perk : perkTable)
        if (perk && perk->Color == color) return true;
    return false;
}

// The stage lock comes first: a colour at level 2 on a stage that does not offer it is still
// StageLocked.
PerkState PerkTooltipState(bool stageOffersColor, int colorLevel) {
    if (!stageOffersColor) return PerkState::StageLocked;
    if (colorLevel <= 0) return PerkState::Locked;
    return PerkState::Unlocked;
}

std::string StageLockedTooltipText(const StageTable& stages, int stageIdx, CellColor color,
                                   const std::vector<const PerkData*>& perkTable) {
    // Starts at the stage after the current one. An index below -1 is clamped to a start of 0,
    // since a negative number would turn into a huge size_t and skip the whole table.
    for (size_t i = size_t(std::max(stageIdx + 1, 0)); i < stages.Stages.size(); ++i)
        if (StageOffersPerkColor(&stages.Stages[i], color, perkTable))
            return "Available after Stage " + std::to_string(i + 1);
    return kTooltipNotOnThisStage;
}

std::string UnlockedTooltipText(CellColor color, const PerkTooltipAttack& attack, const BuffModel& buffs) {
    std::string does;
    auto clause = [&does](const std::string& text) {
        if (!does.empty()) does += ", \n";
        does += text;
    };
    if (attack.Chains) {
        const auto buff = buffs.ChainCount.find(color);
        // The authored count plus the colour's buff, if it has one: 2 + 1 gives "bounces 3 times",
        // and 1 without a buff gives "1 time".
        const int n = attack.TargetChainCount + (buff != buffs.ChainCount.end() ? buff->second : 0);
        clause("Projectile bounces " + std::to_string(n) + (n == 1 ? " time" : " times"));
    }
    const bool splits = attack.Splits && TooltipGateOpen(attack.SplitGate, buffs);
    if (splits) clause("Projectile shatters when hits an enemy");
    // The wording depends on what came before, so the order of the clauses matters: after a bounce
    // clause it reads on as "applying slow effect", while as the first clause it is a full
    // sentence.
    if (attack.Slows) clause(does.empty() ? "Projectile slows the enemies it hits" : "applying slow effect");
    if (attack.Rebounds) clause("Projectile rebounds off walls");
    if (attack.Explodes && TooltipGateOpen(attack.ExplosionGate, buffs)) clause("AoE damage");
    if (does.empty()) does = "Projectile hits an enemy";
    // The colour's enum value goes in as the sprite number, so renumbering CellColor changes the
    // number in the tag.
    return "Crash <sprite=" + std::to_string(int(color)) + "> to \n" + does;
}

void UIPerkTooltipManager::Update() {
    const PerkManager* perks = PerkManager::Instance();
    if (!perks || !BattleModel::Instance()) return;
    RefreshOffers(StageDataHolder::StageData, StageDataHolder::StageIdx, perks->PerkTable);
    bluePerkState = PerkTooltipState(offered[0], perks->GetLevel(CellColor::Blue));
    purplePerkState = PerkTooltipState(offered[1], perks->GetLevel(CellColor::Purple));
    yellowPerkState = PerkTooltipState(offered[2], perks->GetLevel(CellColor::Yellow));
    greenPerkState = PerkTooltipState(offered[3], perks->GetLevel(CellColor::Green));
    Show(0, CellColor::Blue, bluePerkState, BluePerkTooltip);
    Show(1, CellColor::Purple, purplePerkState, PurplePerkTooltip);
    Show(2, CellColor::Yellow, yellowPerkState, YellowPerkTooltip);
    Show(3, CellColor::Green, greenPerkState, GreenPerkTooltip);
}

void UIPerkTooltipManager::RefreshOffers(const StageData* stage, int stageIdx,
                                         const std::vector<const PerkData*>& perkTable) {
    // The table is recognised by its address and length, which counts on its entries staying the
    // same. offersKnown makes the first call go through even when the stage is null.
    if (offersKnown && stage == offersStage && stageIdx == offersStageIdx &&
        perkTable.data() == offersTable && perkTable.size() == offersTableSize)
        return;
    offersKnown = true;
    offersStage = stage;
    offersStageIdx = stageIdx;
    offersTable = perkTable.data();
    offersTableSize = perkTable.size();
    ++perkTableReads;
    constexpr CellColor kOfferColours[] = {CellColor::Blue, CellColor::Purple, CellColor::Yellow,
                                           CellColor::Green};
    for (size_t i = 0; i < offered.size(); ++i)
        offered[i] = StageOffersPerkColor(stage, kOfferColours[i], perkTable);
    // The stage-locked texts name the stage to come, which is counted from this one.
    shown = {};
}

void UIPerkTooltipManager::Show(size_t slot, CellColor color, PerkState state,
                                const engine::Weak<UIPerkTooltip>& tooltip) {
    UIPerkTooltip* t = tooltip.Get();
    if (!t) return;
    // Update has already checked that the battle model exists; Show must not be called without
    // that check.
    const BuffModel& buffs = BattleModel::Instance()->BuffModel();
    const PerkTooltipAttack& attack = Attacks[slot];
    Shown now;
    now.valid = true;
    now.state = state;
    // Only the unlocked text depends on the buffs. The other states leave these fields alone, so a
    // buff change does not rewrite their texts.
    if (state == PerkState::Unlocked) {
        const auto buff = buffs.ChainCount.find(color);
        now.chainCount = buff != buffs.ChainCount.end() ? buff->second : 0;
        now.splits = TooltipGateOpen(attack.SplitGate, buffs);
        now.explodes = TooltipGateOpen(attack.ExplosionGate, buffs);
    }
    // Texts are made only when what they tell of changes, not every frame.
    if (now == shown[slot]) return;
    shown[slot] = now;
    switch (state) {
        case PerkState::StageLocked:
            t->SetTooltip(state, Stages ? StageLockedTooltipText(*Stages, StageDataHolder::StageIdx, color,
                                                                 PerkManager::Instance()->PerkTable)
                                        : std::string(kTooltipNotOnThisStage));
            return;
        case PerkState::Locked:
            t->SetTooltip(state, kTooltipSkillRequired);
            return;
        case PerkState::Unlocked:
            t->SetTooltip(state, UnlockedTooltipText(color, attack, buffs));
            return;
    }
}

}  // namespace game
