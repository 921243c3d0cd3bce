// The chain's count pop waits for its trails; floating numbers come from a pool.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/ui/attack_count_sum_ui.h"
#include "game/ui/damage_ui.h"
#include "game/ui/damage_ui_spanwer.h"
#include "game/ui/hud_templates.h"
#include "game/ui/ui_space.h"
#include "hud_fixture.h"

using game::BoardChainState;
using hud_test::HudScene;

namespace {

// The board as the count pop sees it: a chain state and the trails in flight.
struct FakeBoard {
    BoardChainState state = BoardChainState::Idle;
    int trails = 0;
    // The lambdas read this board's fields at each call, so a test changes what the sum sees just
    // by assigning state or trails. They hold the board's address, so it must stay in place for as
    // long as the sum may ask.
    void Wire(game::AttackCountSumUI& sum) {
        sum.CurState = [this] { return state; };
        sum.TrailRemainCount = [this] { return trails; };
    }
};

struct SumScene : HudScene {
    FakeBoard board;
    SumScene() {
        board.Wire(*hud.attackSum);
        Run(1);
    }
    const engine::ui::Label& Label() { return *hud.attackSum->text; }
    bool Popping() { return hud.attackSum->anim->IsPlaying(); }
    // Adds to the count as a landing trail would, but leaves board.trails alone: a test that
    // mimics a landing has to set both.
    void Arrive(int count) { Model().AddCount(game::CellColor::Blue, count, {}); }
};

TEST(AttackSum, ShowsTheChainsCountOnlyOnceTheChainAndEveryTrailHaveLanded) {
    SumScene h;
    h.board.state = BoardChainState::DestroyChain;
    h.Run(1);
    EXPECT_TRUE(h.hud.attackSum->NowDestroy());
    h.board.trails = 3;
    h.Arrive(1);
    h.Run(1);
    h.board.state = BoardChainState::Idle;  // the chain is gone; two trails still fly
    h.board.trails = 2;
    h.Arrive(2);
    // The chain is over and 1 + 2 = 3 has been counted, but with two trails still out five frames
    // must pass without a pop or any text.
    h.Run(5);
    EXPECT_FALSE(h.Popping());
    EXPECT_EQ(h.Label().text, "");
    h.board.trails = 0;
    h.Arrive(3);
    h.Run(1);
    // 1 + 2 + 3 = 6: counts that came during the chain and those that came after it, while trails
    // were flying, go into one sum.
    EXPECT_EQ(h.Label().text, "+6");
    EXPECT_TRUE(h.Popping());
    EXPECT_FALSE(h.hud.attackSum->NowDestroy());
    // The pop shows it, then lets it fade.
    h.Run(20);
    EXPECT_GT(h.Label().color.a, 0.9f);
    h.RunSeconds(1.5f);
    EXPECT_LT(h.Label().color.a, 0.05f);
}

// No trail flies in this test, so the board's state alone holds the pop back. The 4 from the chain
// and the 5 from the bomb delay must come out together as +9, not as two pops.
TEST(AttackSum, ABombDelayAfterTheChainStillCountsAsTheSameChain) {
    SumScene h;
    h.board.state = BoardChainState::DestroyChain;
    h.Run(1);
    h.Arrive(4);
    h.board.state = BoardChainState::BombDelay;
    h.Run(3);
    EXPECT_FALSE(h.Popping());
    h.Arrive(5);
    h.board.state = BoardChainState::Idle;
    h.Run(1);
    EXPECT_EQ(h.Label().text, "+9");
}

// A chain with a sum of zero still has to end: NowDestroy goes back to false, yet no "+0" is
// written and no animation starts.
TEST(AttackSum, AChainThatBringsNothingShowsNothing) {
    SumScene h;
    h.board.state = BoardChainState::DestroyChain;
    h.Run(2);
    h.board.state = BoardChainState::Idle;
    h.Run(2);
    EXPECT_FALSE(h.hud.attackSum->NowDestroy());
    EXPECT_FALSE(h.Popping());
    EXPECT_EQ(h.Label().text, "");
}

TEST(AttackSum, EachChainStartsItsSumAfresh) {
    SumScene h;
    // Were this 7 kept, the first chain would show +9 instead of +2. The second pass checks the
    // same for a finished chain: it must show +5, not +7.
    h.Arrive(7);  // counts between chains belong to no chain
    for (int count : {2, 5}) {
        h.board.state = BoardChainState::DestroyChain;
        h.Run(1);
        h.Arrive(count);
        h.board.state = BoardChainState::Idle;
        h.Run(1);
        EXPECT_EQ(h.Label().text, "+" + std::to_string(count));
    }
}

TEST(AttackSum, StopsListeningWhenDestroyed) {
    SumScene h;
    const int before = int(h.Model().OnCount.ListenerCount());
    h.s.e.Destroy(&h.hud.attackSum->GetObject());
    // The frame lets the destruction take effect before listeners are counted again. The check is
    // relative to the earlier count, so it holds however many others listen to OnCount.
    h.Run(1);
    EXPECT_EQ(int(h.Model().OnCount.ListenerCount()), before - 1);
}

// ------------------------------------------------------------------------------ damage numbers

struct NumberScene : HudScene {
    NumberScene() { Run(1); }
    game::DamageUISpanwer& Spawner() { return *hud.damageNumbers; }
    std::vector<game::DamageUI*> Shown() { return ShownNumbers(); }
};

TEST(DamageNumbers, TwoHitsShowTwoNumbersWhichTheNextHitsReuse) {
    NumberScene h;
    h.s.CallInFrame([&] {
        h.Model().OnDamage.Raise(7, {100, 400});
        h.Model().OnDamage.Raise(12, {300, 500});
    });
    auto shown = h.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text->text, "-7");
    EXPECT_EQ(shown[1]->text->text, "-12");
    EXPECT_EQ(shown[0]->text->color.r, 1.0f);
    EXPECT_EQ(shown[0]->text->color.g, 0.0f);
    EXPECT_EQ(h.Spawner().Pool()->CountAll(), 2);

