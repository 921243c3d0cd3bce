// Damage numbers the player can read: a strike on the player in its own colour, apart from the hits
// it lands, and numbers that start together kept off each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/ui/damage_ui.h"
#include "game/ui/damage_ui_spanwer.h"
#include "game/ui/hud_animations.h"
#include "hud_fixture.h"

using hud_test::HudScene;

namespace {

struct SpreadScene : HudScene {
    SpreadScene() { Run(1); }
    game::DamageUISpanwer& Spawner() { return *hud.damageNumbers; }
    std::vector<game::DamageUI*> Shown() { return ShownNumbers(); }
    static engine::Vec2 At(const game::DamageUI* d) {
        return d->GetObject().GetComponent<engine::ui::RectTransform>()->WorldPosition();
    }
    // What a monster's strike does: the player is hurt, then the damage is raised.
    void Strike(int damage, engine::Vec2 at) {
        Model().Hurt(damage);
        Model().OnDamage.Raise(damage, at);
    }
};

TEST(DamageNumberLook, AStrikeOnThePlayerShowsInItsOwnColourApartFromHitsAndHeals) {
    SpreadScene h;
    h.s.CallInFrame([&] {
        h.Model().OnDamage.Raise(9, {100, 400});  // a hit on a monster
        h.Strike(4, {600, 400});
        h.Model().OnDamage.Raise(8, {900, 400});  // the next hit is a hit again
    });
    auto shown = h.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->text->text, "-9");
    EXPECT_EQ(shown[1]->text->text, "-4");
    EXPECT_EQ(shown[0]->text->color, game::DamageUI::kDamageColor);
    EXPECT_EQ(shown[1]->text->color, game::DamageUI::kTakenColor);
    EXPECT_EQ(shown[2]->text->color, game::DamageUI::kDamageColor);
    EXPECT_NE(game::DamageUI::kTakenColor, game::DamageUI::kDamageColor);
    EXPECT_NE(game::DamageUI::kTakenColor, game::DamageUI::kHealColor);
}

// A burst of hits on one monster: every number starts clear of every other.
TEST(DamageNumberLook, NumbersStartingTogetherOnOneMonsterStayApart) {
    for (int hits : {2, 5, 9}) {
        SpreadScene h;
        h.s.CallInFrame([&] {
            for (int i = 0; i < hits; ++i) h.Model().OnDamage.Raise(10 + i, {500, 900});
        });
        auto shown = h.Shown();
        ASSERT_EQ(int(shown.size()), hits);
        // The first stands where the hit was.
        EXPECT_NEAR(SpreadScene::At(shown[0]).x, 500, 0.01f);
        EXPECT_NEAR(SpreadScene::At(shown[0]).y, 900, 0.01f);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Vec2 a = SpreadScene::At(shown[i]), b = SpreadScene::At(shown[j]);
                const bool apart = std::abs(a.x - b.x) >= game::DamageUISpanwer::kNumberGap.x ||
                                   std::abs(a.y - b.y) >= game::DamageUISpanwer::kNumberGap.y;
                EXPECT_TRUE(apart) << hits << " hits: numbers " << i << " and " << j;
                // Still by the monster, not across the screen.
                EXPECT_LT(engine::Vec2::Distance(b, {500, 900}), 320.0f);
            }
    }
}

// A final salvo of more hits than there are places beside the monster: they share the places evenly
// instead of piling onto the hit into one unreadable blob.
TEST(DamageNumberLook, ABurstLargerThanEveryPlaceSharesThePlacesEvenly) {
    SpreadScene h;
    const int hits = 40;
    h.s.CallInFrame([&] {
        for (int i = 0; i < hits; ++i) h.Model().OnDamage.Raise(10, {500, 900});
    });
    auto shown = h.Shown();
    ASSERT_EQ(int(shown.size()), hits);
    int mostOnOnePlace = 0;
    for (const game::DamageUI* a : shown) {
        int same = 0;
        for (const game::DamageUI* b : shown)
            if (engine::Vec2::Distance(SpreadScene::At(a), SpreadScene::At(b)) < 1.0f) ++same;
        mostOnOnePlace = std::max(mostOnOnePlace, same);
    }
    EXPECT_LE(mostOnOnePlace, 3);
}

// Hits landing one after another on one monster: each number starts clear of where the earlier one
// has risen to by then, not only of where it started.
TEST(DamageNumberLook, AHitAMomentLaterStartsClearOfWhereTheEarlierNumberHasRisenTo) {
    for (float delay : {0.1f, 0.3f, 0.5f}) {
        SCOPED_TRACE(delay);
        SpreadScene h;
        h.s.CallInFrame([&] { h.Model().OnDamage.Raise(3, {500, 900}); });
        const engine::Vec2 first = SpreadScene::At(h.Shown()[0]);
        const double raisedAt = h.s.e.GetTime().time;
        h.RunSeconds(delay);
        double secondAt = 0;
        h.s.CallInFrame([&] {
            secondAt = h.s.e.GetTime().time;
            h.Model().OnDamage.Raise(4, {500, 900});
        });
        game::DamageUI* later = nullptr;
        for (game::DamageUI* d : h.Shown())
            if (d->text->text == "-4") later = d;
        ASSERT_NE(later, nullptr);
        const engine::Vec2 second = SpreadScene::At(later);
        const float risen = float(secondAt - raisedAt) * game::hud::kDamageNumberRise / game::hud::kDamageNumberSeconds;
        EXPECT_TRUE(std::abs(second.x - first.x) >= game::DamageUISpanwer::kNumberGap.x ||
                    std::abs(second.y - (first.y + risen)) >= game::DamageUISpanwer::kNumberGap.y)
            << "the second starts at " << second.x << "," << second.y << "; the first has risen to " << first.x
            << "," << first.y + risen;
    }
}

// By a monster at either edge, the numbers moved aside stay on the screen.
TEST(DamageNumberLook, NumbersMovedAsideByAMonsterAtTheEdgeStayOnTheScreen) {
    for (float edgeX : {30.0f, 1050.0f}) {
        SCOPED_TRACE(edgeX);
        SpreadScene h;
        h.s.CallInFrame([&] {
            for (int i = 0; i < 9; ++i) h.Model().OnDamage.Raise(10 + i, {edgeX, 900});
        });
        auto shown = h.Shown();
        ASSERT_EQ(shown.size(), 9u);
        const float half = game::DamageUISpanwer::kNumberGap.x * 0.5f;
        for (size_t i = 1; i < shown.size(); ++i) {
            const float x = SpreadScene::At(shown[i]).x;
            if (x == edgeX) continue;  // above or below the hit itself
            EXPECT_GE(x, half) << "number " << i;
            EXPECT_LE(x, 1080.0f - half) << "number " << i;
        }
    }
}

TEST(DamageNumberLook, ALaterHitOnTheSameSpotStartsThereAgainOnceTheEarlierHasRisenAway) {
    SpreadScene h;
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(3, {500, 900}); });
    h.RunSeconds(game::DamageUISpanwer::kSpreadSeconds + 0.05f);
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(4, {500, 900}); });
    game::DamageUI* later = nullptr;
    for (game::DamageUI* d : h.Shown())
        if (d->text->text == "-4") later = d;
    ASSERT_NE(later, nullptr);
    EXPECT_NEAR(SpreadScene::At(later).y, 900, 0.01f);
}

}  // namespace
