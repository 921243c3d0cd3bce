// The battle's perks: notices each experience level, draws up to three perks that may be offered
// now, lets the player pick one on the choice panel and grants it (perk level of its colour, gain
// count, effects on the battle's buffs). A scene singleton of the battle scene.
//
// Levels gained while a choice is open wait for it: each opens its own choice once the one before
// has been made, so a burst of experience never swallows a level.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/common/cell_color.h"
#include "game/common/perk_data.h"
#include "game/common/perk_effect_data.h"
#include "game/perks/perk_select_list_ui.h"
#include "lib/engine/singleton_behaviour_on_scene.h"
#include "lib/random/random.h"

namespace game {

class PerkManager : public TesselLib::Engine::SingletonBehaviourOnScene<PerkManager> {
  public:
    static constexpr int kCandidateCount = 3;
    static constexpr const char* kNoPerkMessage = "선택 가능한 퍽이 없음";

    std::vector<const PerkData*> PerkTable;  // every perk that can be offered, in authored order
    engine::Weak<game::PerkSelectListUI> PerkSelectListUI;

    int GetLevel(CellColor color) const;
    void AddLevel(CellColor color);
    void AddCount(const PerkData* perk);
    void ApplyPerkEffect(const PerkData& perk);
    void ApplyPerkEffect(const PerkEffectData& effectData);

    // Whether the perk may be offered now: its colour's level, its gain count, its prerequisite and
    // the stage's colours allow it.
    bool CanGain(const PerkData& perkData) const;
    int GetCount(const PerkData* perk) const;
    // The perks that CanGain allows, in table order.
    std::vector<const PerkData*> EligiblePerks() const;
    // Levels reached that have not had their choice started yet.
    int PendingChoices() const;
    bool ChoiceOpen() const { return choice.IsRunning(); }
    // The perks gained in this battle, in the order they were chosen.
    const std::vector<const PerkData*>& Gained() const { return gained; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine GainPerks();
    engine::Routine GainPerk();
    void GainPerk(const PerkData& perkData);

    int gainCount = 0;
    std::map<CellColor, int> levels;
    std::map<const PerkData*, int> counts;
    std::unique_ptr<TesselLib::Random::IRandom> random;
    engine::RoutineHandle choice;
    std::vector<const PerkData*> gained;
};

}  // namespace game
