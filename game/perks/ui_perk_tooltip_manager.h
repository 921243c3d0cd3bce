// Keeps the four attack colours' perk tooltips up to date each frame: whether the colour's perks
// are offered on this stage (and from which stage on, when not), still needed, or what its unlocked
// attack does. Which colours the stage offers is looked up in the perk table only when the stage or
// the table changes, not every frame. What the attack does is read from the colour's projectile template when
// the scene is built, and completed each frame by the perks held, so the text follows the data and the buffs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/common/cell_color.h"
#include "game/common/perk_data.h"
#include "game/common/perk_effect_type.h"
#include "game/perks/perk_state.h"
#include "game/perks/ui_perk_tooltip.h"
#include "game/common/stage_table.h"

namespace engine {
class Engine;
}

namespace game {

class BuffModel;
struct BulletTemplateSet;

// The parts of a colour attack's projectile that its tooltip tells of, as authored. A gated part
// acts only while the battle's buffs hold its gate (None: always).
struct PerkTooltipAttack {
    bool Chains = false;
    int TargetChainCount = 0;  // before the colour's chain buff
    bool Splits = false;
    PerkEffectType SplitGate = PerkEffectType::None;
    bool Slows = false;
    bool Rebounds = false;
    bool Explodes = false;  // leaves an explosion where it hits
    PerkEffectType ExplosionGate = PerkEffectType::None;
};

// Reads the attack of color's projectile (the set's ColorProjectiles entry) by building its
// behaviour parts on a resting, inactive object of engine. Throws DataError naming the entry when
// the colour has no projectile.
PerkTooltipAttack ReadPerkTooltipAttack(engine::Engine& engine, const BulletTemplateSet& bullets,
                                        CellColor color);

// Whether the perk panel can offer perks of color on stage: the stage has the colour and the table
// holds a perk of it.
bool StageOffersPerkColor(const StageData* stage, CellColor color, const std::vector<const PerkData*>& perkTable);

// The state a colour's tooltip shows: a colour this stage does not offer is stage-locked; then a
// colour with no perk gained is locked.
PerkState PerkTooltipState(bool stageOffersColor, int colorLevel);

// The stage-locked text: the first stage after stageIdx that offers the colour, as "Available after
// Stage {n}" (the stage's number, index + 1), or "Not available on this stage" when none does.
std::string StageLockedTooltipText(const StageTable& stages, int stageIdx, CellColor color,
                                   const std::vector<const PerkData*>& perkTable);

// The unlocked text of a colour's attack with the buffs held: "Crash <sprite={colour}> to \n" and
// what the projectile does.
std::string UnlockedTooltipText(CellColor color, const PerkTooltipAttack& attack, const BuffModel& buffs);

class UIPerkTooltipManager : public engine::Component {
  public:
    engine::Weak<UIPerkTooltip> BluePerkTooltip;
    engine::Weak<UIPerkTooltip> PurplePerkTooltip;
    engine::Weak<UIPerkTooltip> YellowPerkTooltip;
    engine::Weak<UIPerkTooltip> GreenPerkTooltip;

    // Set by the builder: the stage table (for the stage a colour arrives at) and each colour's
    // attack, Blue, Purple, Yellow, Green.
    const StageTable* Stages = nullptr;
    std::array<PerkTooltipAttack, 4> Attacks{};

    // How many times the colours the stage offers were looked up in the perk table.
    int PerkTableReads() const { return perkTableReads; }

  protected:
    void Update() override;

  private:
    // What a text was made from; the text is made again only when this changes.
    struct Shown {
        bool valid = false;
        PerkState state = PerkState::StageLocked;
        int chainCount = 0;
        bool splits = false;
        bool explodes = false;
        bool operator==(const Shown&) const = default;
    };
    void Show(size_t slot, CellColor color, PerkState state, const engine::Weak<UIPerkTooltip>& tooltip);
    // Looks up which colours stage offers, unless that was last done for this stage and table.
    void RefreshOffers(const StageData* stage, int stageIdx, const std::vector<const PerkData*>& perkTable);

    PerkState bluePerkState = PerkState::StageLocked;
    PerkState purplePerkState = PerkState::StageLocked;
    PerkState yellowPerkState = PerkState::StageLocked;
    PerkState greenPerkState = PerkState::StageLocked;
    std::array<Shown, 4> shown{};
    // What the offers were looked up for: the stage, and the table by its place and length.
    bool offersKnown = false;
    const StageData* offersStage = nullptr;
    int offersStageIdx = 0;
    const PerkData* const* offersTable = nullptr;
    size_t offersTableSize = 0;
    std::array<bool, 4> offered{};  // Blue, Purple, Yellow, Green
    int perkTableReads = 0;
};

}  // namespace game
