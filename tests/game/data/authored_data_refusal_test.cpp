// Every authored file is held to what it says: a misspelt member, a cell template the board could not
// use, a perk or wave that would break the battle, all stop the load with the file, the JSON pointer
// and what was expected. Each case breaks a copy of the shipped data folder one way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/game_data_loader.h"
#include "game/reading/json_node.h"
#include "game/scenes/battle_scene.h"
#include "game/support/shipped_data_root.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The whole shipped data folder, sub-folders included, copied to a scratch folder.
class ShippedDataCopy {
  public:
    // The process id keeps test programs running side by side out of each other's folders, and the
    // serial number does the same for copies made within one process. Loading and editing go
    // through dir_, the path the copy helper returns, while root_ is kept for the clean-up.
    ShippedDataCopy() {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("chainpaw_refusal_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        dir_ = test_support::CopyShippedDataRoot(root_);
    }
    // Runs as well when an ASSERT leaves the test early, so a failing case does not leave its
    // scratch folder behind.
    ~ShippedDataCopy() { fs::remove_all(root_); }
    // A second object with the same root_ would delete the folder while the first still uses it.
    ShippedDataCopy(const ShippedDataCopy&) = delete;
    ShippedDataCopy& operator=(const ShippedDataCopy&) = delete;

    // The same text is handed to the loaders and used by NameOf, so the expected messages and the
    // real ones start with the same path.
    std::string Dir() const { return dir_.string(); }
    // The name the loaders give the file in their messages.
    std::string NameOf(const std::string& file) const { return Dir() + "/" + file; }

    // Parses the file, lets the callback change the document and writes the whole of it back. The
    // ordered Json type keeps the members in their written order. An ASSERT inside the callback
    // leaves only the callback: the file is still written and the test carries on.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        Json doc;
        {
            // The inner block closes the input stream before the same file is opened for writing.
            std::ifstream in(dir_ / file);
            doc = Json::parse(in);
        }
        edit(doc);
        // The temporary stream is flushed and closed at the end of this statement, so a load that
        // follows reads the complete file.
        std::ofstream(dir_ / file) << doc.dump(2);
    }

  private:
    // The whole scratch folder, which the destructor removes.
    fs::path root_;
    fs::path dir_;
};

// The message of the first problem of the battle's whole data, or "" when it loads.
std::string BattleDataRefusal(const ShippedDataCopy& d) {
    // Only a DataError counts as a refusal. Another kind of exception passes through and fails the
    // test, so a crash in a loader cannot be taken for a proper message.
    try {
        game::LoadBattleSceneData(d.Dir());
    } catch (const game::DataError& e) {
        return e.what();
    }
    return "";
}

// One member that no loader knows, added to an object that exists in the shipped data. The pointer
// expected in the message is the object's pointer plus "/" and the member.
struct Misspelling {
    const char* file;
    const char* object;  // JSON pointer of the object that gets the misspelt member
    const char* member;
};

// The cases are spread over the data files so that a loader which forgets to check for unknown
// members shows up. Several differ from the real name only in the case of a letter, such as
// "count", so the comparison of names has to be exact.
TEST(AuthoredDataRefusal, AMisspeltMemberInAnyFileIsRefusedWithFileAndPointer) {
    const std::vector<Misspelling> cases = {
        {"board/board.json", "/Manager", "cellDistanse"},
        {"board/board.json", "", "Layuot"},
        {"board/board.json", "/Trail/VelocityCurve/1", "inTangnet"},
        {"board/board.json", "/Effects", "PopLifetime"},
        {"bullets/bullet_templates.json", "/Projectiles/0/Visual", "Sprit"},
        {"bullets/bullet_templates.json", "/Projectiles/1/Components/0", "ReflectOnBord"},
        {"bullets/bullet_templates.json", "/ColorProjectiles", "Purpel"},
        {"monsters/monsters.json", "/Templates/3", "MaxHPBasic"},
        {"monsters/monsters.json", "/BossNotices/0", "LifeTime"},
        {"monsters/monsters.json", "/Effects/1", "Partciles"},
        {"monsters/battle_area.json", "/SpawnBoxes/1", "Extent"},
        {"monsters/battle_area.json", "/BattleBoard", "xmin"},
        {"monsters/battle_area.json", "", "initialChance"},
        {"cell_templates.json", "/CellPrefabs/2", "Colour"},
        {"cell_templates.json", "", "CellPrefab"},
        {"game_constants.json", "", "FeverTme"},
        {"perks.json", "/Perks/5", "NeedLvl"},
        {"perks.json", "/Perks/7/Effects/0", "Valeu"},
        {"stage_table.json", "/Stages/4", "NoFeverGuage"},
        {"stage_table.json", "/Stages/2/Waves/1/Monsters/0", "count"},
        {"test_stage.json", "", "LightColour"},
        {"test_stage.json", "/Waves/0", "HpMultipler"},
        {"battle_scene.json", "/BattleModel", "playerMaxHP"},
        {"battle_scene.json", "/BattleModel/colorEnergies/2", "MaxVal"},
        {"battle_scene.json", "/TurnManager", "EnemyTurnTim"},
        {"battle_scene.json", "/StageStartNoticeUI", "ClipSecond"},
        {"monster_templates.json", "/Templates/1", "Idd"},
        {"analytics.json", "", "SocialAppID"},
    };
    for (const Misspelling& c : cases) {
        // The root object has the empty pointer, so its members come out right too: "" and
        // "Layuot" give "/Layuot".
        const std::string where = std::string(c.object) + "/" + c.member;
        SCOPED_TRACE(std::string(c.file) + " " + where);
        ShippedDataCopy d;
        d.Edit(c.file, [&](Json& j) {
            // Looking up a pointer on a document that may be changed inserts a null where an
            // object member is missing. The check below catches that, so a case whose object has
            // gone from the shipped data fails here rather than testing something else.
            Json& object = j[Json::json_pointer(c.object)];
            ASSERT_TRUE(object.is_object());
            // The value does not matter, because the refusal expected is about the name alone.
            object[c.member] = 1;
        });
        const std::string error = BattleDataRefusal(d);
        // For the first case this looks for the file's full path followed by: at
        // /Manager/cellDistanse: unknown member "cellDistanse".
        EXPECT_NE(error.find(d.NameOf(c.file) + " at " + where + ": unknown member \"" + c.member + "\""),
                  std::string::npos)
            << error;
    }
}

