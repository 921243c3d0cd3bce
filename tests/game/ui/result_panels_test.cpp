// The win stars and the result panels' buttons.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/stages/storage.h"
#include "game/ui/ui_anim_props.h"
#include "game/ui/ui_result_buttons.h"
#include "game/ui/ui_result_win.h"
#include "hud_fixture.h"

using game::StageDataHolder;
using hud_test::HudScene;

namespace {

// The tests end a battle by a win or a loss and follow the result panel from there. One helper
// stops at the moment the win panel shows, so the star tests count their times from that point;
// the other runs on until the replay button is up, after which the tests inspect or tap the
// buttons. A star counts as shown when its animator is enabled, whatever its object's active
// state. Star look-ups go through the scene's current HUD on each call, so they hold no widget of
// their own.
struct Stars {
    HudScene& h;
    bool Shown(int i) const {
        const game::UIResultWin& w = *h.hud.resultWin;
        const engine::Weak<engine::Animator>* stars[3] = {&w.Star1, &w.Star2, &w.Star3};
        return (*stars[i])->Enabled();
    }
    int Count() const { return Shown(0) + Shown(1) + Shown(2); }
};

// Wins with the given hit points left (of 100) and runs to the moment the win panel shows.
void WinWith(HudScene& h, int hp) {
    h.Run(1);
    // The player starts with 100 hit points, so the damage is what must be missing: for 49 left,
    // 51. At 100 there is nothing to take and the call is skipped.
    if (hp < 100) h.Model().Hurt(100 - hp);
    h.s.CallInFrame([&] { h.Model().Win(); });
    // The panel must take at least one frame to come up. A failed ASSERT leaves only this helper,
    // which has to return void for it; the calling test runs on.
    ASSERT_GT(h.s.RunUntil([&] { return h.s.core.winPanel->ActiveSelf(); }, 200), 0);
}

TEST(WinStars, AtFortyNinePerCentOneStarShowsAndTheSequenceStillWaitsThreeTimes) {
    HudScene h;
    WinWith(h, 49);
    Stars stars{h};
    EXPECT_EQ(h.hud.resultWin->HpPercent(), 49);
    EXPECT_EQ(stars.Count(), 0);
    // The checks fall at 0.45, 0.55, 1.4 and 1.55 s, on either side of the first and third
    // half-second waits. With one star earned the sequence still lasts 1.5 s.
    h.RunSeconds(0.45f);
    EXPECT_EQ(stars.Count(), 0);
    h.RunSeconds(0.1f);
    EXPECT_TRUE(stars.Shown(0));
    h.RunSeconds(0.85f);  // 1.4 s in: the last wait is not over yet
    EXPECT_TRUE(h.hud.resultWin->IsShowingStars());
    h.RunSeconds(0.15f);
    EXPECT_FALSE(h.hud.resultWin->IsShowingStars());
    EXPECT_EQ(stars.Count(), 1);
}

TEST(WinStars, AtFullHitPointsAllThreeShowHalfASecondApartAndPopIn) {
    HudScene h;
    WinWith(h, 100);
    Stars stars{h};
    const double shown = h.s.Now();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(h.s.RunUntil([&] { return stars.Shown(i); }, 120), 0);
        // The stars are due at 0.5, 1.0 and 1.5 s after the panel, give or take 0.02 s.
        EXPECT_NEAR(h.s.Now() - shown, 0.5 * (i + 1), 0.02);
        EXPECT_EQ(stars.Count(), i + 1);
    }
    // A star starts from nothing and grows to its full size.
    engine::Object& star = h.hud.resultWin->Star3->GetObject();
    // This must be read right after the loop, which stops as the third star appears; a later frame
    // would find it already grown.
    EXPECT_LT(star.LocalScale().x, 0.5f);
    h.RunSeconds(0.5f);
    EXPECT_NEAR(star.LocalScale().x, 1.0f, 0.01f);
}

TEST(WinStars, ShowThisBattlesHitPointsNotTheStoredBestAfterAReplay) {
    // Stage 1 was cleared before with everything left; this time the battle ends at 40 %.
    HudScene h;
    game::Storage::StageClear(0, {100, 0, 0, 0, 0});
    game::Storage::StageClear(1, {100, 0, 0, 0, 0});
    WinWith(h, 40);
    h.RunSeconds(2.0f);
    EXPECT_EQ(h.hud.resultWin->HpPercent(), 40);
    // 40 % earns one star, while the stored 100 % would have shown three.
    EXPECT_EQ(Stars{h}.Count(), 1);
    EXPECT_EQ(game::Storage::GetStageProgression().Stages.back().HpPercent, 100);
}

TEST(WinStars, TheStarsMoveUpAfterTheResultDelayAndTheButtonsFollow) {
    HudScene h;
    WinWith(h, 100);
    engine::Object& holder = h.hud.resultWin->StarHolder->GetObject();
    // The height is taken before the move, so the check below measures the 60 units travelled and
    // not a fixed place in the layout.
    const float y0 = holder.GetComponent<engine::ui::RectTransform>()->anchoredPosition.y;
    // The checks at 3.4 and 3.6 s enclose the start of the move; by 4.2 s it is done and the
    // replay button is up.
    h.RunSeconds(3.4f);
    EXPECT_FALSE(h.hud.resultWin->StarHolder->Enabled());
    EXPECT_FALSE(h.s.core.replayWin->ActiveSelf());
    h.RunSeconds(0.2f);
    EXPECT_TRUE(h.hud.resultWin->StarHolder->Enabled());
    h.RunSeconds(0.6f);
    EXPECT_NEAR(holder.GetComponent<engine::ui::RectTransform>()->anchoredPosition.y - y0, 60.0f, 0.5f);
    EXPECT_TRUE(h.s.core.replayWin->ActiveSelf());
}

