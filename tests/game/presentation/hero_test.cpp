// The hero in the shipped battle scene: the trigger machine hears the battle, the character's
// animator follows it, and the effects around the hero show where they were authored.
#include <gtest/gtest.h>

#include "support/frame_steps.h"

#include <set>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "game/board/cell.h"
#include "engine/ui/event_system.h"
#include "game/board/cell_manager.h"
#include "game/perks/perk_manager.h"
#include "game/perks/perk_select_list_ui.h"
#include "game/presentation/hero_animations.h"
#include "game/presentation/hero_effects.h"
#include "game/presentation/hero_rig.h"
#include "game/presentation/player_animator.h"
#include "game/presentation/trigger_machine.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::PlayerAnimator;
using game::Turn;
using test_support::ErrorLog;
using test_support::kDt;
namespace hs = game::hero_states;

// Plays battles in the shipped scene and checks that what happens in them shows in the hero's
// animator. Tests cause an event through the battle model, the board, the turn manager or the
// trigger machine, let at least one frame pass, and then read the animator's states and
// parameters. The small accessors go through the battle's singletons, so Play has to come before
// them. Before the scene tests, a few plain ones check the attack pace, the low hit point rule and
// the animator controllers without a scene.
class HeroTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(11);
        game::RegisterBattleScene(e, *data);
    }

    // Hides the base fixture's Play to add one frame and to check the two objects that the
    // accessors below dereference unchecked.
    void Play(int stageIdx = 0) {
        ShippedBattleTest::Play(stageIdx);
        e.Frame(kDt);
        ASSERT_NE(game::TriggerMachine::Instance(), nullptr);
        ASSERT_NE(Character(), nullptr);
    }
    // A negative result means the condition did not come true within the frame limit, which is why
    // callers compare with 0: a condition met at once still counts as success.
    int RunUntil(const std::function<bool()>& pred, int maxFrames = 60 * 30) {
        return ShippedBattleTest::RunUntil(pred, maxFrames);
    }
    // Returns void because a fatal assertion can only be used in a function without a result.
    void ToPhase(Turn turn) { ASSERT_GE(RunUntil([turn] { return Phase() == turn; }), 0); }
    static Turn Phase() { return game::TurnManager::Instance()->CurrentTurn(); }
    static PlayerAnimator* Character() { return game::TriggerMachine::Instance()->PlayerAnimator.Get(); }
    static engine::Animator& Hero() { return *Character()->animator.Get(); }
    // Reads layer 0 only, where the whole-body moves are. The bruised look is checked on layer 1
    // and the tired look on layer 2, so they can hold while this still says idle.
    static std::string State() { return Hero().CurrentStateInfo(0).Name; }
    static game::BattleModel& Model() { return *game::BattleModel::Instance(); }
};

TEST(HeroAttackSpeed, FollowsTheStackWithinTwoAndFour) {
    // The expected values grow by 0.15 per stacked attack and are held between 2 and 4. A stack of
    // 13 would give 1.95 and is raised to 2, 14 gives 2.1, 26 gives 3.9, and 27 would give 4.05
    // and is cut to 4.
    const std::pair<int, float> cases[] = {{0, 2.0f},   {1, 2.0f},   {13, 2.0f},  {14, 2.1f},
                                           {15, 2.25f}, {20, 3.0f},  {26, 3.9f},  {27, 4.0f}, {400, 4.0f}};
    for (auto [stack, aspd] : cases) {
        SCOPED_TRACE(stack);
        EXPECT_NEAR(PlayerAnimator::AttackSpeed(stack), aspd, 1e-5f);
    }
}

TEST(HeroHpLow, IsAtOrUnderTheWholeHalfOfTheMaximum) {
    struct Case {
        int cur, max;
        bool low;
    };
    // The odd maximum pins down the rounding: 101 halves to 50 in whole numbers, so 50 is low and
    // 51 is not. The limit itself counts as low.
    for (const Case c : {Case{50, 100, true}, Case{51, 100, false}, Case{50, 101, true}, Case{51, 101, false},
                         Case{0, 100, true}, Case{100, 100, false}}) {
        SCOPED_TRACE(std::to_string(c.cur) + " of " + std::to_string(c.max));
        EXPECT_EQ(PlayerAnimator::HpLow(c.cur, c.max), c.low);
    }
}

