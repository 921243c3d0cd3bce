// The first-run hints on stage 1 of the shipped battle scene, played with a scripted finger: every
// hint goes away because the move it asks for was made on the board or the HUD.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay_planner.h"
#include "game/perks/perk_autoplay.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/board/fx_trail.h"
#include "game/reading/data_root.h"
#include "game/scenes/first_run_guide.h"
#include "game/settings/game_settings.h"
#include "game/stages/stage_data_holder.h"
#include "game/stages/storage.h"
#include "game/support/shipped_battle_test.h"
#include "game/ui/ui_space.h"

namespace {

using game::FirstRunGuide;
using Step = FirstRunGuide::Step;

FirstRunGuide* FindGuide(engine::Engine& e) {
    std::function<FirstRunGuide*(engine::Object*)> walk = [&](engine::Object* o) -> FirstRunGuide* {
        if (auto* g = o->GetComponent<FirstRunGuide>()) return g;
        for (engine::Object* c : o->Children())
            if (auto* g = walk(c)) return g;
        return nullptr;
    };
    for (engine::Object* r : e.RootObjects())
        if (auto* g = walk(r)) return g;
    return nullptr;
}

game::Turn GuideTestTurn() { return game::TurnManager::Instance()->CurrentTurn(); }
bool GuideTestTrailsLanded() {
    return game::CellManager::Instance()->CurState() == game::CellManager::State::Idle &&
           game::FxTrail::TrailRemainCount() == 0;
}

class FirstRunGuideTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        // UI points are reference units, as the HUD is laid out.
        input->SetScreenSize(1080, 1920);
        game::RegisterBattleScene(e, *data, nullptr);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Leaves the battle and starts stage 1 again, as the lobby does.
    void Replay() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        Play(0);
        ASSERT_EQ(int(game::StageDataHolder::StageIdx), 0);
    }
    // Runs until pred holds, answering each perk choice that opens meanwhile with a tap on the card
    // the built-in player would take: kills bring levels, and the clock stands still until a card
    // is taken. The frames it took, or -1.
    int Await(const std::function<bool()>& pred, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            const std::optional<game::AutoplayPerkClick> perk = game::ChooseAutoplayPerkClick();
            if (!perk && pred()) return frame;
            if (perk && perk->Ready) {
                const engine::Vec2 at{perk->ScreenRect.x + perk->ScreenRect.w * 0.5f,
                                      perk->ScreenRect.y + perk->ScreenRect.h * 0.5f};
                input->QueuePress(at);
                Run(2);
                input->QueueRelease(at);
            }
            Run(1);
        }
        return -1;
    }
    // Until the board takes a touch, with the cells settled.
    void WaitForPlayerTurn() {
        ASSERT_GE(Await(
                      [] {
                          return GuideTestTurn() == game::Turn::Player &&
                                 game::CellManager::Instance()->CurState() == game::CellManager::State::Idle;
                      },
                      60 * 30),
                  0);
        Run(120);
        ASSERT_GE(Await([] { return true; }, 60 * 5), 0);
    }
    engine::Vec2 ScreenOf(const game::Cell& cell) {
        return engine::Camera::Main(e)->WorldToScreenPoint(cell.Position());
    }
    // The centre of a UI object, in the input's screen pixels (y down).
    static engine::Vec2 ScreenCentre(const engine::Object& o) {
        const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // The hand's fingertip on the UI's screen (y down), and where a world point shows there.
    engine::Vec2 HandTip(const FirstRunGuide& g) {
        const engine::Vec2 ui = g.Hand.Get()->GetComponent<engine::ui::RectTransform>()->WorldPosition();
        return {ui.x, engine::ui::UiScreenSize(e).y - ui.y};
    }
    engine::Vec2 UiScreenOf(engine::Vec2 world) {
        const engine::Vec2 ui = game::WorldToUiPoint(e, world);
        return {ui.x, engine::ui::UiScreenSize(e).y - ui.y};
    }
    // A finger on a cell, held for a few frames and lifted where it went down.
    void Touch(const game::Cell& cell) {
        const engine::Vec2 at = ScreenOf(cell);
        input->QueuePress(at);
        Run(3);
        input->QueueRelease(at);
        Run(2);
    }
    // Touches the board's largest chain or blast, as a player looking for long chains would.
    void TouchTheBest() {
        const game::TouchPlan plan =
            game::PlanBestTouch(game::Cell::CellContainer, game::CellManager::Instance()->cellDistance);
        ASSERT_NE(plan.root, nullptr);
        Touch(*plan.root);
    }
    // Plays touches until the player's turn is over and the monsters' turn has come.
    void PlayOutTheTurn() {
        for (int i = 0; i < 10 && GuideTestTurn() == game::Turn::Player; ++i) {
            WaitForPlayerTurnIfIdle();
            if (GuideTestTurn() != game::Turn::Player) break;
            TouchTheBest();
            Run(60);
        }
        ASSERT_GE(Await([] { return GuideTestTurn() == game::Turn::Enemy; }, 60 * 30), 0);
    }
    void WaitForPlayerTurnIfIdle() {
        Await([] { return game::CellManager::Instance()->CurState() == game::CellManager::State::Idle; }, 60 * 10);
    }
    game::Cell* ABomb() {
        for (game::Cell* c : game::Cell::CellContainer)
            if (c->type == game::CellType::bomb && c->Exists()) return c;
        return nullptr;
    }

    // Plays stage 1 from its start through the guide up to its slot hint: the first chain along the
    // hand's line, the attack that follows, a bomb made and set off.
    void PlayToTheSlots(FirstRunGuide& guide) {
        WaitForPlayerTurn();
        ASSERT_GE(guide.HandPathLength(), 2u);
        Touch(*guide.HandPathCell(0));
        EXPECT_EQ(guide.Current(), Step::PawCounter);
        EXPECT_FALSE(guide.Hint.Get()->ActiveInHierarchy());  // until the attack starts

        // The attack: the hint points at the paw count until the monsters' turn.
        for (int i = 0; i < 10 && GuideTestTurn() == game::Turn::Player; ++i) {
            WaitForPlayerTurnIfIdle();
            if (GuideTestTurn() != game::Turn::Player) break;
            TouchTheBest();
            Run(60);
        }
        ASSERT_GE(Await([] { return GuideTestTurn() == game::Turn::PlayerAttack; }, 60 * 30), 0);
        Run(1);
        EXPECT_EQ(guide.HintText(), FirstRunGuide::kPawCounterText);
        EXPECT_TRUE(guide.Hint.Get()->ActiveInHierarchy());
        ASSERT_TRUE(guide.Hand.Get()->ActiveInHierarchy());
        // Up at the "+n" and the pill under it, from below them both.
        const engine::Vec2 tip = HandTip(guide);
        for (const engine::Object* part : {guide.PawCounter.Get(), guide.PawPill.Get()}) {
            const engine::Rect r = part->GetComponent<engine::ui::RectTransform>()->ScreenRect();
            EXPECT_GE(tip.x, r.x) << part->Name();
            EXPECT_LE(tip.x, r.x + r.w) << part->Name();
            EXPECT_GE(tip.y, r.y + r.h - 0.5f) << part->Name();
        }
        const engine::Rect pill = guide.PawPill.Get()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_LE(tip.y, pill.y + pill.h + 12.0f);  // bobbing just under it
        ASSERT_GE(Await([] { return GuideTestTurn() == game::Turn::Enemy; }, 60 * 30), 0);
        Run(1);
        EXPECT_EQ(guide.Current(), Step::Bomb);
        EXPECT_EQ(guide.HintText(), FirstRunGuide::kBombText);

        // Long chains until one leaves a bomb, then a touch on the bomb.
        for (int turn = 0; turn < 6 && guide.Current() == Step::Bomb; ++turn) {
            WaitForPlayerTurn();
            for (int i = 0; i < 10 && GuideTestTurn() == game::Turn::Player && guide.Current() == Step::Bomb; ++i) {
                WaitForPlayerTurnIfIdle();
                if (game::Cell* bomb = ABomb()) {
                    Run(1);
                    ASSERT_TRUE(guide.Hand.Get()->ActiveInHierarchy());
                    const engine::Vec2 tip = HandTip(guide), at = UiScreenOf(bomb->Position());
                    EXPECT_NEAR(tip.x, at.x, 1.0f);
                    EXPECT_NEAR(tip.y, at.y, 1.0f);
                    Touch(*bomb);
                } else {
                    TouchTheBest();
                }
                Run(60);
            }
            if (guide.Current() == Step::Bomb) PlayOutTheTurn();
        }
        ASSERT_EQ(guide.Current(), Step::Slots);
        EXPECT_EQ(guide.HintText(), FirstRunGuide::kSlotsText);
    }
    // Holds the first colour slot on screen until its description shows.
    void HoldASlot(FirstRunGuide& guide) {
        engine::Object* slot = nullptr;
        for (const auto& s : guide.Slots)
            if (!slot && s.Get() && s.Get()->ActiveInHierarchy()) slot = s.Get();
        ASSERT_NE(slot, nullptr);
        Run(1);
        EXPECT_TRUE(guide.Hint.Get()->ActiveInHierarchy());
        const engine::Rect r = slot->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const engine::Vec2 tip = HandTip(guide);
        EXPECT_TRUE(tip.x >= r.x && tip.x <= r.x + r.w && tip.y >= r.y + r.h - 0.5f && tip.y <= r.y + r.h + 12.0f);
        const engine::Vec2 at = ScreenCentre(*slot);
        input->QueuePress(at);
        Run(12);
        EXPECT_EQ(guide.Current(), Step::Slots);  // a touch is not yet a hold
        Run(30);
        input->QueueRelease(at);
        Run(2);
    }
};