// Runs a battle to its end and returns the buttons that came up.
game::UIResultButtons& FinishBattle(HudScene& h, bool win) {
    h.Run(1);
    // 1000 damage is far more than the player has, so one hit loses the battle.
    h.s.CallInFrame([&] { win ? h.Model().Win() : h.Model().Hurt(1000); });
    const engine::Weak<engine::Object>& row = win ? h.s.core.replayWin : h.s.core.replayLose;
    h.s.RunUntil([&] { return row->ActiveSelf(); }, 60 * 8);
    // The reference belongs to the current HUD. A tap that rebuilds the battle replaces that HUD,
    // so later checks must go through h.hud again.
    return win ? *h.hud.winButtons : *h.hud.loseButtons;
}

TEST(ResultButtons, NextStageIsOfferedOnlyWhereTheTableGoesOn) {
    struct Case {
        int idx;
        bool next;
    };
    // Index 8 still has a stage after it and 9 is the last of the table. The test stage, -1,
    // offers a next stage too.
    for (Case c : {Case{0, true}, Case{8, true}, Case{9, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.idx);
        HudScene h(c.idx);
        game::UIResultButtons& b = FinishBattle(h, true);
        // The next button is judged by its own flag, the other two by the whole hierarchy, which
        // also requires their panel to be showing.
        EXPECT_EQ(b.nextButton->GetObject().ActiveSelf(), c.next);
        EXPECT_TRUE(b.lobbyButton->GetObject().ActiveInHierarchy());
        EXPECT_TRUE(b.replayButton->GetObject().ActiveInHierarchy());
    }
}

TEST(ResultButtons, TheLosePanelOffersTheLobbyAndAReplayOnly) {
    HudScene h(3);
    game::UIResultButtons& b = FinishBattle(h, false);
    EXPECT_TRUE(h.s.core.losePanel->ActiveSelf());
    // The losing side has no next button at all: the reference is empty, not merely pointing at a
    // hidden object.
    EXPECT_FALSE(b.nextButton);
    h.Tap(b.replayButton->GetObject());
    // The first build is the battle just lost, the second its replay, with the stage index
    // unchanged.
    EXPECT_EQ(h.s.builds, 2);
    EXPECT_EQ(StageDataHolder::StageIdx, 3);
}

TEST(ResultButtons, NextStageStartsTheFollowingStage) {
    HudScene h(2);
    game::UIResultButtons& b = FinishBattle(h, true);
    h.Tap(b.nextButton->GetObject());
    EXPECT_EQ(h.s.builds, 2);
    EXPECT_EQ(StageDataHolder::StageIdx, 3);
    // The new battle has a HUD of its own, wired afresh.
    ASSERT_TRUE(h.hud.resultWin);
    EXPECT_FALSE(h.s.core.winPanel->ActiveSelf());
}

TEST(ResultButtons, TheLobbyButtonGoesToTheLobby) {
    HudScene h(4);
    game::UIResultButtons& b = FinishBattle(h, true);
    h.Tap(b.lobbyButton->GetObject());
    EXPECT_EQ(h.s.e.SceneName(), game::BattleModel::kLobbyScene);
}

// A game without a lobby scene yet: the battle scene alone, as the program has it for now.
TEST(ResultButtons, WithoutALobbySceneTheLobbyButtonStartsTheFirstStage) {
    // The data and the store stand outside the inner block so that they outlive the engine: the
    // scene function holds the data by reference.
    game::GameData data = test_support::MakeTestData();
    auto store = engine::KvStore::OpenInMemory();
    {
        engine::Engine e;
        game::Storage::Use(store.get());
        auto& input = e.AddModule<engine::Input>();
        input.SetScreenSize(1080, 1920);
        e.AddModule<engine::ui::EventSystem>(e);
        game::BattleCore core;
        game::BattleHud hud;
        int builds = 0;
        // This runs at every load of the scene and replaces core and hud, so after a reload both
        // name the new battle's objects.
        e.RegisterScene(game::BattleModel::kBattleScene, [&](engine::Engine& en) {
            engine::Object& root = en.CreateObject("Battle");
            core = game::AddBattleCore(en, root, data);
            hud = game::BuildBattleHud(en, engine::ui::CreateCanvas(en, "Hud").GetObject(), core, data);
            ++builds;
        });
        // The stage is chosen before the load because the scene is built from that choice.
        game::SelectStage(4, data);
        e.LoadScene(game::BattleModel::kBattleScene);
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) e.Frame(test_support::kDt);
        };
        run(2);
        core.model->Hurt(1000);
        for (int i = 0; i < 60 * 8 && !core.replayLose->ActiveSelf(); ++i) run(1);
        const engine::Vec2 p = hud_test::ScreenCentre(hud.loseButtons->lobbyButton->GetObject());
        // Press and release are queued for separate frames, which together make one tap at the
        // button's centre.
        input.QueuePress(p);
        run(1);
        input.QueueRelease(p);
        run(1);
        EXPECT_EQ(builds, 2);
        EXPECT_EQ(StageDataHolder::StageIdx, 0);
        // The stage data points into the table itself, not at a copy, so the address can be
        // compared.
        EXPECT_EQ(StageDataHolder::StageData, &data.StageTable.Stages[0]);
    }
}

}  // namespace
