/*
 * Checks the game data loader from three sides: the shipped files load with enough content and a
 * rising difficulty, broken data is refused with a message giving the file and the place, and
 * members left out of a stage take their defaults. The first test reads the shipped folder in
 * place. The other two work on a scratch copy, which is edited as JSON on disk, loaded through its
 * own directory and deleted when the copy goes out of scope. Many cases address perks, stages and
 * waves by index, so reordering or shortening the shipped files can break them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game/data/game_data_loader.h"
#include "game/support/shipped_data_root.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A copy of the authored data in a scratch folder, to be broken one way per test case.
class DataCopy {
  public:
    // The process id keeps parallel test processes apart, and the static counter keeps copies
    // within one process apart, so no two live copies share a folder.
    DataCopy() {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("chainpaw_data_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // Sub-folders too: the stages count the hit points of the templates under monsters/.
        dir_ = test_support::CopyShippedDataRoot(root_);
    }
    // Runs on an ASSERT's early return too, so a failed case leaves no folder behind.
    ~DataCopy() { fs::remove_all(root_); }
    std::string Dir() const { return dir_.string(); }
    std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }

    // Parses the file, lets the callback change the tree in memory, then overwrites the file. The
    // input must already be valid JSON, so a case that needs malformed text calls Write instead.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        Json doc;
        {
            // The inner scope closes the input stream before Write opens the same path for
            // truncation.
            std::ifstream in(dir_ / file);
            doc = Json::parse(in);
        }
        edit(doc);
        Write(file, doc.dump(2));
    }
    // Replaces the whole file with the raw text, valid or not. The temporary stream is destroyed
    // at the end of the statement, which flushes and closes it before the loader reads the file.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    void Remove(const std::string& file) { fs::remove(dir_ / file); }

  private:
    // root_ is the scratch folder to delete; dir_ is the data directory that CopyShippedDataRoot
    // returned, and is what the loader and the edits use.
    fs::path root_;
    fs::path dir_;
};

// An empty result means the load succeeded. Only DataError becomes text; another exception type
// escapes and fails the test instead of passing as a refusal.
std::string LoadError(const DataCopy& d) {
    try {
        game::LoadGameData(d.Dir());
    } catch (const game::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(AuthoredData, LoadsAndHoldsTheContentTheGameNeeds) {
    const game::GameData d = game::LoadGameData(game::DefaultDataDirectory());
    EXPECT_GE(d.GameConstants.ExpForLevel.size(), 15u);
    EXPECT_GT(d.GameConstants.PlayerHealBasic, 0);
    EXPECT_GT(d.GameConstants.FeverTime, 0.0f);

    const auto& stages = d.StageTable.Stages;
    ASSERT_GE(stages.size(), 12u);
    // Counts the set bits among the lowest five of the flag value: 0b01011 gives 3.
    auto colours = [](const game::StageData& s) {
        int n = 0;
        for (int bit = 0; bit < 5; ++bit) n += (int(s.StageCellType) >> bit) & 1;
        return n;
    };
    auto totalHp = [](const game::StageData& s) {
        int hp = 0;
        for (const auto& w : s.Waves) hp += w.TotalHp();
        return hp;
    };
    EXPECT_EQ(colours(stages.front()), 3);
    EXPECT_EQ(colours(stages.back()), 5);
    // Compares each stage with the one before. Colours and wave count may stay level, but total
    // hit points and experience must strictly rise. The trace counts stages from 1, while the
    // loader's paths count from 0.
    for (size_t i = 1; i < stages.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        EXPECT_GE(colours(stages[i]), colours(stages[i - 1]));
        EXPECT_GE(stages[i].Waves.size(), stages[i - 1].Waves.size());
        EXPECT_GT(totalHp(stages[i]), totalHp(stages[i - 1]));
        EXPECT_GT(stages[i].TotalExp(), stages[i - 1].TotalExp());
    }
    // The loop accepts equal wave counts throughout, so this demands growth at least once between
    // the first and last stage.
    EXPECT_GT(stages.back().Waves.size(), stages.front().Waves.size());
    EXPECT_GT(d.TestStage.TotalMonsterCount(), 0);
    // Waves resolve their templates' hit points.
    EXPECT_EQ(stages[0].Waves[0].Monsters[0].MaxHpBasic,
              d.FindMonsterTemplate(stages[0].Waves[0].Monsters[0].MonsterPrefab)->MaxHpBasic);

    EXPECT_EQ(d.Battle.colorEnergies.size(), 4u);
    EXPECT_FALSE(d.Battle.CHEAT_maxFever);
    // Stops an empty table from passing the loop below without checking anything.
    ASSERT_FALSE(d.PerkTable.empty());
    for (const auto& p : d.PerkTable) {
        if (p.Prerequisites) {
            // Compares pointers, not contents: a prerequisite must be the very entry that the
            // lookup by id returns.
            EXPECT_EQ(d.FindPerk(p.Prerequisites->Id), p.Prerequisites);
        }
    }
}

// Each case makes one kind of damage and lists fragments of the expected message. Fragments are
// split where the text between them depends on the shipped data, such as an index or an id.
TEST(AuthoredData, TheFirstBrokenThingStopsTheLoadNamingFileAndPlace) {
    struct Case {
        const char* name;
        std::function<void(DataCopy&)> breakIt;
        std::vector<std::string> message;  // every part must appear
    };
    const std::vector<Case> cases = {
        {"missing file", [](DataCopy& d) { d.Remove("perks.json"); }, {"perks.json: the file is missing"}},
        {"invalid JSON",
         [](DataCopy& d) { d.Write("stage_table.json", "{\"Stages\": [ {\"Waves\": [}"); },
         {"stage_table.json: invalid JSON", "line 1"}},
        {"missing required member",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][3]["Waves"][0].erase("Monsters"); });
         },
         {"stage_table.json at /Stages/3/Waves/0/Monsters: expected a list of monster entries, found "
          "nothing"}},
        {"wrong type",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][0]["NoFeverGauge"] = "yes"; });
         },
         {"at /Stages/0/NoFeverGauge: expected true or false, found the text \"yes\""}},
        {"integer expected",
         [](DataCopy& d) {
             // 2.5 is a valid JSON number, so this shows that a fraction is refused, not rounded,
             // where an integer is expected.
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][2]["Waves"][1]["TotalExp"] = 2.5; });
         },
         {"at /Stages/2/Waves/1/TotalExp: expected an experience >= 0, found 2.5"}},
        {"unknown effect type",
         [](DataCopy& d) {
             d.Edit("perks.json", [](Json& j) { j["Perks"][0]["Effects"][0]["Type"] = "Explode"; });
         },
         {"perks.json at /Perks/0/Effects/0/Type: expected one of the effect types None, DamagePercent",
          "Explode"}},
        {"unknown colour",
         [](DataCopy& d) { d.Edit("perks.json", [](Json& j) { j["Perks"][1]["Color"] = "Red"; }); },
         {"perks.json at /Perks/1/Color: expected one of the colours Heart, Blue, Purple, Yellow, Green, "
          "Normal"}},
        {"unknown colour flag",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][5]["StageCellType"][1] = "pink"; });
         },
         {"at /Stages/5/StageCellType/1: expected one of the colour flags"}},
        {"unknown monster template",
         [](DataCopy& d) {
             d.Edit("stage_table.json",
                    [](Json& j) { j["Stages"][2]["Waves"][1]["Monsters"][0]["MonsterPrefab"] = "dragon"; });
         },
         {"at /Stages/2/Waves/1/Monsters/0/MonsterPrefab: expected the id of a monster template listed in",
          "monster_templates.json", "\"dragon\""}},
        {"unknown template in the test stage",
         [](DataCopy& d) {
             d.Edit("test_stage.json", [](Json& j) { j["Waves"][0]["Monsters"][0]["MonsterPrefab"] = "x"; });
         },
         {"test_stage.json at /Waves/0/Monsters/0/MonsterPrefab"}},
        {"no colours",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][4]["StageCellType"] = Json::array(); });
         },
         {"at /Stages/4/StageCellType: expected at least one colour that has a normal-cell template"}},
        {"no colour with a cell template",
         [](DataCopy& d) {
             // Leaves heart as the only colour with a cell template. Stage 6 then gets two valid
             // flags, blue and green, neither of which has one. Stages 0 to 5 must still include
             // heart, or the load would stop at one of them first.
             d.Edit("cell_templates.json", [](Json& j) {
                 j["CellPrefabs"] = Json::parse(R"([{"Id":"Cell_Heart","Color":"Heart"}])");
             });
             d.Edit("stage_table.json",
                    [](Json& j) { j["Stages"][6]["StageCellType"] = Json::parse(R"(["blue","green"])"); });
         },
         {"at /Stages/6/StageCellType: expected at least one colour that has a normal-cell template in",
          "cell_templates.json"}},
        {"negative duration",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][3]["Waves"][0]["Duration"] = -1; });
         },
         {"stage_table.json at /Stages/3/Waves/0/Duration: expected a number of seconds >= 0, found -1"}},
        {"negative delay",
         [](DataCopy& d) {
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][0]["Waves"][1]["Delay"] = -0.5; });
         },
         {"at /Stages/0/Waves/1/Delay: expected a number of seconds >= 0, found -0.5"}},
        {"custom damage through two perks",
         [](DataCopy& d) {
             // The added effect lands at index 1 only while perk 0 ships with a single effect.
             // Perk 0 is read first, so the blame falls on the later perk that already grants this
             // damage; its index is left open.
             d.Edit("perks.json", [](Json& j) {
                 j["Perks"][0]["Effects"].push_back(
                     Json::parse(R"({"Type":"PurpleSmallBulletDamage","Value":10})"));
             });
         },
         {"perks.json at /Perks/",
          "/Effects/0/Type: PurpleSmallBulletDamage is already granted at /Perks/0/Effects/1"}},
        {"custom damage twice in one perk",
         [](DataCopy& d) {
             d.Edit("perks.json", [](Json& j) {
                 // Clears the effect from all perks first, so the two grants put into perk 2 are
                 // the only ones and no earlier perk is named.
                 for (auto& p : j["Perks"])
                     p["Effects"].erase(
                         std::remove_if(p["Effects"].begin(), p["Effects"].end(),
                                        [](const Json& e) { return e["Type"] == "BlueTargetOnlyDamage"; }),
                         p["Effects"].end());
                 // A count of 1 keeps the rule against repeatable perks from refusing this perk
                 // before the duplicate is found.
                 j["Perks"][2]["ObtainableCount"] = 1;
                 j["Perks"][2]["Effects"] = Json::parse(
                     R"([{"Type":"BlueTargetOnlyDamage","Value":10},{"Type":"BlueTargetOnlyDamage","Value":5}])");
             });
         },
         {"perks.json at /Perks/2/Effects/1/Type: BlueTargetOnlyDamage is already granted at "
          "/Perks/2/Effects/0"}},
        {"custom damage on a perk gained more than once",
         [](DataCopy& d) {
             d.Edit("perks.json", [](Json& j) {
                 // Finds the granting perk by its effect, so the case doesn't depend on the perk's
                 // position.
                 for (auto& p : j["Perks"])
                     for (auto& e : p["Effects"])
                         if (e["Type"] == "BlueTargetOnlyDamage") p["ObtainableCount"] = 2;
             });
         },
         {"BlueTargetOnlyDamage is granted by a perk with ObtainableCount 2"}},
        {"unknown prerequisite",
         [](DataCopy& d) { d.Edit("perks.json", [](Json& j) { j["Perks"][3]["Prerequisites"] = "nope"; }); },
         {"perks.json at /Perks/3/Prerequisites: expected the id of a perk in this table, found the text "
          "\"nope\""}},
        {"duplicate perk id",
         [](DataCopy& d) {
             d.Edit("perks.json", [](Json& j) { j["Perks"][4]["Id"] = j["Perks"][0]["Id"]; });
         },
         {"perks.json at /Perks/4/Id: the perk id", "is used twice"}},
        {"misspelt member",
         [](DataCopy& d) {
             // Duration is optional, so without the unknown-member check a misspelling would
             // silently load as a duration of 0.
             d.Edit("stage_table.json", [](Json& j) {
                 auto& w = j["Stages"][1]["Waves"][0];
                 w["Duraton"] = w["Duration"];
                 w.erase("Duration");
             });
         },
         {"at /Stages/1/Waves/0/Duraton: unknown member \"Duraton\"; the members here are Delay, Duration"}},
        {"missing colour energy",
         [](DataCopy& d) {
             // Index 3 is the last of the four energy records, the one for Green.
             d.Edit("battle_scene.json", [](Json& j) { j["BattleModel"]["colorEnergies"].erase(3); });
         },
         {"battle_scene.json at /BattleModel/colorEnergies: no energy record for Green"}},
        {"a level that costs nothing",
         [](DataCopy& d) { d.Edit("game_constants.json", [](Json& j) { j["ExpForLevel"][4] = 0; }); },
         {"game_constants.json at /ExpForLevel/4: expected an experience cost of at least 1, found 0"}},
        {"duplicate monster template",
         [](DataCopy& d) {
             // The duplicate goes at the end, so its index varies with the table's length, while
             // the first use is fixed at 0.
             d.Edit("monster_templates.json", [](Json& j) { j["Templates"].push_back(j["Templates"][0]); });
         },
         {"monster_templates.json at /Templates/", "is used twice, first at /Templates/0/Id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's damage from reaching the next.
        DataCopy d;
        c.breakIt(d);
        const std::string error = LoadError(d);
        // A case that loads ends the whole test, so later cases don't run; a wrong message only
        // records a failure and the loop goes on.
        ASSERT_FALSE(error.empty()) << "the broken data loaded";
        for (const auto& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST(AuthoredData, OptionalMembersTakeTheirDefaults) {
    DataCopy d;
    d.Edit("test_stage.json", [](Json& j) {
        // Replaces the whole document, leaving just the colours and one wave with a template and a
        // count.
        j = Json::parse(
            R"({"StageCellType":["heart"],"Waves":[{"Monsters":[{"MonsterPrefab":"slime","Count":2}]}]})");
    });
    const game::GameData data = game::LoadGameData(d.Dir());
    const game::StageData& s = data.TestStage;
    EXPECT_FALSE(s.NoFeverGauge);
    EXPECT_EQ(s.LightColor, engine::Color::White());
    EXPECT_EQ(s.DarkColor, engine::Color::White());
    ASSERT_EQ(s.Waves.size(), 1u);
    EXPECT_EQ(s.Waves[0].Delay, 0.0f);
    EXPECT_EQ(s.Waves[0].Duration, 0.0f);
    EXPECT_EQ(s.Waves[0].TotalExp, 0);
    // The default is 1, not 0, so an omitted multiplier leaves hit points unscaled.
    EXPECT_EQ(s.Waves[0].HpMultiplier, 1.0f);
    // Two slimes give 20, so this figure depends on the hit points in the shipped slime template.
    EXPECT_EQ(s.Waves[0].TotalHp(), 20);
}

}  // namespace
