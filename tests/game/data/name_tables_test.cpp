// The name tables and the shipped data agree: every name a shipped file uses at a place read through a
// table is listed there, and every entry of a table is used by some shipped file or marked as kept on
// purpose. An unknown name is refused with the table it was looked up in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/combat/bullet_templates.h"
#include "game/data/game_data_loader.h"
#include "game/common/perk_effect_type.h"
#include "game/scenes/battle_scene.h"
#include "game/common/stage_cell_type.h"
#include "game/support/shipped_data_root.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

Json ShippedFile(const std::string& file) {
    std::ifstream in(game::DefaultDataDirectory() + "/" + file);
    return Json::parse(in);
}

// Every text value of a member called member, anywhere in the document.
void TextsOf(const Json& j, const std::string& member, std::set<std::string>& out) {
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == member && it.value().is_string()) out.insert(it.value().get<std::string>());
            if (it.key() == member && it.value().is_array())
                for (const Json& item : it.value())
                    if (item.is_string()) out.insert(item.get<std::string>());
            TextsOf(it.value(), member, out);
        }
    if (j.is_array())
        for (const Json& item : j) TextsOf(item, member, out);
}

template <class V>
void ExpectAgreement(const game::data::NameTable<V>& table, const std::set<std::string>& used) {
    SCOPED_TRACE(table.What());
    ASSERT_FALSE(used.empty()) << "the shipped data names none of the " << table.What();
    for (const std::string& name : used) EXPECT_NE(table.Find(name), nullptr) << "\"" << name << "\" is not listed";
    for (const auto& entry : table.Entries()) {
        const bool isUsed = used.count(entry.Name) != 0;
        EXPECT_TRUE(isUsed || entry.Kept) << entry.Name << " is used by no shipped file and not kept";
        // A kept entry that the data has come to use should lose its mark.
        EXPECT_FALSE(isUsed && entry.Kept) << entry.Name << " is used but marked as kept";
    }
}

TEST(NameTables, TheBulletComponentTableAndTheShippedTemplatesAgree) {
    std::set<std::string> used;
    const Json shipped = ShippedFile("bullets/bullet_templates.json");
    for (const Json& projectile : shipped["Projectiles"])
        for (const Json& component : projectile["Components"]) used.insert(component["Type"].get<std::string>());
    ExpectAgreement(game::BulletComponentTypes(), used);

    // What the loader made of them: each template lists its components under the names it was given.
    const game::BulletTemplateSet set = game::LoadBulletTemplates(game::DefaultDataDirectory());
    std::set<std::string> loaded;
    for (const game::BulletTemplate& t : set.Projectiles)
        for (const auto& part : t.Components) {
            loaded.insert(part.Type);
            EXPECT_TRUE(part.Add) << t.Id << " " << part.Type;
        }
    EXPECT_EQ(loaded, used);
}

TEST(NameTables, TheEffectTypeTableAndTheShippedPerksAndProjectilesAgree) {
    std::set<std::string> used;
    TextsOf(ShippedFile("perks.json"), "Type", used);
    const Json bullets = ShippedFile("bullets/bullet_templates.json");
    TextsOf(bullets, "UnlockBy", used);
    TextsOf(bullets, "CustomDamageBuffType", used);
    ExpectAgreement(game::PerkEffectTypeNames(), used);
    // The table is the enumeration: each value once, under the name ToString gives it.
    std::set<int> values;
    for (const auto& entry : game::PerkEffectTypeNames().Entries()) {
        EXPECT_TRUE(values.insert(int(entry.Value)).second) << entry.Name;
        EXPECT_EQ(game::ToString(entry.Value), std::optional<std::string_view>(entry.Name));
    }
    EXPECT_EQ(values.size(), 19u);
}

TEST(NameTables, TheColourFlagTableAndTheShippedStagesAgree) {
    std::set<std::string> used;
    TextsOf(ShippedFile("stage_table.json"), "StageCellType", used);
    TextsOf(ShippedFile("test_stage.json"), "StageCellType", used);
    ExpectAgreement(game::StageCellFlagNames(), used);
    for (const auto& entry : game::StageCellFlagNames().Entries()) {
        bool matched = false;
        for (game::CellColor c : game::kAllCellColors) matched = matched || game::FlagOf(c) == entry.Value;
        EXPECT_TRUE(matched) << entry.Name << " is the flag of no colour";
    }
}

// The shipped data folder copied to a scratch folder, to be broken one way per case.
class NameTableDataCopy {
  public:
    NameTableDataCopy() {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("chainpaw_names_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        dir_ = test_support::CopyShippedDataRoot(root_);
    }
    ~NameTableDataCopy() { fs::remove_all(root_); }
    std::string Dir() const { return dir_.string(); }
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        Json doc;
        {
            std::ifstream in(dir_ / file);
            doc = Json::parse(in);
        }
        edit(doc);
        std::ofstream(dir_ / file) << doc.dump(2);
    }

  private:
    fs::path root_;
    fs::path dir_;
};

TEST(NameTables, AnUnknownNameIsRefusedNamingItAndItsTable) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        std::vector<std::string> message;
    };
    const std::vector<Case> cases = {
        {"bullets/bullet_templates.json",
         [](Json& j) { j["Projectiles"][1]["Components"][0]["Type"] = "BulletTeleport"; },
         {"bullet_templates.json at /Projectiles/1/Components/0/Type: expected a component type, one of the "
          "bullet component types BulletMoveDirection, ",
          "found the text \"BulletTeleport\""}},
        {"perks.json", [](Json& j) { j["Perks"][2]["Effects"][0]["Type"] = "Explode"; },
         {"perks.json at /Perks/2/Effects/0/Type: expected one of the effect types None, ",
          "found the text \"Explode\""}},
        {"stage_table.json", [](Json& j) { j["Stages"][3]["StageCellType"][0] = "pink"; },
         {"stage_table.json at /Stages/3/StageCellType/0: expected one of the colour flags heart, blue, purple, "
          "yellow, green, found the text \"pink\""}},
        {"bullets/bullet_templates.json",
         [](Json& j) { j["Projectiles"][0]["Color"] = "Crimson"; },
         {"bullet_templates.json at /Projectiles/0/Color: expected one of the colours Heart, Blue, Purple, "
          "Yellow, Green, Normal, found the text \"Crimson\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.front());
        NameTableDataCopy d;
        d.Edit(c.file, c.edit);
        std::string error;
        try {
            game::LoadBattleSceneData(d.Dir());
        } catch (const game::DataError& e) {
            error = e.what();
        }
        ASSERT_FALSE(error.empty()) << "the broken data loaded";
        for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

}  // namespace