    // One second outlasts a number's life, so both are hidden and back in the pool, ready for the
    // next hits.
    h.RunSeconds(1.0f);  // past their time
    EXPECT_TRUE(h.Shown().empty());
    EXPECT_EQ(h.Spawner().Pool()->CountInactive(), 2);
    // Taken while both numbers lie idle in the pool. If the next two hits made anything new
    // instead of reusing them, this total or the pool's CountAll would grow.
    const size_t objects = h.s.e.ObjectCount();
    h.s.CallInFrame([&] {
        h.Model().OnDamage.Raise(3, {0, 0});
        h.Model().OnDamage.Raise(4, {0, 0});
    });
    EXPECT_EQ(h.Shown().size(), 2u);
    EXPECT_EQ(h.Spawner().Pool()->CountAll(), 2);
    EXPECT_EQ(h.s.e.ObjectCount(), objects);
}

TEST(DamageNumbers, ANumberStandsWhereTheHitWasAndRisesAsItFades) {
    NumberScene h;
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(5, {200, 700}); });
    game::DamageUI* number = h.Shown().at(0);
    const engine::Vec2 at = number->GetObject().GetComponent<engine::ui::RectTransform>()->WorldPosition();
    EXPECT_NEAR(at.x, 200, 0.01f);  // no camera here: world and UI points are the same
    EXPECT_NEAR(at.y, 700, 0.01f);
    // The rise is measured on the Text child: it has to climb more than 40 units in 0.6 s while
    // its colour fades below 0.9.
    engine::Object& text = *number->GetObject().Find("Text");
    const float y0 = text.GetComponent<engine::ui::RectTransform>()->WorldPosition().y;
    h.RunSeconds(0.6f);
    EXPECT_GT(text.GetComponent<engine::ui::RectTransform>()->WorldPosition().y, y0 + 40);
    EXPECT_LT(number->text->color.a, 0.9f);
}

TEST(DamageNumbers, AHealShowsInGreenByTheAnchorWhereverTheHeartsWere) {
    NumberScene h;
    // A fixed seed makes the scatter around the anchor the same on each run.
    engine::random::InitState(7);
    const engine::Vec2 anchor = game::UiPositionOf(*h.hud.healAnchor);
    for (int i = 0; i < 5; ++i) {
        // The raised position is far from the anchor on purpose: a heal must ignore it and land
        // within 0.5 of the anchor. The 1e-4 in the check below allows for float rounding.
        h.s.CallInFrame([&] { h.Model().OnHeal.Raise(12, {900, -300}); });
    }
    auto shown = h.Shown();
    ASSERT_EQ(shown.size(), 5u);
    for (game::DamageUI* d : shown) {
        EXPECT_EQ(d->text->text, "+12");
        EXPECT_EQ(d->text->color, (engine::Color{0, 1, 0, 1}));
        const engine::Vec2 at = d->GetObject().GetComponent<engine::ui::RectTransform>()->WorldPosition();
        EXPECT_LE(engine::Vec2::Distance(at, anchor), 0.5f + 1e-4f);
    }
}

TEST(DamageNumbers, ThroughTheCameraANumberAppearsOverTheMonster) {
    NumberScene h;
    engine::Object& cam = h.s.e.CreateObject("Camera");
    // The size is half the view's height in world units, so 1920 / (2 * 9.6) = 100 pixels per
    // unit. The hit at (2, 3) is therefore expected at (740, 1260).
    cam.AddComponentWith<engine::Camera>([](engine::Camera& c) { c.OrthographicSize = 9.6f; });
    h.Run(1);
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(5, {2.0f, 3.0f}); });
    const engine::Vec2 at =
        h.Shown().at(0)->GetObject().GetComponent<engine::ui::RectTransform>()->WorldPosition();
    // 100 pixels per unit on the 1080 x 1920 screen, the world's origin at its centre.
    EXPECT_NEAR(at.x, 540 + 200, 0.5f);
    EXPECT_NEAR(at.y, 960 + 300, 0.5f);
}

TEST(DamageNumbers, ANumberWithoutAPoolDestroysItself) {
    NumberScene h;
    // Made straight from the template, not taken from the spawner's pool, so the number has no
    // pool to go back to when its time is up.
    engine::Object& o = h.s.e.Instantiate(game::hud::kDamageNumberTemplate, {}, 0, &h.Spawner().GetObject());
    auto* number = o.GetComponent<game::DamageUI>();
    // The weak handle can be asked after the object is gone, which the plain pointer could not; it
    // reads false once the number has destroyed itself.
    const engine::Weak<engine::Object> handle = o.Handle();
    h.s.CallInFrame([&] { number->Set({0, 0}, 1); });
    h.RunSeconds(1.0f);
    EXPECT_FALSE(handle);
}

}  // namespace