// A named way of breaking a fresh copy of the data, together with the file the message must start
// with. That file need not be the one edited: a clash of names is reported at the cell template
// even when the change was made in monsters.json.
struct Refusal {
    const char* name;
    std::function<void(ShippedDataCopy&)> breakIt;
    const char* file;
    std::vector<std::string> message;  // after "<file> at ", every part must appear
};

// Runs the cases one after another, each on its own copy, so no change carries over to the next. A
// case whose data loads ends the whole list, because ASSERT returns from this function; a wrong
// message only marks the failure and the loop goes on.
void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedDataCopy d;
        c.breakIt(d);
        const std::string error = BattleDataRefusal(d);
        ASSERT_FALSE(error.empty()) << "the broken data loaded";
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the file's name.
        EXPECT_EQ(error.rfind(d.NameOf(c.file) + " at ", 0), 0u) << error;
        for (const auto& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// Every text in the document equal to from becomes to: a template renamed with its references.
void Rename(Json& j, const std::string& from, const std::string& to) {
    // Compares values only, so a member whose key equals the text keeps its key. Arrays and
    // objects are walked to their full depth, and the recursion ends at plain values.
    if (j.is_string() && j == from) j = to;
    if (j.is_structured())
        for (auto& child : j) Rename(child, from, to);
}

// The index is the one that appears in the expected pointers: index 1 is /CellPrefabs/1.
void SetCell(ShippedDataCopy& d, int index, const char* member, const char* value) {
    d.Edit("cell_templates.json", [&](Json& j) { j["CellPrefabs"][index][member] = value; });
}

// A cell template's id shares one set of names with the built-in templates and the effects of
// monsters and projectiles, so a clash with one of them is refused, as is an id or colour used by
// two cells. The id must also contain "Cell" with a capital C, which is why "heart_cell" does not
// pass.
TEST(AuthoredDataRefusal, CellTemplatesTheBoardCannotUseAreRefused) {
    ExpectRefusals({
        {"an id the spawner does not take for a cell", [](auto& d) { SetCell(d, 1, "Id", "BlueBall"); },
         "cell_templates.json", {"/CellPrefabs/1/Id: expected a template id containing \"Cell\"", "BlueBall"}},
        {"lower-case cell", [](auto& d) { SetCell(d, 0, "Id", "heart_cell"); }, "cell_templates.json",
         {"/CellPrefabs/0/Id: expected a template id containing \"Cell\""}},
        {"the same colour twice", [](auto& d) { SetCell(d, 3, "Color", "Blue"); }, "cell_templates.json",
         {"/CellPrefabs/3/Color: Blue already has a cell template at /CellPrefabs/1"}},
        {"the same id twice", [](auto& d) { SetCell(d, 4, "Id", "Cell_Purple"); }, "cell_templates.json",
         {"/CellPrefabs/4/Id: the id \"Cell_Purple\" is used twice"}},
        {"a bomb's name", [](auto& d) { SetCell(d, 1, "Id", "BombCell_Blue"); }, "cell_templates.json",
         {"/CellPrefabs/1/Id: \"BombCell_Blue\" is the name of a built-in template"}},
        {"a destruction effect's name", [](auto& d) { SetCell(d, 0, "Id", "CellPop_Heart"); },
         "cell_templates.json", {"/CellPrefabs/0/Id: \"CellPop_Heart\" is the name of a built-in template"}},
        {"the order number's name", [](auto& d) { SetCell(d, 2, "Id", "CellNumber"); }, "cell_templates.json",
         {"/CellPrefabs/2/Id: \"CellNumber\" is the name of a built-in template"}},
        {"the count label's name", [](auto& d) { SetCell(d, 2, "Id", "CellMultiplier"); },
         "cell_templates.json", {"\"CellMultiplier\" is the name of a built-in template"}},
        {"a HUD template's name", [](auto& d) { SetCell(d, 4, "Id", "TouchVfx"); }, "cell_templates.json",
         {"/CellPrefabs/4/Id: \"TouchVfx\" is the name of a built-in template"}},
        {"the name of a monster's effect",
         [](auto& d) {
             // The effect is renamed to the id of an existing cell, and the templates that refer
             // to it are renamed with it. Without that their references would name an effect that
             // no longer exists, and the load could stop at those instead of at the clash.
             d.Edit("monsters/monsters.json", [](Json& j) {
                 j["Effects"][0]["Id"] = "Cell_Green";
                 for (auto& t : j["Templates"])
                     for (const char* m : {"destroyVfx", "attackVfx"})
                         if (t.contains(m) && t[m] == "MonsterDeathPuff") t[m] = "Cell_Green";
             });
         },
         "cell_templates.json", {"/CellPrefabs/4/Id: \"Cell_Green\" is also the name of a template in", "monsters.json"}},
        {"the name of a projectile's effect",
         [](auto& d) {
             d.Edit("bullets/bullet_templates.json", [](Json& j) {
                 // A copy of the id, not a reference into the document: Rename overwrites the very
                 // string it was read from and still needs the old text for the rest of the walk.
                 const std::string id = j["Effects"][0]["Id"];
                 Rename(j, id, "Cell_Heart");
             });
         },
         "cell_templates.json",
         {"/CellPrefabs/0/Id: \"Cell_Heart\" is also the name of a template in", "bullet_templates.json"}},
    });
}

TEST(AuthoredDataRefusal, PerksAndWavesThatWouldBreakTheBattleAreRefused) {
    // Finds the perk by its Id, while the expected messages say /Perks/2. The cases therefore also
    // rely on blue_gauge being the third entry of the shipped table.
    auto perk = [](ShippedDataCopy& d, const std::function<void(Json&)>& edit) {
        d.Edit("perks.json", [&](Json& j) {
            for (auto& p : j["Perks"])
                if (p["Id"] == "blue_gauge") edit(p);
        });
    };
    // A single change of -100 percent or less is refused by itself. A change of -60 passes that
    // check but is refused for its sum: gained twice it makes -120, which leaves the attack no
    // energy to need. The hit-point cases work per monster, after truncation: a slime of 10 at
    // factor 0.05 gets 0.5, which becomes 0.
    ExpectRefusals({
        {"an energy change of -100 percent",
         [&](auto& d) { perk(d, [](Json& p) { p["Effects"][0]["Value"] = -100; }); }, "perks.json",
         {"/Perks/2/Effects/0/Value: expected a change above -100 percent", "found -100"}},
        {"an energy change below -100 percent",
         [&](auto& d) { perk(d, [](Json& p) { p["Effects"][0]["Value"] = -250; }); }, "perks.json",
         {"/Perks/2/Effects/0/Value: expected a change above -100 percent"}},
        {"changes that add up to no energy at all",
         [&](auto& d) { perk(d, [](Json& p) { p["Effects"][0]["Value"] = -60; }); }, "perks.json",
         {"/Perks/2/Effects/0/Value: ", "the Blue attack would need 0 energy", "-120"}},
        {"a change that rounds the need down to nothing",
         // Blue needs 15: 3% of it is 0.45, which rounds to 0.
         [&](auto& d) {
             // With the count at 1 the change stays at -97 percent in total, above -100, so only
             // the rounding can bring the need to 0.
             perk(d, [](Json& p) {
                 p["ObtainableCount"] = 1;
                 p["Effects"][0]["Value"] = -97;
             });
         },
         "perks.json", {"/Perks/2/Effects/0/Value: ", "the Blue attack would need 0 energy"}},
        {"a negative count",
         [&](auto& d) { perk(d, [](Json& p) { p["ObtainableCount"] = -1; }); }, "perks.json",
         {"/Perks/2/ObtainableCount: expected a count >= 0", "found -1"}},
        {"a wave that leaves its monsters no hit points",
         [](auto& d) {
             // The first wave has only slimes (10 hit points): 0.05 of that is 0.
             d.Edit("stage_table.json", [](Json& j) { j["Stages"][0]["Waves"][0]["HpMultiplier"] = 0.05; });
         },
         "stage_table.json",
         {"/Stages/0/Waves/0/HpMultiplier: expected a hit-point factor that leaves every monster of the wave "
          "at least 1 hit point",
          "\"slime\"", "found 0.05"}},
        {"a test-stage wave that leaves one kind no hit points",
         [](auto& d) {
             // A bat is added so that the wave holds two kinds with different hit points. At 0.12
             // a slime's 10 become 1.2, truncated to 1, while a bat's 8 become 0, so the message
             // has to name the bat and not the first kind listed.
             d.Edit("test_stage.json", [](Json& j) {
                 j["Waves"][0]["Monsters"].push_back(Json::parse(R"({"MonsterPrefab":"bat","Count":1})"));
                 j["Waves"][0]["HpMultiplier"] = 0.12;  // slimes keep 1, bats (8) get 0.96
             });
         },
         "test_stage.json", {"/Waves/0/HpMultiplier: expected a hit-point factor", "\"bat\"", "found 0.12"}},
    });
}

// The lobby shows every listed stage with its picture and, once cleared, its cleared picture: a
// stage naming none would show an empty frame. The test stage is never listed, so it may leave them
// out, but a name it gives must name something.
TEST(AuthoredDataRefusal, AStagePictureThatNamesNothingIsRefused) {
    // Builds the function that breaks the copy: it sets the member to the given value, or removes
    // it when the pointer is null. The returned function holds copies of the index and the two
    // pointers, not of the Json, so the value pointed to has to live until the cases have run.
    auto stage = [](int index, const char* member, const Json* value) {
        return [=](ShippedDataCopy& d) {
            d.Edit("stage_table.json", [&](Json& j) {
                Json& s = j["Stages"][index];
                if (value)
                    s[member] = *value;
                else
                    s.erase(member);
            });
        };
    };
    // Named objects because stage() takes an address, and null is already used to mean that the
    // member is removed.
    static const Json kEmpty = "";
    static const Json kNumber = 7;
    // Stops after the folder of the example path, so the file name the loader suggests is left
    // open.
    constexpr const char* kExpected = "expected the path of a picture under assets/, such as \"stages/";
    ExpectRefusals({
        {"an empty stage picture",
         stage(4, "ContentSprite", &kEmpty),
         "stage_table.json",
         {"/Stages/4/ContentSprite: ", kExpected, "found the text \"\""}},
        {"an empty cleared picture",
         stage(0, "ClearSprite", &kEmpty),
         "stage_table.json",
         {"/Stages/0/ClearSprite: ", kExpected, "found the text \"\""}},
        {"no stage picture",
         stage(11, "ContentSprite", nullptr),
         "stage_table.json",
         {"/Stages/11/ContentSprite: ", kExpected, "found nothing"}},
        {"no cleared picture",
         stage(7, "ClearSprite", nullptr),
         "stage_table.json",
         {"/Stages/7/ClearSprite: ", kExpected, "found nothing"}},
        {"a picture that is no name",
         stage(2, "ContentSprite", &kNumber),
         "stage_table.json",
         {"/Stages/2/ContentSprite: ", kExpected, "found 7"}},
        {"an empty picture on the test stage",
         [](auto& d) { d.Edit("test_stage.json", [](Json& j) { j["ClearSprite"] = ""; }); },
         "test_stage.json",
         {"/ClearSprite: ", kExpected, "found the text \"\""}},
    });
}

// The counterpart of the refused energy changes: a strong cut must still load as long as the
// attack keeps some need.
TEST(AuthoredDataRefusal, ThePerkChangesTheShippedTableMakesStillLeaveEveryAttackANeed) {
    ShippedDataCopy d;
    // Each gauge perk at -15 % twice gives -30 %: well within bounds; a touch more still loads.
    d.Edit("perks.json", [](Json& j) {
        // Gained twice, -45 makes -90 percent, so a tenth of the need is left before rounding.
        for (auto& p : j["Perks"])
            if (p["Id"] == "green_gauge") p["Effects"][0]["Value"] = -45;
    });
    EXPECT_EQ(BattleDataRefusal(d), "");
}

// The passing side of the hit-point rule: a slime's 10 times 0.1 is exactly 1, where the refused
// 0.05 gives 0.
TEST(AuthoredDataRefusal, AWaveFactorThatKeepsOneHitPointLoads) {
    ShippedDataCopy d;
    d.Edit("stage_table.json", [](Json& j) { j["Stages"][0]["Waves"][0]["HpMultiplier"] = 0.1; });
    // An ASSERT, because the values below mean nothing when the data is refused.
    ASSERT_EQ(BattleDataRefusal(d), "");
    const game::GameData data = game::LoadGameData(d.Dir());
    EXPECT_EQ(data.StageTable.Stages[0].Waves[0].TotalHp(), 5);  // five slimes of 1 hit point
}

// Zero is the lowest count allowed, next to the refused -1. It is tried on an ordinary perk and on
// one that grants a damage type, since the checks of what a perk grants must also cope with a perk
// nobody can gain.
TEST(AuthoredDataRefusal, APerkThatCanNeverBeGainedLoads) {
    ShippedDataCopy d;
    d.Edit("perks.json", [](Json& j) {
        for (auto& p : j["Perks"]) {
            if (p["Id"] == "normal_damage") p["ObtainableCount"] = 0;
            if (p["Id"] == "blue_focus") p["ObtainableCount"] = 0;  // grants a custom damage type
        }
    });
    ASSERT_EQ(BattleDataRefusal(d), "");
    const game::GameData data = game::LoadGameData(d.Dir());
    // Both perks stay in the table with their zero; they are not dropped while loading.
    EXPECT_EQ(data.FindPerk("normal_damage")->ObtainableCount, 0);
    EXPECT_EQ(data.FindPerk("blue_focus")->ObtainableCount, 0);
}

// Basic hit points are written once, in the monster templates the battle builds its monsters from.
TEST(AuthoredDataRefusal, MonsterHitPointsComeFromTheMonsterTemplatesAlone) {
    // Changes the slime in monsters.json only, then follows the new number through the loaded
    // template, the wave entry that refers to it and the wave's total.
    ShippedDataCopy d;
    d.Edit("monsters/monsters.json", [](Json& j) {
        for (auto& t : j["Templates"])
            if (t["Id"] == "slime") t["MaxHpBasic"] = 13;
    });
    ASSERT_EQ(BattleDataRefusal(d), "");
    const game::GameData data = game::LoadGameData(d.Dir());
    EXPECT_EQ(data.FindMonsterTemplate("slime")->MaxHpBasic, 13);
    const game::WaveData& first = data.StageTable.Stages[0].Waves[0];  // five slimes
    // Makes sure the first entry is still the slime, since the numbers below are worked out for
    // that kind.
    ASSERT_EQ(first.Monsters[0].MonsterPrefab, "slime");
    EXPECT_EQ(first.Monsters[0].MaxHpBasic, 13);
    // Five slimes of 13 make 65 before the wave's factor; the cast truncates in the same way as
    // TotalHp. This holds only while the wave has no second kind of monster.
    EXPECT_EQ(first.TotalHp(), int(first.HpMultiplier * 5 * 13));

    // The other side of the rule: monster_templates.json may not give hit points itself, and an id
    // it lists must have a template in monsters.json.
    ExpectRefusals({
        {"hit points written a second time",
         [](auto& d) { d.Edit("monster_templates.json", [](Json& j) { j["Templates"][0]["MaxHpBasic"] = 10; }); },
         "monster_templates.json", {"/Templates/0/MaxHpBasic: unknown member \"MaxHpBasic\""}},
        {"a stage monster without a template",
         [](auto& d) {
             // The new entry goes to the end of the list, so the expected index 9 means that the
             // shipped file lists nine monsters. A tenth one would move it to 10.
             d.Edit("monster_templates.json",
                    [](Json& j) { j["Templates"].push_back(Json::parse(R"({"Id":"dragon"})")); });
         },
         "monster_templates.json",
         {"/Templates/9/Id: expected the id of a monster template in", "monsters/monsters.json",
          "\"dragon\""}},
    });
}

}  // namespace