TEST_F(FirstRunGuideTest, TheFirstHintsHandSlidesAlongTheLongestChainAndTouchingItBringsTheNext) {
    Play(0);
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Current(), Step::Chain);
    EXPECT_EQ(guide->HintText(), FirstRunGuide::kChainText);
    ASSERT_NE(guide->Hint.Get(), nullptr);
    EXPECT_TRUE(guide->Hint.Get()->ActiveInHierarchy());
    // The battle opens with the monsters' turn: the band over the battle area makes way for them.
    Run(1);
    ASSERT_EQ(GuideTestTurn(), game::Turn::Enemy);
    EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_FALSE(guide->Band.Get()->ActiveInHierarchy());

    WaitForPlayerTurn();
    EXPECT_TRUE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_TRUE(guide->Band.Get()->ActiveInHierarchy());
    ASSERT_TRUE(guide->Hand.Get()->ActiveInHierarchy());
    const size_t n = guide->HandPathLength();
    ASSERT_GE(n, 2u);
    // A line of linked cells of one colour, from the root of the board's longest chain.
    const float link = game::CellManager::Instance()->cellDistance;
    for (size_t i = 0; i + 1 < n; ++i) {
        const game::Cell& a = *guide->HandPathCell(i);
        const game::Cell& b = *guide->HandPathCell(i + 1);
        EXPECT_EQ(a.color, b.color) << i;
        EXPECT_LT(engine::Vec2::Distance(a.Position(), b.Position()), link) << i;
    }
    const game::TouchPlan best = game::PlanBestTouch(game::Cell::CellContainer, link);

    // The hand rests on the first cell, slides to the next ones in turn, and starts again.
    game::Cell* first = guide->HandPathCell(0);
    bool sawFirst = false, sawLast = false;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Run(1);
        if (guide->HandPathLength() != n || guide->HandPathCell(0) != first) break;
        const engine::Vec2 tip = HandTip(*guide);
        const auto near = [&](const game::Cell& c) {
            const engine::Vec2 at = UiScreenOf(c.Position());
            return std::abs(tip.x - at.x) < 2.0f && std::abs(tip.y - at.y) < 2.0f;
        };
        sawFirst = sawFirst || near(*guide->HandPathCell(0));
        sawLast = sawLast || (sawFirst && near(*guide->HandPathCell(n - 1)));
    }
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawLast);

    // The hand takes no touch: a finger on the cell under it takes that cell's chain, the longest.
    ASSERT_EQ(guide->HandPathCell(0), first);
    const engine::Vec2 at = ScreenOf(*first);
    input->QueuePress(at);
    Run(2);
    ASSERT_NE(game::CellManager::Instance()->SelectedCell(), nullptr);
    EXPECT_EQ(int(game::CellManager::Instance()->SelectedCells.size()), best.size);
    EXPECT_EQ(guide->Current(), Step::Shots);
    EXPECT_EQ(guide->HintText(), FirstRunGuide::kShotsText);
    EXPECT_FALSE(guide->Hand.Get()->ActiveInHierarchy());

    // Letting go breaks the chain: the next hint waits for the attack.
    input->QueueRelease(at);
    Run(2);
    EXPECT_EQ(guide->Current(), Step::PawCounter);
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());

    // Another chain's move while a later hint shows leaves it as it is.
    guide->Did(Step::Chain);
    EXPECT_EQ(guide->Current(), Step::PawCounter);
}

