/*
 * Plays the perk choice from level-up to granted perk in a headless battle, checking who is
 * eligible, what is offered, when game time stands still and what a pick changes. A test builds a
 * PerkScene from a small table, hands out experience with GainLevels, and runs a frame before it
 * reads the panel. ClickSlot sends a scripted press and release, so a pick passes through input
 * and the list before it reaches the manager. Eligibility cases call AddLevel and AddCount on the
 * manager directly, which sets up a state without opening a panel.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/perks/perk_scene.h"

namespace {

using namespace perk_test;
using game::stageCellType;
using T = game::PerkEffectType;

// LogLines puts "error: " in front of lines logged at error level, so a match also proves the
// level. Count compares whole lines, so this must equal the game's message character for
// character.
constexpr const char* kNoPerk = "error: 선택 가능한 퍽이 없음";

// The default count of 5 keeps a perk on offer through several picks, while Of defaults to 1 and
// its perk is used up by the first.
PerkSpec Normal(std::string id, int need = 0, int count = 5, std::string pre = "") {
    return {std::move(id), CellColor::Normal, need, count, std::move(pre), {}};
}
PerkSpec Of(CellColor c, std::string id, int need = 0, int count = 1, std::string pre = "") {
    return {std::move(id), c, need, count, std::move(pre), {}};
}

TEST(PerkChoice, NoChoiceBeforeTheFirstLevelAndOneWhenItIsReached) {
    PerkScene s({Normal("a"), Normal("b")});
    s.Frame(30);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 1.0f);

    s.GainLevels(1);
    s.Frame();
    EXPECT_TRUE(s.PanelShown());
    EXPECT_TRUE(s.List().IsOpen());
    EXPECT_EQ(s.OfferedIds(), (std::vector<std::string>{"a", "b"}));
    // The open choice has already left the count; only levels still waiting for their turn are
    // pending.
    EXPECT_EQ(s.Manager().PendingChoices(), 0);
}

// A perk is eligible when its colour is on the stage (Normal needs no cell), its count is below
// ObtainableCount, the level of its own colour reaches NeedLevel and its prerequisite has been
// gained. Each case changes as little as it can, so a failure points at one of these rules.
TEST(PerkChoice, EligibilityFollowsLevelCountPrerequisiteAndStageColours) {
    // "never" has a count of 0, so it is used up before the first gain and must be missing from
    // every list below.
    const std::vector<PerkSpec> table = {
        Of(CellColor::Blue, "blue_unlock"),
        Of(CellColor::Blue, "blue_two", 2, 2, "blue_unlock"),
        Of(CellColor::Purple, "purple"),
        Of(CellColor::Yellow, "yellow"),
        Of(CellColor::Green, "green"),
        Of(CellColor::Heart, "heart"),
        Normal("normal", 0, 2),
        Normal("never", 0, 0),
        Normal("after_normal", 0, 1, "normal"),
        Normal("normal_level_one", 1),
    };
    struct Case {
        const char* name;
        stageCellType colours;
        std::function<void(game::PerkManager&, PerkScene&)> state;
        std::vector<std::string> eligible;
    };
    const auto fresh = [](game::PerkManager&, PerkScene&) {};
    const stageCellType heartBluePurple = stageCellType::heart | stageCellType::blue | stageCellType::purple;
    const stageCellType all = heartBluePurple | stageCellType::yellow | stageCellType::green;
    const std::vector<Case> cases = {
        {"fresh battle", heartBluePurple, fresh, {"blue_unlock", "purple", "heart", "normal"}},
        {"every colour on the stage",
         all,
         fresh,
         {"blue_unlock", "purple", "yellow", "green", "heart", "normal"}},
        {"a stage of hearts only still offers normal perks",
         stageCellType::heart,
         fresh,
         {"heart", "normal"}},
        {"a stage without purple", stageCellType::blue, fresh, {"blue_unlock", "normal"}},
        {"gained once: count reached, level 1 is below 2",
         heartBluePurple,
         [](game::PerkManager& m, PerkScene& s) {
             // Blue level 1 is below the 2 that blue_two needs, and blue_unlock stands at 1 of 1,
             // so no blue perk is left.
             m.AddLevel(CellColor::Blue);
             m.AddCount(s.Perk("blue_unlock"));
         },
         {"purple", "heart", "normal"}},
        {"level 2 with its prerequisite",
         heartBluePurple,
         [](game::PerkManager& m, PerkScene& s) {
             // Two levels meet the need of 2 and the count meets the prerequisite, so blue_two
             // takes the place of blue_unlock.
             m.AddLevel(CellColor::Blue);
             m.AddLevel(CellColor::Blue);
             m.AddCount(s.Perk("blue_unlock"));
         },
         {"blue_two", "purple", "heart", "normal"}},
        {"level 2 without the prerequisite",
         heartBluePurple,
         [](game::PerkManager& m, PerkScene&) {
             // Levels alone do not count as gaining blue_unlock: it stays eligible at 0 of 1 and
             // blue_two keeps waiting for it.
             m.AddLevel(CellColor::Blue);
             m.AddLevel(CellColor::Blue);
         },
         {"blue_unlock", "purple", "heart", "normal"}},
        {"a normal perk at its count, another waiting for it",
         heartBluePurple,
         [](game::PerkManager& m, PerkScene& s) {
             // Two gains bring "normal" to 2 of 2 and let after_normal in. No level is added, so
             // normal_level_one stays out.
             m.AddCount(s.Perk("normal"));
             m.AddCount(s.Perk("normal"));
         },
         {"blue_unlock", "purple", "heart", "after_normal"}},
        {"normal level 1 counts normal perks only",
         heartBluePurple,
         [](game::PerkManager& m, PerkScene&) { m.AddLevel(CellColor::Normal); },
         {"blue_unlock", "purple", "heart", "normal", "normal_level_one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneOptions o;
        o.colours = c.colours;
        // Levels and counts build up in the manager, so each case gets a scene of its own.
        PerkScene s(table, o);
        s.Frame();
        c.state(s.Manager(), s);
        // Comparing vectors checks the order too: eligible perks come in table order.
        EXPECT_EQ(s.EligibleIds(), c.eligible);
    }
}

TEST(PerkChoice, TwoEligiblePerksFillTwoSlotsInTableOrderAndHideTheThird) {
    // "later" needs Blue level 3, which leaves two candidates for three slots. They close up into
    // slots 0 and 1 although an ineligible row lies between them in the table.
    PerkScene s({Normal("first"), Of(CellColor::Blue, "later", 3), Of(CellColor::Purple, "second")});
    s.GainLevels(1);
    s.Frame();
    ASSERT_TRUE(s.PanelShown());
    EXPECT_EQ(s.OfferedIds(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(s.SlotShown(0));
    EXPECT_TRUE(s.SlotShown(1));
    EXPECT_FALSE(s.SlotShown(2));
    // A slot without a candidate has no rectangle; ClickSlot relies on this to fail instead of
    // clicking at an empty place.
    EXPECT_FALSE(s.List().SlotScreenRect(2).has_value());
    const auto& items = s.List().Items;
    // Compares addresses: the slot points at the battle's own table row.
    EXPECT_EQ(items[0]->PerkData(), s.Perk("first"));
    EXPECT_EQ(items[0]->Text->text, "first text");
    EXPECT_EQ(items[0]->Image->sprite, "perks/first.svg");
    EXPECT_EQ(items[1]->Text->text, "second text");
    EXPECT_EQ(items[1]->Image->sprite, "perks/second.svg");
}

TEST(PerkChoice, CandidatesAreThreeDistinctPerksInTableOrderAndEverySetTurnsUp) {
    // The draw is random, so a fixed seed makes the run repeatable. If the ten sets are equally
    // likely, one given set is missed in 120 draws with a chance of 0.9^120, about 3 in a million.
    engine::random::InitState(20240611);
    std::vector<PerkSpec> table;
    // 1000 is far above the 120 picks, so no perk runs out and all five stay in the draw.
    for (const char* id : {"p0", "p1", "p2", "p3", "p4"}) table.push_back(Normal(id, 0, 1000));
    SceneOptions o;
    // The scene's default of 6 levels would end the experience table long before the 120 choices.
    o.levels = 120;
    PerkScene s(table, o);
    s.GainLevels(120);
    std::set<std::vector<std::string>> seen;
    for (int choice = 0; choice < 120; ++choice) {
        s.Frame();
        ASSERT_TRUE(s.List().IsOpen()) << "choice " << choice;
        const auto offered = s.OfferedIds();
        ASSERT_EQ(offered.size(), 3u);
        // The ids p0 to p4 sort alphabetically in the same order as the table, so sorted means
        // table order.
        EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), 3u);
        seen.insert(offered);
        // Rotating through slots 0, 1 and 2 makes each position grant a perk.
        s.ClickSlot(choice % 3);
    }
    EXPECT_EQ(seen.size(), 10u);  // every 3 of 5
    EXPECT_EQ(s.Manager().Gained().size(), 120u);
}

TEST(PerkChoice, WithNothingToOfferTheErrorIsLoggedAndTheLevelIsSpent) {
    PerkScene s({Of(CellColor::Blue, "blue_late", 3)});
    LogLines log;
    s.GainLevels(1);
    s.Frame(10);
    // One line after ten frames shows that the level is used up at the first try and not tried
    // again each frame.
    EXPECT_EQ(log.Count(kNoPerk), 1);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FALSE(s.List().IsOpen());
    EXPECT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 1.0f);

    // Becoming eligible later does not bring the spent level back.
    for (int i = 0; i < 3; ++i) s.Manager().AddLevel(CellColor::Blue);
    // The three added levels make blue_late eligible, yet no choice is pending, so the panel stays
    // down until another level is gained.
    s.Frame(10);
    EXPECT_FALSE(s.PanelShown());
    s.GainLevels(1);
    s.Frame();
    EXPECT_TRUE(s.PanelShown());
    EXPECT_EQ(log.Count(kNoPerk), 1);
}

TEST(PerkChoice, TheOpenChoiceStopsGameTimeUntilASlotIsClicked) {
    PerkScene s({Normal("a"), Normal("b")});
    s.Frame(5);
    s.GainLevels(1);
    s.Frame();
    ASSERT_TRUE(s.PanelShown());
    const engine::Time& time = s.battle.e.GetTime();
    EXPECT_FLOAT_EQ(time.timeScale, 0.0f);
    // Game time and fixed time must stay exactly here while real time and the frame count go on.
    const double gameTime = time.time, fixedTime = time.fixedTime, realTime = time.unscaledTime;
    const int frames = time.frameCount;
    s.Frame(30);
    EXPECT_DOUBLE_EQ(time.time, gameTime);
    EXPECT_DOUBLE_EQ(time.fixedTime, fixedTime);
    // Thirty frames at 60 per second are 0.5 s of real time; 0.4 leaves some slack.
    EXPECT_GT(time.unscaledTime, realTime + 0.4);
    EXPECT_EQ(time.frameCount, frames + 30);
    EXPECT_TRUE(s.PanelShown());

    // The perk is granted once the panel is down and time runs again.
    float scaleWhenGained = -1;
    bool shownWhenGained = true;
    // The "Gain Perk" line marks the moment of the grant, so the panel and time scale are sampled
    // inside the listener. After the click it would be too late to see which came first. If the
    // line never comes, the starting values -1 and true fail the checks.
    const int id = engine::log::AddListener([&](engine::log::Level, std::string_view, std::string_view m) {
        if (m.rfind("Gain Perk : ", 0) == 0) {
            scaleWhenGained = time.timeScale;
            shownWhenGained = s.PanelShown();
        }
    });
    LogLines log;
    s.ClickSlot(1);
    // The listener holds references to locals of this test, so it has to go before they do.
    engine::log::RemoveListener(id);
    EXPECT_EQ(log.Count("info: Gain Perk : b"), 1);
    EXPECT_FLOAT_EQ(scaleWhenGained, 1.0f);
    EXPECT_FALSE(shownWhenGained);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FLOAT_EQ(time.timeScale, 1.0f);
    const double afterClick = time.time;
    s.Frame();
    EXPECT_GT(time.time, afterClick);
}

TEST(PerkChoice, EveryLevelOfABurstGetsItsOwnChoiceOneAfterTheOther) {
    PerkScene s({Normal("a"), Normal("b"), Normal("c")});
    s.Frame(3);
    LogLines log;
    s.GainLevels(3);  // one kill worth three levels
    s.Frame(10);
    EXPECT_TRUE(s.PanelShown());
    // Of the three levels, one has its choice open and two wait.
    EXPECT_EQ(s.Manager().PendingChoices(), 2);
    const engine::Time& time = s.battle.e.GetTime();
    const double stopped = time.time;

    s.ClickSlot(0);
    // The next choice is open at once: no frame of game time between the two.
    EXPECT_TRUE(s.PanelShown());
    EXPECT_FLOAT_EQ(time.timeScale, 0.0f);
    EXPECT_EQ(s.Manager().PendingChoices(), 1);
    s.Frame(5);
    EXPECT_DOUBLE_EQ(time.time, stopped);

    // A level reached while a choice is open waits its turn too.
    s.GainLevels(1);
    s.Frame(5);
    // One level left from the burst plus the new one; with the open choice that makes three clicks
    // to come.
    EXPECT_EQ(s.Manager().PendingChoices(), 2);
    // No perk reaches its count of 5, so the slots always read a, b, c. The picks here are b, c,
    // a, and with the first a that gives a twice, b and c once.
    for (int slot : {1, 2, 0}) s.ClickSlot(slot);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FLOAT_EQ(time.timeScale, 1.0f);
    EXPECT_EQ(s.Manager().PendingChoices(), 0);
    EXPECT_EQ(s.Manager().Gained().size(), 4u);
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Normal), 4);
    EXPECT_EQ(log.Count("info: Gain Perk : a"), 2);
    EXPECT_EQ(log.Count("info: Gain Perk : b"), 1);
    EXPECT_EQ(log.Count("info: Gain Perk : c"), 1);
    EXPECT_DOUBLE_EQ(time.time, stopped);  // the clicks' frames ran at a time scale of 0
}

TEST(PerkChoice, TheChosenPerkRaisesItsColourLevelAndCountAndAppliesItsEffectsInOrder) {
    PerkSpec unlock = Of(CellColor::Blue, "blue_unlock");
    unlock.Effects = {Effect(T::ColorUnlocked, CellColor::Blue),
                      Effect(T::DamagePercent, CellColor::Blue, 10),
                      Effect(T::DamagePercent, CellColor::Blue, 15)};
    PerkScene s({unlock, Normal("filler")});
    s.GainLevels(1);
    s.Frame();
    s.ClickSlot(0);
    game::BuffModel& buffs = s.battle.Model()->BuffModel();
    EXPECT_TRUE(buffs.IsUnlocked(CellColor::Blue));
    // The two percentages add up before they apply: 10 + 15 gives 1.25, where multiplying them in
    // turn would give 1.265.
    EXPECT_FLOAT_EQ(buffs.GetAttackMultiplier(CellColor::Blue), 1.25f);
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Blue), 1);
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Purple), 0);
    EXPECT_EQ(s.Manager().GetCount(s.Perk("blue_unlock")), 1);
    // The win record reads the same levels.
    ASSERT_TRUE(s.battle.Model()->Links.PerkLevel);
    EXPECT_EQ(s.battle.Model()->Links.PerkLevel(CellColor::Blue), 1);
    // Obtainable once: the next choice offers only the other perk.
    s.GainLevels(1);
    s.Frame();
    EXPECT_EQ(s.OfferedIds(), (std::vector<std::string>{"filler"}));
}

TEST(PerkChoice, AnInvalidEffectEndsThatChoiceAfterLevelAndCountAndTheNextLevelStillGetsOne) {
    PerkSpec broken = Normal("broken", 0, 1);
    // 999 is no named effect type. It stands between two good effects to show that the first stays
    // applied and the one after it is never reached.
    broken.Effects = {Effect(T::DamagePercent, CellColor::Normal, 5), Effect(T(999)),
                      Effect(T::DamagePercent, CellColor::Normal, 7)};
    PerkScene s({broken, Normal("fine")});
    test_support::ErrorLog errors;
    s.GainLevels(2);
    s.Frame();
    s.ClickSlot(0);
    EXPECT_TRUE(errors.Contains("999"));
    // The value is 5 and not 12, since the last 7 percent is not applied.
    EXPECT_EQ(s.battle.Model()->BuffModel().AttackPercent[CellColor::Normal], 5);
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Normal), 1);
    // Level and count rise before the effects run, so the failed perk is used up at 1 of 1 and
    // only "fine" is offered next.
    EXPECT_EQ(s.Manager().GetCount(s.Perk("broken")), 1);
    // In contrast to a normal burst, the second choice does not open straight after the click; it
    // takes the next frame.
    EXPECT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 1.0f);
    s.Frame();
    EXPECT_TRUE(s.PanelShown());
    EXPECT_EQ(s.OfferedIds(), (std::vector<std::string>{"fine"}));
}

TEST(PerkChoice, LeavingTheBattleWithAChoiceOpenLeavesTimeRunning) {
    PerkScene s({Normal("a")});
    s.GainLevels(1);
    s.Frame();
    ASSERT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 0.0f);
    // The time scale belongs to the engine and outlives the scene, so a choice left at 0 would
    // freeze the lobby unless it is restored on the way out.
    s.battle.e.LoadScene(game::BattleModel::kLobbyScene);
    s.Frame();
    EXPECT_FLOAT_EQ(s.battle.e.GetTime().timeScale, 1.0f);
    EXPECT_EQ(game::PerkManager::Instance(), nullptr);
}

}  // namespace