namespace {

// A wrong number of tokens is reported at the list itself, a wrong or repeated token at its own
// index. Milestones are counted from 1 in the message: the token copied from index 1 is that of
// milestone 2, and the refusal points to index 4, the later of the two.
TEST(AuthoredDataRefusal, PlayTimeTokensMustBeSixDistinctShortLowercaseTokens) {
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* pointer;
        const char* message;
    };
    // The added seventh token is well formed, so only the length of the list breaks a rule there.
    // In the same way "ab-12c" has six characters and fails for the sign alone.
    const std::vector<Case> cases = {
        {"five tokens", [](Json& t) { t.erase(t.size() - 1); }, "/SessionTimeTokens", "six are needed"},
        {"seven tokens", [](Json& t) { t.push_back("zz99zz"); }, "/SessionTimeTokens", "six are needed"},
        {"upper case", [](Json& t) { t[1] = "AB12cd"; }, "/SessionTimeTokens/1", "six lowercase letters and digits"},
        {"too short", [](Json& t) { t[3] = "ab12c"; }, "/SessionTimeTokens/3", "six lowercase letters and digits"},
        {"a sign", [](Json& t) { t[0] = "ab-12c"; }, "/SessionTimeTokens/0", "six lowercase letters and digits"},
        {"two alike", [](Json& t) { t[4] = t[1]; }, "/SessionTimeTokens/4", "token of milestone 2 too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedDataCopy d;
        // The callback gets just the token array, so its indexes are those of the expected
        // pointers.
        d.Edit("analytics.json", [&](Json& j) { c.edit(j["SessionTimeTokens"]); });
        const std::string error = BattleDataRefusal(d);
        EXPECT_NE(error.find(d.NameOf("analytics.json") + " at " + c.pointer), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    ShippedDataCopy d;
    d.Edit("analytics.json", [](Json& j) { j["SocialAppId"] = ""; });
    EXPECT_NE(BattleDataRefusal(d).find("SocialAppId"), std::string::npos);
    // A new copy, because the empty SocialAppId in the previous one would still be there to stop
    // the load first.
    ShippedDataCopy u;
    u.Edit("analytics.json", [](Json& j) { j["CollectorUrl"] = "ftp://collector.example/events"; });
    EXPECT_NE(BattleDataRefusal(u).find("/CollectorUrl: \"ftp://collector.example/events\" is not an http"),
              std::string::npos)
        << BattleDataRefusal(u);
}

}  // namespace

namespace {

// One rule broken by one JSON-pointer edit of the shipped data: the load stops at that file and
// place, naming what would do.
struct AuthoredPointerEdit {
    const char* what;
    const char* file;
    // Used twice: as the place to change and as the place the message must name.
    const char* pointer;
    // A Json rather than a number, so that one table can hold numbers, texts, lists and objects.
    Json value;
    // Left empty by the cases that are expected to load.
    std::vector<std::string> message;  // after "<file> at <pointer>: ", every part must appear
};

// The largest 32-bit int. It still fits the type, so it has to be the range check that refuses it,
// and the messages can show it unchanged.
constexpr int kAuthoredIntLimit = 2147483647;

// One edit per case, and the message must name the exact place changed. A range that is widened or
// narrowed in the loader has to be changed in the expected texts too, since many of them quote its
// bounds.
TEST(AuthoredDataRefusal, EveryNumberListAndPictureOutsideWhatTheGameCanRunWithIsRefusedAtItsPlace) {
    // The values are chosen to reach one particular check. 3e38 still fits a float, so it is
    // refused for its size and not as infinity. The shot that nothing ends keeps
    // BulletAttackBasic, because without a component that hits it would be refused for that
    // instead. The long lists hold 1001 and 101 well-formed entries, one more than their limits of
    // 1000 and 100, so nothing but the length is wrong.
    const std::vector<AuthoredPointerEdit> cases = {
        // Numbers past what the battle's arithmetic and loops can take.
        {"player hit points at the int limit", "battle_scene.json", "/BattleModel/playerMaxHp", kAuthoredIntLimit,
         {"expected hit points, at least 1", "found 2147483647", "the range is >= 1, <= 10000000"}},
        {"an energy need at the int limit", "battle_scene.json", "/BattleModel/colorEnergies/1/MaxValue", kAuthoredIntLimit,
         {"found 2147483647", "<= 1000000"}},
        {"a wave's experience at the int limit", "stage_table.json", "/Stages/0/Waves/1/TotalExp", kAuthoredIntLimit,
         {"found 2147483647", "<= 10000000"}},
        {"a box's chance at the int limit", "monsters/battle_area.json", "/initialChanceValue", kAuthoredIntLimit,
         {"found 2147483647", "<= 1000000"}},
        {"a million monsters of one kind", "stage_table.json", "/Stages/0/Waves/0/Monsters/0/Count", 1000000,
         {"expected a monster count of at least 1", "found 1000000", "<= 1000"}},
        {"a hundred thousand spawners", "board/board.json", "/Layout/SpawnerCount", 100000,
         {"found 100000", "<= 100"}},
        {"no spawner", "board/board.json", "/Layout/SpawnerCount", 0, {"found 0", ">= 1"}},
        {"particles at the int limit", "monsters/monsters.json", "/Effects/0/Particles", kAuthoredIntLimit,
         {"expected a particle count >= 0", "<= 1000"}},
        {"a wave that lasts for ever", "stage_table.json", "/Stages/0/Waves/0/Duration", 3e38,
         {"expected a number of seconds >= 0", "<= 600"}},
        {"a negative delay", "test_stage.json", "/Waves/0/Delay", -1, {"found -1", ">= 0"}},
        {"a negative count", "perks.json", "/Perks/4/ObtainableCount", -1, {"found -1"}},
        {"negative friction", "board/board.json", "/Cell/Friction", -0.5, {"found -0.5", ">= 0, <= 1"}},
        {"a cell chance far below nothing", "perks.json", "/Perks/3/Effects/0/Value", -100000,
         {"found -100000", ">= -1000, <= 1000"}},
        {"a shot count the attack would repeat for ever", "perks.json", "/Perks/4/Effects/0/Value", 500,
         {"expected a count from 0 to 20", "found 500"}},
        {"a projectile speed past any screen", "bullets/bullet_templates.json", "/Projectiles/0/Speed", 3e38,
         {"<= 1000"}},
        {"a monster attack period of an age", "monsters/monsters.json", "/Templates/0/AttackPeriod", 1e9,
         {"above 0, <= 600"}},
        {"a spawn box reaching far off the board", "monsters/battle_area.json", "/SpawnBoxes/0/Extents/0", 1e9,
         {"expected two numbers >= 0, <= 100, [x, y], found 1000000000.0; the range is >= 0, <= 100"}},
        // Lists the battle needs to have something in.
        {"a stage without waves", "stage_table.json", "/Stages/2/Waves", Json::array(),
         {"expected a list of at least one wave"}},
        {"a wave without monsters", "stage_table.json", "/Stages/0/Waves/1/Monsters", Json::array(),
         {"expected a list of at least one monster entry"}},
        {"an empty perk table", "perks.json", "/Perks", Json::array(), {"expected a list of at least one perk"}},
        // Shots and spawns that would leave a battle without an end.
        {"a shot without components", "bullets/bullet_templates.json", "/Projectiles/0/Components", Json::array(),
         {"no component that hits"}},
        {"a shot that nothing ends", "bullets/bullet_templates.json", "/Projectiles/0/Components",
         Json::parse(R"([{"Type": "BulletMoveDirection"}, {"Type": "BulletAttackBasic", "MaxCount": 1}])"),
         {"no component that ends the shot"}},
        {"a spawn box off the battle board", "monsters/battle_area.json", "/SpawnBoxes/0/Center", Json::array({50, 50}),
         {"expected a point on the battle board (x -4.6 to 4.6, y 1.45 to 7.8)", "found [50,50]"}},
        {"no monster templates", "monsters/monsters.json", "/Templates", Json::array(),
         {"expected a list of at least one monster template"}},
        {"no cell templates", "cell_templates.json", "/CellPrefabs", Json::array(),
         {"expected a list of at least one normal-cell template"}},
        {"no projectiles", "bullets/bullet_templates.json", "/Projectiles", Json::array(),
         {"expected a list of at least one projectile"}},
        // Lists the game loops over, longer than it can go through.
        {"a stage of 1001 waves", "stage_table.json", "/Stages/0/Waves",
         Json(std::vector<Json>(1001, Json::parse(R"({"Monsters": [{"MonsterPrefab": "slime", "Count": 1}]})"))),
         {"a list of 1001 items, more than the 1000 the game reads here"}},
        {"101 spawn boxes", "monsters/battle_area.json", "/SpawnBoxes",
         Json(std::vector<Json>(101, Json::parse(R"({"Center": [0, 5], "Extents": [1, 0.2]})"))),
         {"a list of 101 items, more than the 100"}},
        // Pictures that are not there.
        {"a monster picture that is missing", "monsters/monsters.json", "/Templates/2/Art", "monsters/beetel.svg",
         {"no picture monsters/beetel.svg under"}},
        {"an effect's flash that is missing", "monsters/monsters.json", "/Effects/2/FlashArt", "monsters/slash.svg",
         {"no picture monsters/slash.svg"}},
        {"a boss notice picture that is missing", "monsters/monsters.json", "/BossNotices/1/Art", "monsters/notice.png",
         {"no picture monsters/notice.png"}},
        {"a stage picture that is missing", "stage_table.json", "/Stages/5/ContentSprite", "stages/stage_6.svg",
         {"expected the path of a picture under assets/", "no picture stages/stage_6.svg"}},
        {"a perk picture that is missing", "perks.json", "/Perks/7/Image", "perks/nothing.svg",
         {"no picture perks/nothing.svg"}},
        {"a projectile picture that is missing", "bullets/bullet_templates.json", "/Projectiles/1/Visual/Sprite",
         "bullets/blue.svg", {"no picture bullets/blue.svg"}},
        {"a picture outside the assets folder", "perks.json", "/Perks/0/Image", "../data/perks.json",
         {"no picture ../data/perks.json"}},
        // One wrong-typed member of one record stops the whole load: authored data is never dropped.
        {"a level written as text in one perk of many", "perks.json", "/Perks/1/NeedLevel", "7",
         {"expected a perk level >= 0", "found the text \"7\""}},
        {"a count written as text in one wave entry", "stage_table.json", "/Stages/1/Waves/1/Monsters/1/Count", "3",
         {"found the text \"3\""}},
    };
    for (const AuthoredPointerEdit& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedDataCopy d;
        d.Edit(c.file, [&](Json& j) {
            // Writing through a pointer would create a missing member, and the load might then
            // stop for an unknown name. The check shows when the shipped data no longer has the
            // place a case is meant to change.
            ASSERT_TRUE(j.contains(Json::json_pointer(c.pointer))) << c.pointer;
            j[Json::json_pointer(c.pointer)] = c.value;
        });
        const std::string error = BattleDataRefusal(d);
        // Returns from the test, so the cases after one that loads are not run.
        ASSERT_FALSE(error.empty()) << "the broken data loaded";
        // The colon after the pointer matters: without it a message about /Templates/0 would also
        // pass for a case that expects /Templates.
        EXPECT_EQ(error.rfind(d.NameOf(c.file) + " at " + c.pointer + ": ", 0), 0u) << error;
        for (const auto& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// The bounds are the game's limits, not the shipped values: what a tuning may reasonably set loads.
TEST(AuthoredDataRefusal, GenerousValuesWithinTheRangesLoad) {
    // Values well away from the shipped ones but inside the bounds of the refusals: 5000000 hit
    // points of at most 10000000, 300 seconds of at most 600, 200 monsters and 400 particles of at
    // most 1000. The two zeros sit right on their lower bounds, which are allowed. An effect may
    // leave its picture empty, unlike a stage.
    const std::vector<AuthoredPointerEdit> cases = {
        {"a strong hero", "battle_scene.json", "/BattleModel/playerMaxHp", 5000000, {}},
        {"a long wave", "stage_table.json", "/Stages/0/Waves/0/Duration", 300, {}},
        {"many monsters", "stage_table.json", "/Stages/0/Waves/0/Monsters/0/Count", 200, {}},
        {"a free level", "perks.json", "/Perks/1/NeedLevel", 0, {}},
        {"a slippery cell", "board/board.json", "/Cell/Friction", 0, {}},
        {"a burst of particles", "monsters/monsters.json", "/Effects/0/Particles", 400, {}},
        {"an effect with no picture", "monsters/monsters.json", "/Effects/0/Art", "", {}},
    };
    for (const AuthoredPointerEdit& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedDataCopy d;
        // No check that the place exists: a wrong member name would be added to the file and
        // refused as unknown, which the next line would show.
        d.Edit(c.file, [&](Json& j) { j[Json::json_pointer(c.pointer)] = c.value; });
        EXPECT_EQ(BattleDataRefusal(d), "");
    }
}

// A file far larger than any authored one, or nested past any record's depth, is refused before it
// is parsed: either used to stall or crash the start.
TEST(AuthoredDataRefusal, AnOversizedOrDeeplyNestedFileIsRefusedNamingIt) {
    struct Case {
        const char* what;
        const char* file;
        // Gets the shipped text and returns the complete text to write in its place.
        std::function<std::string(const std::string&)> text;  // of the shipped text
        std::string message;
    };
    // The padding is blank space after the end of the document, so that file is still valid JSON
    // and only its size, over 5 MB, can be the reason. The nested texts are at most about 200,000
    // characters long, so their depth is what must be reported. The last one only opens braces and
    // would be a syntax error as well; expecting "nest" there shows that the depth is checked
    // before the parser sees the text.
    const std::vector<Case> cases = {
        {"a stage table padded to 5 MB", "stage_table.json",
         [](const std::string& shipped) { return shipped + std::string(5 * 1024 * 1024, ' '); },
         "more than an authored file may hold"},
        {"a stage table nested 100,000 deep", "stage_table.json",
         [](const std::string&) { return std::string(100000, '[') + std::string(100000, ']'); }, "nest"},
        {"a board nested 100,000 deep in one member", "board/board.json",
         [](const std::string&) {
             // Puts the nesting inside a member of a normal object, so looking at the first
             // characters of the file is not enough to find it.
             return R"({"Layout": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
         },
         "nest"},
        {"monsters nested 100,000 deep", "monsters/monsters.json",
         [](const std::string&) { return std::string(100000, '{') ; }, "nest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedDataCopy d;
        // The name in the messages is the full path, so it also serves to open the file.
        const std::string path = d.NameOf(c.file);
        std::string shipped;
        {
            // Reads the characters as they are, white space included, and closes the file before
            // it is overwritten below.
            std::ifstream in(path);
            shipped.assign(std::istreambuf_iterator<char>(in), {});
        }
        // Written as plain text and not through Edit, which would parse the document and write it
        // out again without the padding.
        std::ofstream(path, std::ios::trunc) << c.text(shipped);
        const std::string error = BattleDataRefusal(d);
        // There is no " at " and pointer here, because a file refused before parsing has no place
        // within it to name. The output is cut to 300 characters in case a message repeats part of
        // the huge text.
        EXPECT_EQ(error.rfind(path + ": refused: ", 0), 0u) << error.substr(0, 300);
        EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 300);
    }
}

// A number past what a double holds is not JSON the game can read: refused naming the file, like any
// other syntax error, where it used to stop the start with the JSON library's own words.
TEST(AuthoredDataRefusal, ANumberPastTheDoubleRangeIsRefusedNamingItsFile) {
    // Works on the text, because a Json number held as a double cannot carry 1e400.
    ShippedDataCopy d;
    const std::string path = d.NameOf("battle_scene.json");
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The quotes belong to the search, so a longer member name that merely contains this one is
    // not found.
    const size_t at = text.find("\"playerMaxHp\"");
    ASSERT_NE(at, std::string::npos);
    // The value runs from just after the colon to the next comma, closing brace or line end, which
    // stays in place: "playerMaxHp": 100, becomes "playerMaxHp": 1e400, and the rest of the file
    // is untouched.
    const size_t value = text.find(':', at) + 1, end = text.find_first_of(",}\n", value);
    text.replace(value, end - value, " 1e400");
    std::ofstream(path, std::ios::trunc) << text;
    const std::string error = BattleDataRefusal(d);
    // Worded as a syntax error of the file, not as a value out of range at a pointer: the parser
    // stops before there is a document to point into.
    EXPECT_EQ(error.rfind(path + ": invalid JSON: ", 0), 0u) << error;
    // The number itself must be in the message, so that the author can search the file for it.
    EXPECT_NE(error.find("1e400"), std::string::npos) << error;
}

// The shipped files are far below the size refused, so the limit never meets real data.
TEST(AuthoredDataRefusal, EveryShippedFileIsFarBelowTheSizeLimit) {
    // Goes through the sub-folders as well, so a data file added later is covered without a change
    // here.
    for (const auto& entry : fs::recursive_directory_iterator(game::DefaultDataDirectory())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        // A file must be smaller than a sixteenth of the limit. Multiplying the size avoids the
        // rounding that dividing the limit could bring. A file that grows fails here long before
        // the loader would refuse it.
        EXPECT_LT(entry.file_size() * 16, game::data::kMaxDataFileBytes);
    }
}

}  // namespace