TEST_F(FirstRunGuideTest, PlayingEveryHintThroughStoresTheGuideAndALaterRunShowsNone) {
    Play(0);
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayToTheSlots(*guide));
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());
    ASSERT_NO_FATAL_FAILURE(HoldASlot(*guide));
    // Stage 1 has no fever gauge, so its guide ends with the slots.
    EXPECT_EQ(guide->Current(), Step::Done);
    EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_FALSE(guide->Hand.Get()->ActiveInHierarchy());
    EXPECT_TRUE(game::GameSettings::Of(e).FirstRunGuideSeen());

    Replay();
    EXPECT_EQ(FindGuide(e), nullptr);

    // The settings' replay clears the flag: the next run shows it again.
    game::GameSettings::Of(e).ReplayFirstRunGuide();
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());
    Replay();
    ASSERT_NE(FindGuide(e), nullptr);
    EXPECT_EQ(FindGuide(e)->Current(), Step::Chain);
}

// A battle that ends before the guide does leaves the result panel clear, and the guide unseen.
TEST_F(FirstRunGuideTest, WhenTheBattleIsOverTheHintsMakeWayForTheResult) {
    Play(0);
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayToTheSlots(*guide));
    game::BattleModel* model = game::BattleModel::Instance();
    const auto over = [model] { return model->Result() != game::BattleModel::ResultState::Playing; };
    for (int touch = 0; touch < 80 && !over(); ++touch) {
        Await([&] { return over() || (GuideTestTurn() == game::Turn::Player && GuideTestTrailsLanded()); }, 60 * 30);
        if (over()) break;
        TouchTheBest();
    }
    ASSERT_TRUE(over());
    Run(60);
    EXPECT_EQ(guide->Current(), Step::Slots);
    EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_FALSE(guide->Band.Get()->ActiveInHierarchy());
    EXPECT_FALSE(guide->Hand.Get()->ActiveInHierarchy());
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());
}

