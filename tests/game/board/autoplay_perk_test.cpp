// The built-in player answers an open perk choice by clicking, through the pointer, the perk the
// perk rules pick, so a run never stalls on a level-up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/board/autoplay.h"
#include "tests/game/perks/perk_scene.h"

namespace {

using namespace perk_test;
using T = game::PerkEffectType;

TEST(Autoplay, AnswersEachPerkChoiceByClickingThePickedPerk) {
    PerkScene s({{"basic", CellColor::Normal, 0, 3, "", {Effect(T::DamagePercent, CellColor::Normal, 5)}},
                 {"blue_unlock", CellColor::Blue, 0, 1, "", {Effect(T::ColorUnlocked, CellColor::Blue)}}});
    engine::Weak<game::Autoplay> bot = game::StartAutoplay(s.battle.e);
    s.GainLevels(2);
    s.Frame(120);
    std::vector<std::string> gained;
    for (const PerkData* p : s.Manager().Gained()) gained.push_back(p->Id);
    EXPECT_EQ(gained, (std::vector<std::string>{"blue_unlock", "basic"}));
    EXPECT_EQ(bot->PerkPicks(), 2);
    EXPECT_EQ(bot->Touches(), 0);
    EXPECT_FALSE(s.PanelShown());
    s.battle.e.Destroy(&bot->GetObject());
}

TEST(Autoplay, TheCarelessPlayerAnswersEachPerkChoiceWithAnyOfferedPerk) {
    // The perk rules would take the unlock first every time; the careless player takes either.
    std::set<std::string> firsts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        PerkScene s({{"basic", CellColor::Normal, 0, 3, "", {Effect(T::DamagePercent, CellColor::Normal, 5)}},
                     {"blue_unlock", CellColor::Blue, 0, 1, "", {Effect(T::ColorUnlocked, CellColor::Blue)}}});
        engine::Weak<game::Autoplay> bot = game::StartAutoplay(s.battle.e, 0, game::AutoplaySkill::Careless);
        bot->UseSkill(game::AutoplaySkill::Careless, seed);
        s.GainLevels(2);
        s.Frame(120);
        ASSERT_EQ(s.Manager().Gained().size(), 2u) << "seed " << seed;
        EXPECT_EQ(bot->PerkPicks(), 2);
        EXPECT_FALSE(s.PanelShown());
        firsts.insert(s.Manager().Gained()[0]->Id);
        s.battle.e.Destroy(&bot->GetObject());
    }
    EXPECT_EQ(firsts, (std::set<std::string>{"basic", "blue_unlock"}));
}

}  // namespace