TEST(HeroController, IsSoundAndNamesEveryParameterAndState) {
    // An empty string from the problem finder means that the controller is sound.
    const auto c = game::HeroController();
    EXPECT_EQ(engine::FindControllerProblem(*c), "");
    using T = engine::AnimParamType;
    const std::pair<const char*, T> params[] = {
        {"Attacked", T::Trigger}, {"HP50P", T::Trigger},    {"Combo", T::Trigger}, {"BombExplosion", T::Trigger},
        {"Win", T::Trigger},      {"Lose", T::Trigger},     {"Fever", T::Trigger}, {"CanAttack", T::Bool},
        {"HPLow", T::Bool},       {"AttackedRecently", T::Bool}, {"Aspd", T::Float}, {"ComboRand", T::Float}};
    for (auto [name, type] : params) {
        SCOPED_TRACE(name);
        const engine::AnimParam* p = c->FindParameter(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Type, type);
    }
    // Only the first layer's states are gathered, so a state moved to another layer fails here
    // even if its name is kept.
    std::set<std::string> states;
    for (const auto& s : c->Layers[0].States) states.insert(s.Name);
    for (const char* s : {"Idle", "Attack", "Combo1", "Combo2", "Combo3", "Bomb", "Hurt", "HPDown", "Fever",
                          "Attack_Finish", "Win", "Lose"})
        EXPECT_TRUE(states.count(s)) << s;
    const auto bar = game::HpBarController();
    EXPECT_EQ(engine::FindControllerProblem(*bar), "");
}

