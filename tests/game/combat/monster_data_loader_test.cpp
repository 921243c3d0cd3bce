/*
 * Tests the loading and checking of the authored monster data, and the templates built from it.
 * The first tests load the real files, compare them with the stage data and instantiate each
 * template. The refusal table edits a temporary copy of the files, loads it and looks in the error
 * for the file and the place at fault. The last test removes a template from the loaded data in
 * memory and expects the cross-check against the stage data to name it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/combat/monster.h"
#include "game/combat/monster_templates.h"
#include "game/data/game_data_loader.h"
#include "game/data/monster_data_loader.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A file that cannot be opened reads as empty input, on which parse throws, so a missing file
// fails the test instead of giving empty data.
Json Read(const fs::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

// A copy of the authored monster files in a fresh folder, edited before it is loaded.
class EditedData {
  public:
    // Builds the folder and reads the authored files into memory. Nothing is written to the copies
    // until Load, so edits belong between construction and Load.
    EditedData() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the copies made within one process.
        base = fs::temp_directory_path() /
               ("chainpaw_monsters_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        root = base / "data";
        fs::create_directories(root / "monsters");
        // The pictures the templates name are looked up beside the data folder.
        fs::create_directory_symlink(game::DefaultAssetsDirectory(), base / "assets");
        const fs::path source = fs::path(game::DefaultDataDirectory()) / "monsters";
        templates = Read(source / "monsters.json");
        area = Read(source / "battle_area.json");
    }
    // The link to the assets is removed as a link; remove_all does not follow it, so the real
    // pictures stay.
    ~EditedData() { fs::remove_all(base); }
    // Each object owns its folder and deletes it, so a copy would pull the folder away from under
    // the other.
    EditedData(const EditedData&) = delete;
    EditedData& operator=(const EditedData&) = delete;

    game::MonsterData Load() {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the loader opens the file.
        std::ofstream(root / "monsters" / "monsters.json") << templates.dump(2);
        std::ofstream(root / "monsters" / "battle_area.json") << area.dump(2);
        return game::LoadMonsterData(root.string());
    }

    // The folder to delete at the end; root, the data folder inside it, is what the loader is
    // given.
    fs::path base;
    fs::path root;
    Json templates;
    Json area;

  private:
    static inline int counter = 0;
};

// Returns the message of the data error, or an empty string if the load went through. Other
// exceptions are not caught and fail the test by themselves.
std::string LoadError(EditedData& d) {
    try {
        d.Load();
    } catch (const game::DataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(MonsterData, TheAuthoredDataLoadsAndAgreesWithTheStageData) {
    const std::string dir = game::DefaultDataDirectory();
    const game::MonsterData monsters = game::LoadMonsterData(dir);
    const game::GameData data = game::LoadGameData(dir);
    EXPECT_NO_THROW(game::CheckMonsterData(monsters, data, dir));

    // At least four ordinary kinds that differ in speed, hit points, damage and period.
    std::set<float> speeds, periods;
    // Sets keep distinct values only, so their sizes tell how many different values occur, however
    // many templates there are.
    std::set<int> hps, damages;
    int ordinary = 0, bosses = 0, onboarding = 0;
    for (const auto& t : monsters.Templates) {
        // Bosses are counted apart and skipped for the sets, so a boss's unusual numbers cannot
        // make the ordinary kinds look more varied. The onboarding flag adds 1 or 0, and exactly
        // one boss must carry it.
        if (t.useBossNotice) {
            ++bosses;
            onboarding += t.useFeverOnboard;
            continue;
        }
        ++ordinary;
        speeds.insert(t.MoveSpeed);
        periods.insert(t.AttackPeriod);
        hps.insert(t.MaxHpBasic);
        damages.insert(t.AttackDamageBasic);
    }
    EXPECT_GE(ordinary, 4);
    EXPECT_GE(speeds.size(), 4u);
    EXPECT_GE(periods.size(), 4u);
    EXPECT_GE(hps.size(), 4u);
    EXPECT_GE(damages.size(), 4u);
    EXPECT_GE(bosses, 1);
    EXPECT_EQ(onboarding, 1);
    EXPECT_FALSE(monsters.Area.SpawnBoxes.empty());
    EXPECT_GE(monsters.Area.initialChanceValue, 1);
    for (const auto& t : monsters.Templates)
        EXPECT_TRUE(fs::exists(fs::path(dir) / ".." / "assets" / t.Art)) << t.Art;
}

// The strike is not checked by fighting but by its wiring: the attack clip must hold a single
// event that calls DoAttack at the strike time given in the data.
TEST(MonsterData, EveryAuthoredTemplateBuildsAMonsterWhoseAttackStrikesThroughItsAnimation) {
    const game::MonsterData monsters = game::LoadMonsterData(game::DefaultDataDirectory());
    engine::Engine e;
    game::RegisterMonsterTemplates(e, monsters);
    for (const auto& t : monsters.Templates) {
        engine::Object& copy = e.Instantiate(t.Id);
        auto* m = copy.GetComponent<game::Monster>();
        ASSERT_NE(m, nullptr) << t.Id;
        EXPECT_EQ(m->MaxHpBasic, t.MaxHpBasic);
        EXPECT_TRUE(m->HpPrefab) << t.Id;
        EXPECT_EQ(m->useFeverOnboard, t.useFeverOnboard);
        auto* animator = copy.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const engine::AnimClip* attack = animator->Controller()->FindClip("Attack");
        ASSERT_NE(attack, nullptr);
        // Fatal, because the lines below index the first event.
        ASSERT_EQ(attack->Events.size(), 1u);
        EXPECT_EQ(attack->Events[0].Function, "DoAttack");
        EXPECT_FLOAT_EQ(attack->Events[0].Time, t.AttackStrikeTime);
        for (const char* state : {"Idle", "Walk", "Attack"}) EXPECT_TRUE(animator->Play(state)) << state;
    }
    // The same registration call must also have set up the notices and effects that the monster
    // templates refer to by id.
    for (const auto& n : monsters.BossNotices) EXPECT_TRUE(e.HasTemplate(n.Id));
    for (const auto& fx : monsters.Effects) EXPECT_TRUE(e.HasTemplate(fx.Id));
}

// One broken edit and the text its error must contain. The edit works on the JSON in memory, so
// each case starts from authored data and spoils only what it touches.
struct Refusal {
    const char* name;
    std::function<void(EditedData&)> edit;
    const char* where;  // the file and pointer the message must name
};

class MonsterDataRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(MonsterDataRefuses, NamesTheFileAndPlace) {
    EditedData d;
    GetParam().edit(d);
    // An empty message means the bad data was accepted, and the search below then fails, as no
    // case looks for an empty text.
    const std::string message = LoadError(d);
    EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
}

// The number in an expected place is the index of the edited template, so an edit to Templates[1]
// must be reported under /Templates/1. Some cases sit right on a limit: an attack period of 0 is
// refused, and so is a board whose yMax equals its yMin.
INSTANTIATE_TEST_SUITE_P(
    Table, MonsterDataRefuses,
    ::testing::Values(
        Refusal{"NoSpawnBoxes", [](EditedData& d) { d.area["SpawnBoxes"] = Json::array(); },
                "battle_area.json at /SpawnBoxes"},
        Refusal{"ChanceBelowOne", [](EditedData& d) { d.area["initialChanceValue"] = 0; },
                "battle_area.json at /initialChanceValue"},
        Refusal{"FlatBoard",
                [](EditedData& d) { d.area["BattleBoard"]["yMax"] = d.area["BattleBoard"]["yMin"]; },
                "battle_area.json at /BattleBoard/yMax"},
        Refusal{"NoStrikePeriod", [](EditedData& d) { d.templates["Templates"][0]["AttackPeriod"] = 0; },
                "monsters.json at /Templates/0/AttackPeriod"},
        Refusal{"StrikeAfterTheClip",
                [](EditedData& d) {
                    // Both times are set so the case does not depend on the authored ones: a
                    // strike at 0.4 seconds falls after the end of a clip of 0.3.
                    d.templates["Templates"][1]["AttackClipSeconds"] = 0.3;
                    d.templates["Templates"][1]["AttackStrikeTime"] = 0.4;
                },
                "monsters.json at /Templates/1/AttackStrikeTime"},
        Refusal{"BossWithoutNotice",
                [](EditedData& d) {
                    // The flag alone could pass if the template already named a notice, so the
                    // notice is emptied as well.
                    d.templates["Templates"][0]["useBossNotice"] = true;
                    d.templates["Templates"][0]["BossNotice"] = "";
                },
                "monsters.json at /Templates/0: useBossNotice"},
        Refusal{"UnknownNotice", [](EditedData& d) { d.templates["Templates"][0]["BossNotice"] = "nope"; },
                "monsters.json at /Templates/0/BossNotice"},
        Refusal{"OnboardingWithoutNotice",
                [](EditedData& d) { d.templates["Templates"][0]["useFeverOnboard"] = true; },
                "monsters.json at /Templates/0: useFeverOnboard"},
        Refusal{"UnknownEffect", [](EditedData& d) { d.templates["Templates"][2]["destroyVfx"] = "sparkle"; },
                "monsters.json at /Templates/2/destroyVfx"},
        Refusal{"TwiceTheSameId", [](EditedData& d) { d.templates["Templates"][1]["Id"] = "slime"; },
                "monsters.json at /Templates/1/Id"},
        Refusal{"UnknownMember", [](EditedData& d) { d.templates["Templates"][0]["Speed"] = 2; },
                "monsters.json at /Templates/0/Speed"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(MonsterData, TemplatesTheStageDataNamesMustBeThere) {
    const std::string dir = game::DefaultDataDirectory();
    game::MonsterData monsters = game::LoadMonsterData(dir);
    const game::GameData data = game::LoadGameData(dir);
    // Stops here if the list is empty, before its first entry is read.
    ASSERT_FALSE(data.MonsterTemplates.empty());
    const std::string id = data.MonsterTemplates[0].Id;
    // The stage data takes its hit points from these templates, so the two cannot disagree.
    EXPECT_EQ(data.MonsterTemplates[0].MaxHpBasic, monsters.FindTemplate(id)->MaxHpBasic);
    // Only the monster data loses the template; the stage data loaded before still names it, which
    // is the mismatch the check must find.
    std::erase_if(monsters.Templates, [&](const game::MonsterTemplateData& t) { return t.Id == id; });
    try {
        game::CheckMonsterData(monsters, data, dir);
        FAIL() << "a missing template passed";
    } catch (const game::DataError& e) {
        // The id is searched for with its quotes, so a longer id that merely contains it does not
        // count as a match.
        EXPECT_NE(std::string(e.what()).find("\"" + id + "\""), std::string::npos) << e.what();
    }
}
