/*
 * Checks how the built-in player chooses among offered perks, first as a plain decision and then
 * through a playable scene. The first test hands offers and colour levels straight to the slot
 * chooser and compares the slot it returns. The second gains levels in a scene, asks for the click
 * to make, plays it as a pointer press and compares the clicked perks with those the manager has
 * gained. A click is asked for only when no script is playing and acted on only once it is ready.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/perks/perk_autoplay.h"
#include "game/perks/perk_scene.h"

namespace {

using namespace perk_test;
using T = game::PerkEffectType;

// Sets only the id, colour and effects; the other fields keep their defaults.
PerkData Make(const char* id, CellColor c, std::vector<game::PerkEffectData> effects = {}) {
    PerkData p;
    p.Id = id;
    p.Color = c;
    p.Effects = std::move(effects);
    return p;
}

TEST(AutoplayPerkPick, AnUnlockFirstThenTheLineFurthestAlongThenTheFirstSlot) {
    const PerkData unlockPurple =
        Make("unlock_purple", CellColor::Purple, {{T::ColorUnlocked, CellColor::Purple}});
    const PerkData blueMore = Make("blue_more", CellColor::Blue, {{T::DamagePercent, CellColor::Blue, 10}});
    const PerkData purpleMore =
        Make("purple_more", CellColor::Purple, {{T::ShootCount, CellColor::Purple, 1}});
    const PerkData basic = Make("basic", CellColor::Normal, {{T::DamagePercent, CellColor::Normal, 10}});
    const PerkData heal = Make("heal", CellColor::Normal, {{T::HealUnlocked}});
    struct Case {
        std::vector<const PerkData*> offered;
        std::map<CellColor, int> levels;
        int slot;
    };
    // In the second case the unlock in slot 2 beats blue at level 2. In the third, purple at 3
    // beats blue at 1. In the sixth, the two normal perks share a level, so slot 0 wins. An empty
    // offer gives -1.
    const Case cases[] = {
        {{}, {}, -1},
        {{&basic, &blueMore, &unlockPurple}, {{CellColor::Blue, 2}}, 2},
        {{&basic, &blueMore, &purpleMore}, {{CellColor::Blue, 1}, {CellColor::Purple, 3}}, 2},
        {{&basic, &purpleMore, &blueMore}, {{CellColor::Blue, 3}, {CellColor::Purple, 1}}, 2},
        {{&basic, &blueMore}, {{CellColor::Blue, 1}}, 1},
        {{&heal, &basic}, {{CellColor::Normal, 4}}, 0},
        {{&basic, &blueMore}, {}, 0},  // a line not yet opened is no better than the first slot
    };
    for (const Case& c : cases) {
        // A colour missing from the map counts as level 0.
        auto level = [&](CellColor col) {
            auto it = c.levels.find(col);
            return it == c.levels.end() ? 0 : it->second;
        };
        EXPECT_EQ(game::ChooseAutoplayPerkSlot(c.offered, level), c.slot)
            << "first offered: " << (c.offered.empty() ? "none" : c.offered[0]->Id);
    }
}

TEST(AutoplayPerkPick, TheBuiltInPlayerClicksItsPickThroughThePointer) {
    PerkScene s({{"basic", CellColor::Normal, 0, 3, "", {Effect(T::DamagePercent, CellColor::Normal, 5)}},
                 {"blue_unlock", CellColor::Blue, 0, 1, "", {Effect(T::ColorUnlocked, CellColor::Blue)}},
                 {"blue_damage",
                  CellColor::Blue,
                  1,
                  3,
                  "blue_unlock",
                  {Effect(T::DamagePercent, CellColor::Blue, 20)}}});
    EXPECT_FALSE(game::ChooseAutoplayPerkClick().has_value());
    // Three levels bring three choices, which is why the loop stops at three picks.
    s.GainLevels(3);
    std::vector<std::string> picks;
    for (int frame = 0; frame < 240 && picks.size() < 3; ++frame) {
        s.Frame();
        // A click still being played must finish first, or the same choice would be answered and
        // recorded twice.
        if (s.input.ScriptPlaying()) continue;
        auto click = game::ChooseAutoplayPerkClick();
        // As the built-in player does, wait out the moment in which a new choice ignores presses.
        if (!click || !click->Ready) continue;
        picks.push_back(click->Perk->Id);
        engine::ScriptPointer p;
        p.Press(0, {click->ScreenRect.x + click->ScreenRect.w / 2,
                    click->ScreenRect.y + click->ScreenRect.h / 2})
            .Release(1);
        s.input.Play(p.Script());
    }
    s.Frame(3);
    // The unlock goes first, which opens the blue line; blue then stays ahead of the basic perk
    // for both remaining choices.
    EXPECT_EQ(picks, (std::vector<std::string>{"blue_unlock", "blue_damage", "blue_damage"}));
    std::vector<std::string> gained;
    for (const PerkData* p : s.Manager().Gained()) gained.push_back(p->Id);
    EXPECT_EQ(gained, picks);
    // With every choice answered there is nothing left to click.
    EXPECT_FALSE(game::ChooseAutoplayPerkClick().has_value());
}

}  // namespace
