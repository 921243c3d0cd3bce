#include "game/perks/perk_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "game/battle/battle_model.h"
#include "game/perks/perk_effect.h"
#include "game/sound/sound_effects.h"
#include "game/stages/stage_data_holder.h"
#include "lib/extensions/random_extension.h"

namespace game {

void PerkManager::Awake() {
    SingletonBehaviourOnScene::Awake();
    random = std::make_unique<TesselLib::Random::EngineRandom>();
}

void PerkManager::Start() {
    // The win record stores the colours' perk levels; it reads them here unless the scene wired
    // another source.
    BattleModel* model = BattleModel::Instance();
    if (model && !model->Links.PerkLevel)
        model->Links.PerkLevel = [self = engine::WeakOf(this)](CellColor c) {
            const PerkManager* m = self.Get();
            return m ? m->GetLevel(c) : 0;
        };
}

void PerkManager::Update() {
    if (!BattleModel::Instance()) return;
    // A level reached while a choice is open waits for it; the running routine takes it next.
    if (choice.IsRunning()) return;
    if (PendingChoices() > 0) choice = StartRoutine(GainPerks());
}

int PerkManager::PendingChoices() const {
    BattleModel* model = BattleModel::Instance();
    return model ? model->ExpModel().Level() - gainCount : 0;
}

engine::Routine PerkManager::GainPerks() {
    // One choice per level, one after the other. The next one opens in the same frame as the click
    // that closed the last, so no game time runs between them.
    while (PendingChoices() > 0) {
        ++gainCount;
        co_await GainPerk();
    }
}

engine::Routine PerkManager::GainPerk() {
    std::vector<const PerkData*> eligible = EligiblePerks();
    std::vector<const PerkData*> candidates;
    for (const PerkData* perk : TesselLib::Extensions::SelectRandomN(eligible, *random, kCandidateCount))
        candidates.push_back(perk);
    if (candidates.empty()) {
        // The level is spent: it has been counted and gets no choice later.
        engine::log::Error("perks", kNoPerkMessage);
        co_return;
    }
    game::PerkSelectListUI* list = PerkSelectListUI.Get();
    if (!list) {
        engine::log::Error("perks", "no perk choice panel in the scene; the level goes without a perk");
        co_return;
    }
    const PerkData* chosen = nullptr;
    PlaySound(Sfx::LevelUp);
    co_await list->SelectPerk(std::move(candidates), chosen);
    if (chosen) GainPerk(*chosen);
    if (chosen) PlaySound(Sfx::PerkChosen);
}

bool PerkManager::CanGain(const PerkData& perkData) const {
    if (GetLevel(perkData.Color) < perkData.NeedLevel) return false;
    if (GetCount(&perkData) >= perkData.ObtainableCount) return false;
    if (perkData.Prerequisites && GetCount(perkData.Prerequisites) < 1) return false;
    if (perkData.Color == CellColor::Normal) return true;
    const game::StageData* stage = StageDataHolder::StageData;
    return stage && HasColor(stage->StageCellType, perkData.Color);
}

std::vector<const PerkData*> PerkManager::EligiblePerks() const {
    std::vector<const PerkData*> out;
    for (const PerkData* perk : PerkTable)
        if (perk && CanGain(*perk)) out.push_back(perk);
    return out;
}

void PerkManager::GainPerk(const PerkData& perkData) {
    engine::log::Info("perks", "Gain Perk : " + perkData.Id);
    AddLevel(perkData.Color);
    AddCount(&perkData);
    gained.push_back(&perkData);
    ApplyPerkEffect(perkData);
}

int PerkManager::GetLevel(CellColor color) const {
    auto it = levels.find(color);
    return it != levels.end() ? it->second : 0;
}

void PerkManager::AddLevel(CellColor color) {
    levels[color] = GetLevel(color) + 1;
}

int PerkManager::GetCount(const PerkData* perk) const {
    auto it = counts.find(perk);
    return it != counts.end() ? it->second : 0;
}

void PerkManager::AddCount(const PerkData* perk) {
    counts[perk] = GetCount(perk) + 1;
}

void PerkManager::ApplyPerkEffect(const PerkData& perk) {
    for (const PerkEffectData& effect : perk.Effects) ApplyPerkEffect(effect);
}

void PerkManager::ApplyPerkEffect(const PerkEffectData& effectData) {
    BattleModel* model = BattleModel::Instance();
    if (!model) throw std::logic_error("a perk effect needs the battle model, and the scene has none");
    game::ApplyPerkEffect(model->BuffModel(), effectData);
}

}  // namespace game
