// A perk authored with ObtainableCount 0 is switched off: the data loads and the perk choice never
// offers it, nor anything that needs it first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "game/data/game_data_loader.h"
#include "game/perks/perk_scene.h"
#include "game/support/shipped_data_root.h"

namespace {

using namespace perk_test;
namespace fs = std::filesystem;

// The shipped perk table with the given perks switched off, loaded from a copy of the data folder.
game::GameData AuthoredWithPerksOff(const std::vector<std::string>& off) {
    const fs::path root = fs::temp_directory_path() / ("chainpaw_perks_off_" + std::to_string(::getpid()));
    const fs::path dir = test_support::CopyShippedDataRoot(root);
    nlohmann::ordered_json perks;
    std::ifstream(dir / "perks.json") >> perks;
    for (auto& p : perks["Perks"])
        if (std::find(off.begin(), off.end(), p["Id"].get<std::string>()) != off.end()) p["ObtainableCount"] = 0;
    std::ofstream(dir / "perks.json") << perks.dump(2);
    game::GameData data = game::LoadGameData(dir.string());
    fs::remove_all(root);
    return data;
}

TEST(PerkNeverOffered, AnAuthoredPerkWithObtainableCountZeroIsNeverOffered) {
    const game::GameData authored = AuthoredWithPerksOff({"normal_damage", "blue_unlock"});
    std::vector<PerkSpec> specs;
    for (const PerkData& p : authored.PerkTable)
        specs.push_back({p.Id, p.Color, p.NeedLevel, p.ObtainableCount,
                         p.Prerequisites ? p.Prerequisites->Id : "", p.Effects});
    ASSERT_EQ(std::count_if(specs.begin(), specs.end(), [](const PerkSpec& s) { return s.ObtainableCount == 0; }),
              2);

    engine::random::InitState(77);
    SceneOptions o;
    o.colours = game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple |
                game::stageCellType::yellow | game::stageCellType::green;
    o.levels = 40;
    PerkScene s(specs, o);
    s.GainLevels(40);
    // Off, or waiting for a perk that is off: never offered, however long the battle goes on.
    const std::vector<std::string> never = {"normal_damage", "normal_blast", "blue_unlock", "blue_damage",
                                            "blue_focus"};
    int choices = 0;
    for (int frame = 0; frame < 400 && choices < 40; ++frame) {
        s.Frame();
        if (!s.List().IsOpen()) continue;
        for (const std::string& id : s.OfferedIds())
            EXPECT_EQ(std::find(never.begin(), never.end(), id), never.end()) << id << " offered";
        s.ClickSlot(choices % int(s.OfferedIds().size()));
        ++choices;
    }
    EXPECT_EQ(choices, 40);
    for (const std::string& id : never) EXPECT_EQ(s.Manager().GetCount(s.Perk(id)), 0) << id;
    EXPECT_EQ(s.Manager().GetLevel(CellColor::Blue), 0);
}

}  // namespace