TEST_F(HeroTest, AHitOfThePlayerReachesTheHeroAndTheHitPointBar) {
    ErrorLog errors;
    Play();
    EXPECT_EQ(State(), hs::kIdle);
    Model().Hurt(1);
    // The character knows of the hit at once, but its animator shows it only after the next frame.
    EXPECT_TRUE(Character()->isAttacked());
    e.Frame(kDt);
    EXPECT_EQ(State(), hs::kHurt);
    EXPECT_EQ(Character()->HPBarAnimator.Get()->CurrentStateInfo(0).Name, PlayerAnimator::kHpBarHurtState);
    EXPECT_TRUE(Hero().GetBool(PlayerAnimator::kAttackedBool));
    EXPECT_TRUE(Hero().IsInState(hs::kBruised, 1));
    // The hit counts for three seconds of game time, then the hero is back to normal.
    Run(int(2.9f / kDt));
    EXPECT_TRUE(Hero().GetBool(PlayerAnimator::kAttackedBool));
    // One frame and 2.9 seconds have passed since the hit, just short of three. This step takes
    // the total to about 3.1, so the two checks enclose the end of the hit.
    Run(int(0.2f / kDt));
    EXPECT_FALSE(Hero().GetBool(PlayerAnimator::kAttackedBool));
    EXPECT_FALSE(Hero().IsInState(hs::kBruised, 1));
    EXPECT_EQ(State(), hs::kIdle);
    EXPECT_EQ(Character()->HPBarAnimator.Get()->CurrentStateInfo(0).Name, hs::kIdle);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

TEST_F(HeroTest, HpLowFollowsTheHitPointsInTheScene) {
    struct Case {
        int cur, max;
        bool low;
    };
    for (const Case c : {Case{50, 100, true}, Case{51, 100, false}, Case{50, 101, true}}) {
        SCOPED_TRACE(std::to_string(c.cur) + " of " + std::to_string(c.max));
        Play();
        game::BattleModel& m = Model();
        // The hit is the difference to the wanted value: from 100 points, a case of 51 takes 49.
        // The maximum is changed only afterwards, and the assertion confirms the starting point
        // before the frames run.
        m.Hurt(m.playerCurHp() - c.cur);
        m.playerMaxHp = c.max;
        ASSERT_EQ(m.playerCurHp(), c.cur);
        Run(2);
        EXPECT_EQ(Character()->isPlayerHPLow(), c.low);
        EXPECT_EQ(Hero().GetBool(PlayerAnimator::kHpLowBool), c.low);
        EXPECT_EQ(Hero().IsInState(hs::kTired, 2), c.low);
    }
}

TEST_F(HeroTest, TheBoardsChainsPickOneOfThreeCombosAndBombsTheirOwnMove) {
    ErrorLog errors;
    Play();
    game::CellManager& board = *game::CellManager::Instance();
    std::set<std::string> seen;
    std::set<float> draws;
    // Forty chains make it very unlikely that an even draw misses one of the three combos. Each
    // state must also match the number drawn for it, so a draw of 2 has to show Combo2.
    for (int i = 0; i < 40; ++i) {
        board.Links.CellBreakSingle(6);
        e.Frame(kDt);
        draws.insert(Hero().GetFloat(PlayerAnimator::kComboRandFloat));
        const std::string expected = "Combo" + std::to_string(int(Hero().GetFloat(PlayerAnimator::kComboRandFloat)));
        EXPECT_EQ(State(), expected);
        seen.insert(State());
    }
    // The set is compared exactly, so a draw between whole numbers, such as 1.5, would fail even
    // though the cast above would turn it into a valid name.
    EXPECT_EQ(draws, (std::set<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(seen.size(), 3u);
    // The chain's start is for the chatter alone; the hero moves with each destroyed cell.
    Run(60);
    // The hero has to be idle again first, or a combo still playing would hide whether the chain's
    // start moved him.
    ASSERT_EQ(State(), hs::kIdle);
    board.Links.CellBreak(6);
    e.Frame(kDt);
    EXPECT_EQ(State(), hs::kIdle);
    board.Links.BombExplode(6);
    e.Frame(kDt);
    EXPECT_EQ(State(), hs::kBomb);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

TEST_F(HeroTest, ATappedChainOnTheShippedBoardMakesTheHeroCombo) {
    ErrorLog errors;
    Play();
    ToPhase(Turn::Player);
    Run(60);  // the board settles
    ASSERT_FALSE(game::Cell::CellContainer.empty());
    game::Cell* cell = nullptr;
    for (game::Cell* c : game::Cell::CellContainer)
        if (c->type == game::CellType::normal) {
            cell = c;
            break;
        }
    ASSERT_NE(cell, nullptr);
    engine::ScriptPointer p;
    // The cell's position is in world units and the pointer works in screen points, so the main
    // camera converts it.
    p.Press(0, engine::Camera::Main(e)->WorldToScreenPoint(cell->Position())).Release(3);
    e.GetModule<engine::Input>()->Play(p.Script());
    // This is a prefix test: any of the combos will do, since the draw decides which one plays.
    ASSERT_GE(RunUntil([this] { return State().rfind("Combo", 0) == 0; }, 180), 0) << State();
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

TEST_F(HeroTest, TheAttackPhaseAttacksAtThePaceOfTheStackAndEndsWithTheFinalAttack) {
    ErrorLog errors;
    Play();
    ToPhase(Turn::Player);
    // A stack of 15 lies between the limits of the pace, at 2.25, so the check below does not
    // merely meet the lower or upper bound.
    Model().basicAttackStack = 15;
    game::TurnManager& turns = *game::TurnManager::Instance();
    for (int i = 0; i < 3; ++i) turns.PlayerTouch();
    ToPhase(Turn::PlayerAttack);
    e.Frame(kDt);
    EXPECT_EQ(State(), hs::kAttack);
    EXPECT_TRUE(Hero().GetBool(PlayerAnimator::kCanAttackBool));
    // The expected pace is worked out from the stack as it is now, not from the 15 set above,
    // because shots use the stack up.
    EXPECT_NEAR(Hero().GetFloat(PlayerAnimator::kAttackSpeedFloat), PlayerAnimator::AttackSpeed(Model().basicAttackStack),
                1e-5f);
    // The finishing move is due while one attack is still stacked; the burst is looked for only
    // once the stack is empty.
    ASSERT_GE(RunUntil([] { return game::BattleModel::Instance()->basicAttackStack <= 1; }), 0);
    e.Frame(kDt);
    EXPECT_EQ(State(), PlayerAnimator::kAttackFinishState);
    // The last shot leaves the burst where it was authored, over the hero. Shots that kill may bring
    // a level, whose perk choice stops the clock until one is taken.
    const auto takeAnyPerk = [] {
        // Does nothing while there is no perk manager, no open list or no offer, so it can be
        // called on every poll.
        game::PerkManager* perks = game::PerkManager::Instance();
        game::PerkSelectListUI* list = perks ? perks->PerkSelectListUI.Get() : nullptr;
        if (list && list->IsOpen() && !list->Offered().empty()) list->OnSelect(list->Offered().front());
    };
    // The condition also acts: it takes an offered perk before it looks at the stack, as the wait
    // could not end with the clock stopped.
    ASSERT_GE(RunUntil([&] {
                  takeAnyPerk();
                  return game::BattleModel::Instance()->basicAttackStack == 0;
              }),
              0);
    engine::Object* burst = e.FindObject(std::string(game::kAttackEndVfxTemplate) + "(Clone)");
    ASSERT_NE(burst, nullptr);
    const engine::Vec2 expected = data->Monsters.Area.PlayerAttackAnchor + game::kAttackEndVfxOffset;
    EXPECT_NEAR(burst->Position().x, expected.x, 1e-5f);
    EXPECT_NEAR(burst->Position().y, expected.y, 1e-5f);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

TEST_F(HeroTest, TheFeverStartsTheHerosFeverAndLightsTheFireAndThePanel) {
    ErrorLog errors;
    Play();
    ToPhase(Turn::Player);
    game::TurnManager& turns = *game::TurnManager::Instance();
    turns.Fever();
    // The hero's move is checked one frame after the call, before waiting for the fever turn; the
    // fire and the panel are checked once that turn has come.
    e.Frame(kDt);
    EXPECT_EQ(State(), hs::kFever);
    ToPhase(Turn::Fever);
    e.Frame(kDt);
    engine::Object* fire = turns.feverFireVfx.Get();
    engine::Object* panel = turns.feverCellPanel.Get();
    ASSERT_TRUE(fire && panel);
    EXPECT_TRUE(fire->ActiveInHierarchy());
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // Both show something: flames and embers, and the board's frame.
    EXPECT_GE(fire->Children().size(), 2u);
    EXPECT_GE(panel->Children().size(), 1u);
    EXPECT_TRUE(errors.Lines.empty()) << errors.Lines.front();
}

TEST_F(HeroTest, WinAndLoseHoldTheirPoseWhateverComesAfter) {
    // Losing is brought about by a hit of exactly the remaining hit points, winning by a direct
    // call. Both then get the same later events.
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        Play();
        if (win)
            Model().Win();
        else
            Model().Hurt(Model().playerCurHp());
        e.Frame(kDt);
        const std::string end = win ? hs::kWin : hs::kLose;
        EXPECT_EQ(State(), end);
        // A hit, a bomb and a broken cell would each move a hero in battle. The 120 frames after
        // them give a late change of state time to show.
        game::TriggerMachine::Instance()->Attacked();
        game::TriggerMachine::Instance()->BombExplode(5);
        game::TriggerMachine::Instance()->CellBreakSingle(5);
        Run(120);
        EXPECT_EQ(State(), end);
    }
}

TEST_F(HeroTest, ReducedMotionKeepsTheFigureInPlaceButEveryStateReadable) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        // The setting is made before the battle starts, so the whole pass runs under it.
        game::GameSettings::Of(e).SetReducedMotion(reduced);
        Play();
        const game::HeroRig& rig = *Character()->GetObject().GetComponent<game::HeroRig>();
        // The eyes are found by name along the figure's hierarchy, so renaming any of these three
        // parts breaks the test.
        engine::Object& eyes = *Character()->GetObject().Find("Figure")->Find("Head")->Find("EyesFierce");
        game::TriggerMachine::Instance()->BombExplode(5);
        float highest = 0.0f;
        bool fierce = false;
        // The peak and the fierce eyes are gathered over forty frames because they need not fall
        // in the same one.
        for (int i = 0; i < 40; ++i) {
            e.Frame(kDt);
            highest = std::max(highest, rig.Displacement().y);
            fierce = fierce || eyes.ActiveSelf();
        }
        EXPECT_TRUE(fierce);
        // The peak starts at 0 and can only grow, so exactly 0 means that the figure never rose in
        // any frame. With full motion it has to pass 20.
        if (reduced)
            EXPECT_EQ(highest, 0.0f);
        else
            EXPECT_GT(highest, 20.0f);
    }
    // The last pass leaves reduced motion on, so it is switched off again here.
    game::GameSettings::Of(e).SetReducedMotion(false);
}

}  // namespace
