// The energy gauges' perk tooltips in the battle scene as the game builds it, on the shipped data:
// what each one says must match what the stage and the perk panel offer, and the attack it describes
// must be the one the projectile data and the perks held make.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/data/game_data_loader.h"
#include "game/perks/perk_manager.h"
#include "game/perks/ui_perk_tooltip.h"
#include "game/perks/ui_perk_tooltip_manager.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::CellColor;

constexpr CellColor kTooltipColours[] = {CellColor::Blue, CellColor::Purple, CellColor::Yellow,
                                         CellColor::Green};

std::string ShippedBulletFile() {
    std::ifstream in(game::DefaultDataDirectory() + "/bullets/bullet_templates.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file with one piece of text replaced; the replaced text must be there.
std::string EditedBulletFile(const std::string& from, const std::string& to) {
    std::string text = ShippedBulletFile();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the shipped bullet data no longer holds " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class PerkTooltipStageTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override { SetUpEngine(7); }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    // Plays stage idx (0-based) of data's table in the battle scene, two frames in. A battle already
    // loaded is left first, as the lobby would be gone to: a departing battle clears the selection.
    void Play(const game::BattleSceneData& data, int stageIdx) {
        if (!registered) game::RegisterBattleScene(e, data);
        registered = true;
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        Frames(1);
        ASSERT_EQ(game::StartStage(stageIdx, data.Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(test_support::kDt);
    }

    game::UIPerkTooltipManager* Tooltips() const {
        engine::Object* holder = e.FindObject("PerkTooltips");
        return holder ? holder->GetComponent<game::UIPerkTooltipManager>() : nullptr;
    }
    // What the colour's tooltip shows: "locked: text" or "unlocked: text"; "-" when neither or both
    // of its groups show, or it is missing.
    std::string Shown(CellColor c) const {
        game::UIPerkTooltipManager* m = Tooltips();
        if (!m) return "-";
        const engine::Weak<game::UIPerkTooltip>* tooltip = c == CellColor::Blue     ? &m->BluePerkTooltip
                                                           : c == CellColor::Purple ? &m->PurplePerkTooltip
                                                           : c == CellColor::Yellow ? &m->YellowPerkTooltip
                                                                                    : &m->GreenPerkTooltip;
        if (!tooltip->Get()) return "-";
        engine::Object& root = tooltip->Get()->GetObject();
        engine::Object* locked = root.Find("Locked");
        engine::Object* unlocked = root.Find("Unlocked");
        if (!locked || !unlocked || locked->ActiveSelf() == unlocked->ActiveSelf()) return "-";
        engine::Object* shown = locked->ActiveSelf() ? locked : unlocked;
        return (locked->ActiveSelf() ? "locked: " : "unlocked: ") +
               shown->Find("Text")->GetComponent<engine::ui::Label>()->text;
    }

    // Grants a shipped perk the way the choice does once it is clicked.
    void Grant(const std::string& id) {
        const game::PerkData* perk = data->Game.FindPerk(id);
        ASSERT_NE(perk, nullptr) << id;
        game::PerkManager* m = game::PerkManager::Instance();
        ASSERT_NE(m, nullptr);
        m->AddLevel(perk->Color);
        m->AddCount(perk);
        m->ApplyPerkEffect(*perk);
    }

    bool registered = false;
};

TEST_F(PerkTooltipStageTest, EachSlotTellsWhatItsStageOffers) {
    struct Case {
        int stageIdx;
        const char* blue;
        const char* purple;
        const char* yellow;
        const char* green;
    };
    const std::string needed = "locked: Skill Required";
    const Case cases[] = {
        {0, "locked: Skill Required", "locked: Skill Required", "locked: Available after Stage 2",
         "locked: Available after Stage 7"},
        {1, "locked: Skill Required", "locked: Skill Required", "locked: Skill Required",
         "locked: Available after Stage 7"},
        {2, "locked: Skill Required", "locked: Skill Required", "locked: Skill Required",
         "locked: Available after Stage 7"},
        {5, "locked: Skill Required", "locked: Skill Required", "locked: Skill Required",
         "locked: Available after Stage 7"},
        {6, "locked: Skill Required", "locked: Skill Required", "locked: Skill Required",
         "locked: Skill Required"},
        {11, "locked: Skill Required", "locked: Skill Required", "locked: Skill Required",
         "locked: Skill Required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stageIdx + 1));
        Play(*data, c.stageIdx);
        ASSERT_NE(Tooltips(), nullptr);
        const char* expected[] = {c.blue, c.purple, c.yellow, c.green};
        const game::StageData& stage = data->Game.StageTable.Stages.at(size_t(c.stageIdx));
        const auto eligible = game::PerkManager::Instance()->EligiblePerks();
        for (size_t i = 0; i < std::size(kTooltipColours); ++i) {
            const CellColor colour = kTooltipColours[i];
            SCOPED_TRACE(game::ToString(colour));
            EXPECT_EQ(Shown(colour), expected[i]);
            // The slot asks for a perk exactly where the stage has the colour and the panel offers it.
            bool offered = false;
            for (const game::PerkData* p : eligible) offered = offered || p->Color == colour;
            EXPECT_EQ(Shown(colour) == needed, offered);
            EXPECT_EQ(Shown(colour) == needed, game::HasColor(stage.StageCellType, colour));
        }
    }
}

TEST_F(PerkTooltipStageTest, AnUnlockedColourDescribesTheAttackItsProjectileAndPerksMake) {
    Play(*data, 6);
    for (const char* id : {"blue_unlock", "purple_unlock", "yellow_unlock", "green_unlock"}) Grant(id);
    Frames(1);
    EXPECT_EQ(Shown(CellColor::Blue), "unlocked: Crash <sprite=1> to \nAoE damage");
    // The shatter waits for its perk: until then the projectile only slows what it hits.
    EXPECT_EQ(Shown(CellColor::Purple), "unlocked: Crash <sprite=2> to \nProjectile slows the enemies it hits");
    EXPECT_EQ(Shown(CellColor::Yellow), "unlocked: Crash <sprite=3> to \nProjectile bounces 4 times");
    EXPECT_EQ(Shown(CellColor::Green), "unlocked: Crash <sprite=4> to \nProjectile rebounds off walls");

    Grant("yellow_chain");
    Grant("purple_shot");
    Grant("purple_split");
    Frames(1);
    EXPECT_EQ(Shown(CellColor::Yellow), "unlocked: Crash <sprite=3> to \nProjectile bounces 5 times");
    EXPECT_EQ(Shown(CellColor::Purple),
              "unlocked: Crash <sprite=2> to \nProjectile shatters when hits an enemy, \napplying slow effect");
    Grant("yellow_chain");
    Grant("yellow_spark");
    Frames(1);
    EXPECT_EQ(Shown(CellColor::Yellow), "unlocked: Crash <sprite=3> to \nProjectile bounces 6 times, \nAoE damage");
}

TEST_F(PerkTooltipStageTest, TheBounceCountFollowsTheProjectileData) {
    game::BattleSceneData edited = game::LoadBattleSceneData(game::DefaultDataDirectory());
    edited.Bullets = game::ParseBulletTemplates(
        EditedBulletFile("\"TargetChainCount\": 4", "\"TargetChainCount\": 7"), "bullets/bullet_templates.json");
    Play(edited, 2);
    Grant("yellow_unlock");
    Frames(1);
    EXPECT_EQ(Shown(CellColor::Yellow), "unlocked: Crash <sprite=3> to \nProjectile bounces 7 times");
    Grant("yellow_chain");
    Frames(1);
    EXPECT_EQ(Shown(CellColor::Yellow), "unlocked: Crash <sprite=3> to \nProjectile bounces 8 times");
}

TEST_F(PerkTooltipStageTest, ATooltipWhoseAttackHasNoProjectileFailsTheSceneNamingIt) {
    game::BattleSceneData edited = game::LoadBattleSceneData(game::DefaultDataDirectory());
    edited.Bullets = game::ParseBulletTemplates(EditedBulletFile(",\n    \"Green\": \"BulletGreen\"", ""),
                                                "bullets/bullet_templates.json");
    test_support::ErrorLog errors;
    Play(edited, 6);
    EXPECT_TRUE(errors.Contains("ColorProjectiles/Green")) << ::testing::PrintToString(errors.Lines);
}

}  // namespace
