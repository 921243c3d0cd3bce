/*
 * Checks the perk tooltips from the inside out: first the pure functions that word an attack and
 * choose a state, then the manager and tooltip objects built over them. The table tests need no
 * scene, while the others go through TooltipScene, which builds four tooltips in blue, purple,
 * yellow, green order and reads back the label of the visible group. Those tests change perk
 * levels or the current stage, run a frame, then compare the text. The current stage is a static
 * pointer, so a test that redirects it has to put it back.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/rect_transform.h"
#include "game/combat/bullet_templates.h"
#include "game/data/game_data_loader.h"
#include "game/battle/buff_model.h"
#include "game/perks/perk_effect.h"
#include "game/perks/perk_scene.h"
#include "game/perks/ui_perk_tooltip.h"
#include "game/perks/ui_perk_tooltip_manager.h"
#include "game/stages/stage_data_holder.h"

namespace {

using namespace perk_test;
using game::PerkState;

// Shared by the wording table and the scene tests. The line break is part of the text, so a change
// of wrapping fails the comparisons too.
const char* kBlue = "Crash <sprite=1> to \nAoE damage";
const char* kPurpleSlow = "Crash <sprite=2> to \nProjectile slows the enemies it hits";
const char* kGreen = "Crash <sprite=4> to \nProjectile rebounds off walls";

// Each row pairs an attack with the perk effects held and expects the whole text, so a part that
// should stay silent fails the row just as a missing one does.
TEST(UnlockedTooltipText, TellsOfEachPartOfTheAttackThatActsWithTheBuffsHeld) {
    using game::PerkTooltipAttack;
    PerkTooltipAttack chain;
    chain.Chains = true;
    chain.TargetChainCount = 4;
    // Slowing has no gate but splitting does, so without the gate's effect the text falls back to
    // the slow alone.
    PerkTooltipAttack split;
    split.Splits = true;
    split.SplitGate = PerkEffectType::PurpleBulletSplit;
    split.Slows = true;
    PerkTooltipAttack rebound;
    rebound.Rebounds = true;
    PerkTooltipAttack blast;
    blast.Explodes = true;
    // Copies the chain and lowers its count to 1, which also tests the singular "1 time". The
    // explosion is gated, so "AoE damage" joins the text only in the row that holds that effect.
    PerkTooltipAttack gatedBlastChain = chain;
    gatedBlastChain.TargetChainCount = 1;
    gatedBlastChain.Explodes = true;
    gatedBlastChain.ExplosionGate = PerkEffectType::YellowBulletSpawnExplosion;
    struct Case {
        CellColor color;
        PerkTooltipAttack attack;
        std::vector<game::PerkEffectData> held;
        std::string text;
    };
    // Chain effects add to the projectile's own count: 4 with a yellow effect of 2 gives 6. The
    // last green row has an attack with no part set and expects the plain "hits an enemy" wording.
    const Case cases[] = {
        {CellColor::Blue, blast, {}, kBlue},
        {CellColor::Yellow, chain, {}, "Crash <sprite=3> to \nProjectile bounces 4 times"},
        {CellColor::Yellow, chain, {Effect(PerkEffectType::ChainCount, CellColor::Yellow, 2)},
         "Crash <sprite=3> to \nProjectile bounces 6 times"},
        // Another colour's chain buff is not this one's.
        {CellColor::Yellow, chain, {Effect(PerkEffectType::ChainCount, CellColor::Green, 2)},
         "Crash <sprite=3> to \nProjectile bounces 4 times"},
        {CellColor::Purple, split, {}, kPurpleSlow},
        {CellColor::Purple, split, {Effect(PerkEffectType::PurpleBulletSplit)},
         "Crash <sprite=2> to \nProjectile shatters when hits an enemy, \napplying slow effect"},
        {CellColor::Green, rebound, {}, kGreen},
        {CellColor::Yellow, gatedBlastChain, {}, "Crash <sprite=3> to \nProjectile bounces 1 time"},
        {CellColor::Yellow, gatedBlastChain, {Effect(PerkEffectType::YellowBulletSpawnExplosion)},
         "Crash <sprite=3> to \nProjectile bounces 1 time, \nAoE damage"},
        {CellColor::Green, {}, {}, "Crash <sprite=4> to \nProjectile hits an enemy"},
    };
    for (const Case& c : cases) {
        // A new model for each row, because effects accumulate in it and would otherwise carry
        // over into the next row.
        game::BuffModel buffs;
        for (const game::PerkEffectData& e : c.held) game::ApplyPerkEffect(buffs, e);
        EXPECT_EQ(game::UnlockedTooltipText(c.color, c.attack, buffs), c.text) << c.text;
    }
}

TEST(PerkTooltipState, AColourTheStageDoesNotOfferIsStageLockedWhateverTheLevel) {
    struct Case {
        bool offered;
        int level;
        PerkState state;
    };
    // The offer is decided before the level: not offered with level 5 is still StageLocked. Once
    // offered, a level of 0 or below is Locked, and 1 is enough for Unlocked.
    const Case cases[] = {
        {false, 0, PerkState::StageLocked}, {false, 5, PerkState::StageLocked}, {true, 0, PerkState::Locked},
        {true, -1, PerkState::Locked},      {true, 1, PerkState::Unlocked},     {true, 3, PerkState::Unlocked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::PerkTooltipState(c.offered, c.level), c.state)
            << "offered " << c.offered << ", level " << c.level;
}

// The four tooltips, built into four HUD areas of a perk scene, over the shipped projectiles and a
// table with one perk of each colour.
struct TooltipScene {
    // Loaded from disk on first use and then shared by every scene in the run; being static, the
    // set outlives them all.
    static const game::BulletTemplateSet& Bullets() {
        static const game::BulletTemplateSet set = game::LoadBulletTemplates(game::DefaultDataDirectory());
        return set;
    }
    // The scene is declared first because the constructor body creates the areas under its HUD.
    // The area pointers and the weak manager handle don't own anything, so they are only good
    // while this scene lives.
    PerkScene s;
    std::array<engine::Object*, 4> areas{};
    engine::Weak<game::UIPerkTooltipManager> manager;

    // Every colour gets one perk, so whether a colour is offered depends on the stage's cells and
    // not on a gap in the table. With the default colours, the tests find blue and purple offered
    // but not yellow or green.
    explicit TooltipScene(int stageIdx, game::stageCellType colours = game::stageCellType::none)
        : s({{"blue", CellColor::Blue, 0, 1, "", {}},
             {"purple", CellColor::Purple, 0, 1, "", {}},
             {"yellow", CellColor::Yellow, 0, 1, "", {}},
             {"green", CellColor::Green, 0, 1, "", {}}},
            Options(stageIdx, colours)) {
        for (size_t i = 0; i < areas.size(); ++i)
            areas[i] = &engine::ui::CreateUiObject(*s.hud.Get(), "Gauge" + std::to_string(i)).GetObject();
        manager = game::BuildPerkTooltips(s.battle.e, *s.hud.Get(), areas, s.battle.data, Bullets());
    }
    static SceneOptions Options(int stageIdx, game::stageCellType colours) {
        SceneOptions o;
        o.stageIdx = stageIdx;
        o.colours = colours;
        return o;
    }
    // The colour is an index from 0 to 3 in the order of the areas, not a CellColor value.
    engine::Object& Group(size_t colour, const char* which) {
        return *areas[colour]->Find(std::string("PerkTooltip/") + which);
    }
    // The text shown, or "-" when neither or both groups show.
    std::string Shown(size_t colour) {
        engine::Object& locked = Group(colour, "Locked");
        engine::Object& unlocked = Group(colour, "Unlocked");
        if (locked.ActiveSelf() == unlocked.ActiveSelf()) return "-";
        engine::Object& shown = locked.ActiveSelf() ? locked : unlocked;
        return (locked.ActiveSelf() ? "locked: " : "unlocked: ") +
               shown.Find("Text")->GetComponent<engine::ui::Label>()->text;
    }
};

TEST(UIPerkTooltipManager, OnAStageWithoutAColourItsTooltipSaysSoAndTheOthersAskForASkill) {
    // Every stage of the test data has heart, blue and purple cells only.
    for (int stageIdx : {0, 1, 2}) {
        SCOPED_TRACE(stageIdx);
        TooltipScene t(stageIdx);
        t.s.Frame();
        EXPECT_EQ(t.Shown(0), "locked: Skill Required");
        EXPECT_EQ(t.Shown(1), "locked: Skill Required");
        EXPECT_EQ(t.Shown(2), "locked: Not available on this stage");
        EXPECT_EQ(t.Shown(3), "locked: Not available on this stage");
        t.s.Manager().AddLevel(CellColor::Blue);
        // Green gains a level although the stage lacks it; its tooltip must keep the stage
        // message, while blue, raised in the same step, unlocks.
        t.s.Manager().AddLevel(CellColor::Green);
        t.s.Frame();
        EXPECT_EQ(t.Shown(0), std::string("unlocked: ") + kBlue);
        EXPECT_EQ(t.Shown(3), "locked: Not available on this stage");
    }
}

TEST(UIPerkTooltipManager, AColourShowsItsAttackOnceAPerkOfItIsGained) {
    const auto all = game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple |
                     game::stageCellType::yellow | game::stageCellType::green;
    TooltipScene t(2, all);
    t.s.Frame();
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(t.Shown(c), "locked: Skill Required") << c;
    // Only two of the four offered colours gain a level, so the checks also show that one colour's
    // level does not unlock another.
    t.s.Manager().AddLevel(CellColor::Purple);
    t.s.Manager().AddLevel(CellColor::Green);
    t.s.Frame();
    EXPECT_EQ(t.Shown(0), "locked: Skill Required");
    EXPECT_EQ(t.Shown(1), std::string("unlocked: ") + kPurpleSlow);
    EXPECT_EQ(t.Shown(2), "locked: Skill Required");
    EXPECT_EQ(t.Shown(3), std::string("unlocked: ") + kGreen);
}

// The test body runs no frame, so the manager gets no turn to replace the texts set here by hand.
TEST(UIPerkTooltip, SetTooltipShowsOneGroupAndAnUnknownStateChangesNothing) {
    TooltipScene t(2);
    game::UIPerkTooltip* tooltip = t.areas[0]->Find("PerkTooltip")->GetComponent<game::UIPerkTooltip>();
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetTooltip(PerkState::Unlocked, "open");
    EXPECT_EQ(t.Shown(0), "unlocked: open");
    tooltip->SetTooltip(PerkState::StageLocked, "later");
    EXPECT_EQ(t.Shown(0), "locked: later");
    tooltip->SetTooltip(PerkState::Locked, "needed");
    EXPECT_EQ(t.Shown(0), "locked: needed");
    // 42 matches none of the states used here; both the visible group and its text must survive
    // the call.
    tooltip->SetTooltip(PerkState(42), "ignored");
    EXPECT_EQ(t.Shown(0), "locked: needed");
    // The unlocked text kept its own value while hidden.
    EXPECT_EQ(t.Group(0, "Unlocked").Find("Text")->GetComponent<engine::ui::Label>()->text, "open");
}

TEST(UIPerkTooltipManager, ReadsThePerkTableOnlyWhenTheStageChangesNotEveryFrame) {
    TooltipScene t(0);
    t.s.Frame();
    game::UIPerkTooltipManager& manager = *t.manager.Get();
    // Taken after one frame, so the first lookup is already counted and later reads are measured
    // against it.
    const int first = manager.PerkTableReads();
    EXPECT_EQ(first, 1);
    for (int i = 0; i < 120; ++i) t.s.Frame();
    // A level gained changes what shows, and needs no new look at the table.
    t.s.Manager().AddLevel(CellColor::Blue);
    t.s.Frame();
    EXPECT_EQ(t.Shown(0), std::string("unlocked: ") + kBlue);
    EXPECT_EQ(manager.PerkTableReads(), first);

    // Another stage, with yellow cells: looked up once more, and its texts follow it.
    const game::StageData* before = game::StageDataHolder::StageData;
    // A changed copy leaves the test data itself untouched. The copy is local, so the static
    // pointer may refer to it only until this test ends.
    game::StageData yellowStage = *before;
    yellowStage.StageCellType |= game::stageCellType::yellow;
    game::StageDataHolder::StageData = &yellowStage;
    // Thirty frames on the new stage must add one read, taking the count from 1 to 2; a lookup per
    // frame would add thirty.
    for (int i = 0; i < 30; ++i) t.s.Frame();
    EXPECT_EQ(manager.PerkTableReads(), first + 1);
    EXPECT_EQ(t.Shown(2), "locked: Skill Required");
    EXPECT_EQ(t.Shown(3), "locked: Not available on this stage");
    // Put back before the local copy goes out of scope, or the static pointer would dangle. The
    // checks above are EXPECTs, which do not return early, so a failed one still reaches this
    // line.
    game::StageDataHolder::StageData = before;
}

}  // namespace
