// The authored perk table: every colour line complete and reachable in a sensible order, the
// special and custom damage perks granted once each, and an icon and a short text for every perk.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "game/combat/bullet_templates.h"
#include "game/data/game_data_loader.h"
#include "game/perks/perk_scene.h"

namespace {

using namespace perk_test;
using T = game::PerkEffectType;
namespace fs = std::filesystem;

// The colours whose line must start with a ColorUnlocked perk. Heart and Normal are not among
// them.
constexpr CellColor kAttackColours[] = {CellColor::Blue, CellColor::Purple, CellColor::Yellow,
                                        CellColor::Green};
constexpr size_t kLongestDescription = 40;  // fits the slot in two lines at its font size

// Loaded on the first call and kept for the whole run, so the tests can hold pointers into the
// table.
const game::GameData& Authored() {
    static const game::GameData data = game::LoadGameData(game::DefaultDataDirectory());
    return data;
}

// Without a colour, an effect of the type counts whatever its colour; with one, both must match in
// the same effect.
bool Grants(const PerkData& p, T type, std::optional<CellColor> colour = {}) {
    for (const auto& e : p.Effects)
        if (e.Type == type && (!colour || e.Color == *colour)) return true;
    return false;
}

TEST(AuthoredPerkTable, EachAttackColourHasOneUnlockOpeningAFullLine) {
    const auto& table = Authored().PerkTable;
    // Chain, pierce and reach join only the lines whose projectile reads them (next test).
    const T lineTypes[] = {T::DamagePercent, T::ShootCount, T::RequiredGaugePercent, T::ScalePercent,
                           T::BulletSpeedPercent};
    for (CellColor c : kAttackColours) {
        SCOPED_TRACE(game::ToString(c));
        std::vector<const PerkData*> unlocks;
        for (const auto& p : table)
            if (Grants(p, T::ColorUnlocked, c)) unlocks.push_back(&p);
        // An ASSERT, since unlocks[0] is read next and an empty list must end the test here.
        ASSERT_EQ(unlocks.size(), 1u);
        const PerkData& unlock = *unlocks[0];
        EXPECT_EQ(unlock.Color, c);
        EXPECT_EQ(unlock.NeedLevel, 0);
        EXPECT_EQ(unlock.Prerequisites, nullptr);
        EXPECT_EQ(unlock.ObtainableCount, 1);
        // A type is covered when a perk of this colour has an effect of that type aimed at the
        // same colour; an effect aimed at another colour does not count.
        for (T type : lineTypes) {
            bool found = false;
            for (const auto& p : table) found = found || (p.Color == c && Grants(p, type, c));
            EXPECT_TRUE(found) << "no " << *game::ToString(type) << " perk";
        }
        // Nothing else of the line can come before the unlock.
        for (const auto& p : table) {
            if (p.Color != c || &p == &unlock) continue;
            // The colour starts at level 0 and the unlock raises it to 1, so a need of 1 or more
            // keeps the rest of the line behind it.
            EXPECT_GE(p.NeedLevel, 1) << p.Id;
            // Follows the prerequisites back to the perk that has none, which must be the unlock
            // itself. The walk relies on the chain having no cycle.
            const PerkData* root = &p;
            while (root->Prerequisites) root = root->Prerequisites;
            EXPECT_EQ(root, &unlock) << p.Id << " does not lead back to the unlock";
        }
    }
}

// Chain, pierce and reach perks sit only in lines whose projectile reads them, so no perk is a dud.
TEST(AuthoredPerkTable, ChainPierceAndReachPerksActOnTheirColoursProjectile) {
    const game::BulletTemplateSet bullets = game::LoadBulletTemplates(game::DefaultDataDirectory());
    struct Kind {
        T type;
        // These must match the component names in the bullet data exactly, spelling included. One
        // of them on the projectile is enough.
        std::vector<std::string> readers;  // projectile components that read it
    };
    const Kind kinds[] = {{T::ChainCount, {"BulletAttackChain"}},
                          {T::PenetrationCount, {"BulletAttackBasic", "BulletAttackOnlyTaget"}},
                          {T::BulletDistancePercent, {"BulletMaxDistance"}}};
    for (const Kind& k : kinds) {
        int perks = 0;
        for (const auto& p : Authored().PerkTable)
            for (const auto& e : p.Effects) {
                if (e.Type != k.type) continue;
                ++perks;
                // The projectile is looked up by the effect's colour and not the perk's, because
                // that is the bullet the effect changes.
                const game::BulletTemplate* shot = bullets.FindProjectile(bullets.ProjectileFor(e.Color));
                ASSERT_NE(shot, nullptr) << p.Id;
                bool read = false;
                for (const auto& r : k.readers) read = read || shot->Has(r);
                EXPECT_TRUE(read) << p.Id << ": " << shot->Id << " does not read " << *game::ToString(k.type);
            }
        // Without this, a table with no perk of the kind would pass with nothing checked.
        EXPECT_GE(perks, 1) << *game::ToString(k.type);
    }
}

// Counts effects over the whole table: exactly one perk carries each type, and its ObtainableCount
// of 1 keeps it from being gained twice in a battle.
TEST(AuthoredPerkTable, SpecialAndCustomDamagePerksAreGrantedOnceEach) {
    for (T type : {T::PurpleBulletSplit, T::NormalBulletExplosion, T::GreenBulletReflectSpawn,
                   T::YellowBulletSpawnExplosion, T::PurpleSmallBulletDamage, T::BlueTargetOnlyDamage}) {
        int effects = 0;
        for (const auto& p : Authored().PerkTable)
            for (const auto& e : p.Effects)
                if (e.Type == type) {
                    ++effects;
                    EXPECT_EQ(p.ObtainableCount, 1) << p.Id;
                    EXPECT_NE(p.Prerequisites, nullptr) << p.Id << " should come late in its line";
                }
        EXPECT_EQ(effects, 1) << *game::ToString(type);
    }
}

TEST(AuthoredPerkTable, NormalPerksCoverBasicDamageAndHealing) {
    std::set<T> normal;
    for (const auto& p : Authored().PerkTable)
        if (p.Color == CellColor::Normal)
            for (const auto& e : p.Effects) normal.insert(e.Type);
    EXPECT_TRUE(normal.count(T::DamagePercent));
    EXPECT_TRUE(normal.count(T::HealUnlocked));
    EXPECT_TRUE(normal.count(T::HealAmountPercent));
    // Looks at perks of every colour, not just Normal. The healing unlock must be the direct
    // prerequisite, since more healing does nothing useful before healing is on.
    for (const auto& p : Authored().PerkTable)
        if (Grants(p, T::HealAmountPercent)) {
            ASSERT_NE(p.Prerequisites, nullptr) << p.Id;
            EXPECT_TRUE(Grants(*p.Prerequisites, T::HealUnlocked)) << p.Id;
        }
}

TEST(AuthoredPerkTable, EveryPerkHasAShortTextAndAnSvgIcon) {
    // The assets folder lies next to the data folder, and the Image paths in the table are
    // relative to it.
    const fs::path assets = fs::path(game::DefaultDataDirectory()).parent_path() / "assets";
    for (const auto& p : Authored().PerkTable) {
        EXPECT_FALSE(p.DescriptionEn.empty()) << p.Id;
        // size() counts bytes, so a character outside ASCII uses up more than one of the 40.
        EXPECT_LE(p.DescriptionEn.size(), kLongestDescription) << p.Id << ": " << p.DescriptionEn;
        EXPECT_EQ(fs::path(p.Image).extension(), ".svg") << p.Id;
        EXPECT_TRUE(fs::is_regular_file(assets / p.Image)) << p.Id << ": " << p.Image;
    }
}

// Plays a battle on a stage of every colour, gaining whatever is eligible until nothing is: every
// perk must be gained as often as it may be.
TEST(AuthoredPerkTable, EveryPerkCanBeReachedAndTheDrawStartsWithUnlocksAndBasics) {
    std::vector<PerkSpec> specs;
    for (const auto& p : Authored().PerkTable) {
        // The prerequisite is passed by id, because the scene builds its own table and a pointer
        // into the authored one would lead to the wrong rows.
        PerkSpec s{
            p.Id,     p.Color, p.NeedLevel, p.ObtainableCount, p.Prerequisites ? p.Prerequisites->Id : "",
            p.Effects};
        specs.push_back(std::move(s));
    }
    SceneOptions o;
    // With every colour on the stage, no perk is held back for want of its cells.
    o.colours = game::stageCellType::heart | game::stageCellType::blue | game::stageCellType::purple |
                game::stageCellType::yellow | game::stageCellType::green;
    PerkScene s(specs, o);
    s.Frame();
    game::PerkManager& m = s.Manager();
    // Before any gain, levels and counts are 0, so only perks without a need or prerequisite show
    // up: the unlocks and the basic ones.
    for (const PerkData* p : m.EligiblePerks())
        EXPECT_TRUE(p->Color == CellColor::Normal || Grants(*p, T::ColorUnlocked)) << p->Id;

    // Each pass uses up one gain, so the loop ends by itself when nothing is eligible; the bound
    // of 1000 stops it if that never happens.
    for (int guard = 0; guard < 1000; ++guard) {
        auto eligible = m.EligiblePerks();
        if (eligible.empty()) break;
        // Raises the level as a real pick would, since later perks of the colour wait for it.
        // Going through the manager directly skips the panel and the random draw.
        m.AddLevel(eligible.front()->Color);
        m.AddCount(eligible.front());
    }
    // Asks with rows of the scene's own table, where the eligible perks come from. A perk that
    // could not be reached stays at 0 and fails here by its id.
    for (const auto& p : s.battle.data.PerkTable) EXPECT_EQ(m.GetCount(&p), p.ObtainableCount) << p.Id;
}

}  // namespace