// The same first stage with a fever gauge, as a table may author it: after the slots the guide waits
// for the gauge to fill and points at the button, which the player presses.
class FirstRunGuideFeverTest : public FirstRunGuideTest {
  protected:
    static void SetUpTestSuite() {
        FirstRunGuideTest::SetUpTestSuite();
        withFever = std::make_unique<game::BattleSceneData>(game::LoadBattleSceneData(game::DefaultDataDirectory()));
        withFever->Game.StageTable.Stages[0].NoFeverGauge = false;
    }
    static void TearDownTestSuite() { withFever.reset(); }
    void SetUp() override {
        SetUpEngine(3);
        input->SetScreenSize(1080, 1920);
        game::RegisterBattleScene(e, *withFever, nullptr);
        ASSERT_EQ(game::StartStage(0, withFever->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    static inline std::unique_ptr<game::BattleSceneData> withFever;
};

TEST_F(FirstRunGuideFeverTest, TheLastHintIsTheFeverButtonOnceTheGaugeIsFull) {
    FirstRunGuide* guide = FindGuide(e);
    ASSERT_NE(guide, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayToTheSlots(*guide));
    ASSERT_NO_FATAL_FAILURE(HoldASlot(*guide));
    ASSERT_EQ(guide->Current(), Step::Fever);
    EXPECT_FALSE(game::GameSettings::Of(e).FirstRunGuideSeen());

    // The gauge fills through play: long chains, turn after turn, until it is full (the first full
    // gauge's own notice then dims the board until the fever starts).
    game::BattleModel* model = game::BattleModel::Instance();
    const auto full = [model] { return model->FeverGaugeCur >= model->FeverGaugeMax; };
    for (int touch = 0; touch < 40 && !full(); ++touch) {
        EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy()) << "touch " << touch;
        ASSERT_NO_FATAL_FAILURE(WaitForPlayerTurn());
        TouchTheBest();
        ASSERT_GE(Await([] { return GuideTestTrailsLanded(); }, 60 * 10), 0);
    }
    ASSERT_TRUE(full());
    ASSERT_NO_FATAL_FAILURE(WaitForPlayerTurn());
    EXPECT_EQ(guide->HintText(), FirstRunGuide::kFeverText);
    EXPECT_TRUE(guide->Hint.Get()->ActiveInHierarchy());
    engine::Object* button = guide->FeverButton.Get();
    ASSERT_NE(button, nullptr);
    const engine::Rect r = button->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Vec2 tip = HandTip(*guide);
    EXPECT_TRUE(tip.x >= r.x && tip.x <= r.x + r.w && tip.y >= r.y + r.h - 0.5f && tip.y <= r.y + r.h + 12.0f);

    const engine::Vec2 at = ScreenCentre(*button);
    input->QueuePress(at);
    Run(2);
    input->QueueRelease(at);
    ASSERT_GE(Await([] { return GuideTestTurn() == game::Turn::Fever; }, 60 * 5), 0);
    Run(1);
    EXPECT_EQ(guide->Current(), Step::Done);
    EXPECT_FALSE(guide->Hint.Get()->ActiveInHierarchy());
    EXPECT_TRUE(game::GameSettings::Of(e).FirstRunGuideSeen());
}

TEST_F(FirstRunGuideTest, OtherStagesShowNoGuide) {
    Play(1);
    EXPECT_EQ(FindGuide(e), nullptr);
}

}  // namespace
