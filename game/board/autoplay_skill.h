// How well the built-in player plays. The strong player takes the largest chain or blast, fevers
// whenever the gauge is full and picks perks by the perk rules; the careless one presses any cell,
// never seeks a bomb or the fever and picks perks blindly; the casual one plays as a reasonable person:
// it looks for chains of four or more, takes a bomb now and then, fevers when the gauge is full and
// takes its time between touches.
//
// A skill is a plain policy record and a few free functions over the board; its chance draws come
// from dice of its own, seeded from the run's seed, so a skill never takes a number from the game's
// random stream and the same seed plays the same game.
//
//   const game::AutoplaySkillPolicy policy = game::PolicyOf(game::AutoplaySkill::Casual);
//   game::SkillDice dice = game::SkillDice::ForRun(engine::random::Seed());
//   game::TouchPlan plan = game::PlanCasualTouch(cells, linkDistance, policy, dice, options);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/autoplay_planner.h"
#include "game/board/chain_search.h"

namespace game {

enum class AutoplaySkill { Strong, Careless, Casual };

// "strong", "careless", "casual".
const char* AutoplaySkillName(AutoplaySkill skill);
// The skill of that name; nothing for a name that names no skill.
std::optional<AutoplaySkill> AutoplaySkillNamed(std::string_view name);
// The names, comma-separated, for messages.
std::string AutoplaySkillNames();

enum class SkillTouchRule {
    Largest,  // the largest chain or blast (PlanBestTouch)
    AnyCell,  // any normal cell, whatever its chain
    Human,    // a chain of preferredChain or more, a bomb now and then (PlanCasualTouch)
};

struct AutoplaySkillPolicy {
    SkillTouchRule touch = SkillTouchRule::Largest;
    // Presses the fever button as soon as the gauge is full. Otherwise only while the game's first
    // fever lesson waits for it, since then the board takes no touch until the fever starts.
    bool feverWhenFull = true;
    bool perksAtRandom = false;  // any offered perk, not the perk rules' pick
    int preferredChain = 0;      // Human: the least chain it looks for first
    float bombChance = 0.0f;     // Human: the chance to press a bomb when one is on the board
    // Seconds of thought before each touch, drawn anew for every touch; both 0: the board player's
    // own ThinkSeconds.
    float thinkMinSeconds = 0.0f;
    float thinkMaxSeconds = 0.0f;
    float feverPauseSeconds = 0.0f;  // 0: the battle player's own FeverPauseSeconds
};

AutoplaySkillPolicy PolicyOf(AutoplaySkill skill);

// splitmix64: tiny, and the same numbers on every platform.
struct SkillDice {
    uint64_t state = 0;

    // Dice for a run of that seed; apart from the game's own generator though seeded alike.
    static SkillDice ForRun(uint64_t runSeed);
    uint32_t Next();
    int Below(int n);                // 0 <= r < n; 0 when n <= 1
    float Unit();                    // in [0, 1)
    float Between(float a, float b);  // in [a, b)
    bool Chance(float p) { return Unit() < p; }
};

// Every choice a touch has on the board: each same-coloured group of normal cells, pressed at its
// first cell in container order (groups by colour, then by first cell), and each bomb's blast.
// Kept by its user and refilled, so a warm list allocates nothing.
struct TouchOptions {
    std::vector<TouchPlan> groups;
    std::vector<TouchPlan> bombs;
    // working memory
    std::vector<Cell*> group;
    std::vector<engine::Vec2> points;
    std::vector<ChainNode> chain;
    std::vector<char> done;
    ChainSearchScratch scratch;
};

void ListTouchOptions(const std::vector<Cell*>& cells, float linkDistance, TouchOptions& out);

// A normal cell drawn evenly from the live ones (a bomb only when no normal cell is left).
TouchPlan PlanCarelessTouch(const std::vector<Cell*>& cells, float linkDistance, SkillDice& dice,
                            TouchOptions& work);

// With policy.bombChance a bomb, if any is on the board; otherwise one of the chains of
// policy.preferredChain or more, drawn evenly; without one, the largest chain (the first of equals);
// on a board of bombs only, a bomb.
TouchPlan PlanCasualTouch(const std::vector<Cell*>& cells, float linkDistance, const AutoplaySkillPolicy& policy,
                          SkillDice& dice, TouchOptions& work);

}  // namespace game
