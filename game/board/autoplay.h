// The built-in player. Whenever the board takes a touch and has settled, it presses the cell whose
// chain (or bomb blast) is largest, holds until the chain is drawn, and releases; when a perk choice
// is open it clicks the perk the perk rules pick. It plays only through scripted pointer input, as a
// finger would, and lives across scene loads so one run can span replays. A lesser skill
// (autoplay_skill.h) chooses its cells, perks and pace otherwise, through the same pointer.
//
//   engine::Weak<game::Autoplay> bot = game::StartAutoplay(engine);
//   ... frames ...
//   game::WriteAutoplaySummary(bot->Summary(), path);
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/common/event.h"
#include "game/board/autoplay_skill.h"
#include "game/board/autoplay_summary.h"
#include "game/board/board_stats.h"

namespace engine {
class Engine;
}

namespace game {

class BattleModel;
class CellManager;
struct AutoplayPerkClick;

class Autoplay : public engine::Component {
  public:
    float SettleSpeed = 0.3f;       // units per second: the board counts as still below this
    float ThinkSeconds = 0.25f;     // the least pause before a touch, so a person can follow
    float MaxWaitSeconds = 2.0f;    // touches anyway when the board will not settle
    float HoldExtraSeconds = 0.2f;  // held beyond the drawing of the chain
    // The length of the run in frames, when known (0: open-ended). No touch starts in its last
    // QuietFrames, so by its end every chain has finished and every trail has landed.
    int FrameLimit = 0;
    int QuietFrames = 180;
    // Off: it only watches and counts (a replay makes the touches), so the summary still comes out.
    bool Acting = true;

    // Plays at that skill from now on, its dice seeded from runSeed (the run's seed).
    void UseSkill(AutoplaySkill skill, uint64_t runSeed);
    AutoplaySkill Skill() const { return skill; }
    const AutoplaySkillPolicy& Policy() const { return policy; }
    // The pause the next touch waits for once the board takes it.
    float NextThinkSeconds() const;

    AutoplaySummary Summary() const;
    // Gestures made so far.
    int Touches() const { return touches; }
    int PerkPicks() const { return perkPicks; }
    bool Pressing() const { return pressing; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void Observe();
    bool CanTouch() const;
    bool Settled() const;
    void Touch();
    void Click(engine::Vec2 screen);
    std::optional<AutoplayPerkClick> PerkClick();
    TouchPlan PlanTouch(float linkDistance);

    engine::Weak<CellManager> manager;
    BoardStats banked;  // totals of managers of earlier scenes
    BoardStats seen;    // the current manager's totals as last read
    engine::Weak<BattleModel> model;
    Event<int>::Token countToken = 0;
    int delivered = 0;
    int frames = 0;
    int touches = 0;
    int perkPicks = 0;
    bool pressing = false;
    int releaseFrame = 0;
    float waited = 0.0f;

    AutoplaySkill skill = AutoplaySkill::Strong;
    AutoplaySkillPolicy policy;
    SkillDice dice;
    float thinkDrawn = 0.0f;  // the pause before the next touch, when the skill draws it
    int perkSlot = -1;        // the slot drawn for the open choice, when the skill draws it
    TouchOptions touchWork;
};

// Adds the built-in player to the engine on an object kept across scene loads. frames: the length of
// the run, if known, so that it ends quiet (see FrameLimit).
// skill: how well it plays (its dice are seeded from the engine's random seed of the moment).
engine::Weak<Autoplay> StartAutoplay(engine::Engine& engine, int frames = 0,
                                     AutoplaySkill skill = AutoplaySkill::Strong);

}  // namespace game
