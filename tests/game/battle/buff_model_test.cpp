/*
 * Checks how perk effects change the buffs of a battle. Effects mostly go in through
 * ApplyPerkEffect, which uses the effect type to choose between a per-colour table, an unlock, the
 * heal amount and a custom value, and the tests then read the model back. Tables lets them look at
 * nine per-colour tables at once, to show that the intended one changed and the others did not.
 * Refused effects must throw and leave the model as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/battle/buff_model.h"
#include "game/perks/perk_effect.h"

using game::BuffModel;
using game::CellColor;
using game::PerkEffectData;
using game::PerkEffectType;

namespace {

// Member pointers name a table without binding it to a model, so one list serves the separate
// BuffModel of each test through b.*table. A table missing from this list would escape the checks
// that nothing else changed.
std::vector<BuffModel::ColorTable BuffModel::*> Tables() {
    return {
        &BuffModel::CellProbability,      &BuffModel::AttackPercent,    &BuffModel::ShootCount,
        &BuffModel::RequiredGaugePercent, &BuffModel::ScalePercent,     &BuffModel::ChainCount,
        &BuffModel::BulletSpeedPercent,   &BuffModel::PenetrationCount, &BuffModel::BulletDistancePercent};
}

TEST(BuffModel, AFreshModelHasEveryColourAtZeroAndNothingUnlocked) {
    BuffModel b;
    for (auto table : Tables()) {
        // The tables are filled with their six entries from the start, not on the first buff.
        EXPECT_EQ((b.*table).size(), 6u);
        for (CellColor c : game::kAllCellColors) EXPECT_EQ((b.*table).at(c), 0);
    }
    for (CellColor c : game::kAllCellColors) {
        EXPECT_FLOAT_EQ(b.GetAttackMultiplier(c), 1.0f);
        EXPECT_FALSE(b.IsUnlocked(c));
    }
    for (const auto& entry : game::PerkEffectTypeNames().Entries()) EXPECT_EQ(b.GetCustomBuffValue(entry.Value), 0);
    EXPECT_FALSE(b.HealUnlocked());
    EXPECT_EQ(b.HealAmountPercent, 0);
    EXPECT_TRUE(b.ProbabilityDirty);
    EXPECT_TRUE(b.EffectUnlocked.empty());
}

TEST(BuffModel, AttackMultiplier) {
    struct Case {
        std::vector<int> adds;
        float multiplier;
    };
    // Percentages are summed before they become a factor: 10 and 15 give 1 + 25/100 = 1.25,
    // whereas multiplying 1.1 by 1.15 would give 1.265. A negative sum lowers the factor, and no
    // buff leaves it at 1.
    for (const Case& c : {Case{{25}, 1.25f}, Case{{-10}, 0.9f}, Case{{10, 15}, 1.25f}, Case{{}, 1.0f}}) {
        BuffModel b;
        for (int v : c.adds) game::ApplyPerkEffect(b, {PerkEffectType::DamagePercent, CellColor::Blue, v});
        EXPECT_FLOAT_EQ(b.GetAttackMultiplier(CellColor::Blue), c.multiplier);
        EXPECT_FLOAT_EQ(b.GetAttackMultiplier(CellColor::Purple), 1.0f);
    }
}

// Each per-colour effect adds its value to its table for its colour only.
TEST(BuffModel, PerColourEffectsAddToTheirOwnTable) {
    struct Case {
        PerkEffectType type;
        BuffModel::ColorTable BuffModel::*table;
        bool marksDirty;
    };
    // Of these nine types only CellProbability may mark the probabilities dirty; a new per-colour
    // effect needs a row here with its table and that flag.
    const Case cases[] = {
        {PerkEffectType::DamagePercent, &BuffModel::AttackPercent, false},
        {PerkEffectType::CellProbability, &BuffModel::CellProbability, true},
        {PerkEffectType::ShootCount, &BuffModel::ShootCount, false},
        {PerkEffectType::RequiredGaugePercent, &BuffModel::RequiredGaugePercent, false},
        {PerkEffectType::ScalePercent, &BuffModel::ScalePercent, false},
        {PerkEffectType::ChainCount, &BuffModel::ChainCount, false},
        {PerkEffectType::BulletSpeedPercent, &BuffModel::BulletSpeedPercent, false},
        {PerkEffectType::PenetrationCount, &BuffModel::PenetrationCount, false},
        {PerkEffectType::BulletDistancePercent, &BuffModel::BulletDistancePercent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        BuffModel b;
        // A new model is already dirty, so the flag is cleared first to show whether the effect
        // sets it.
        b.ProbabilityDirty = false;
        game::ApplyPerkEffect(b, {c.type, CellColor::Yellow, 7});
        // The second value tells adding from overwriting: 7 and then -2 must leave 5, where
        // overwriting would leave -2.
        game::ApplyPerkEffect(b, {c.type, CellColor::Yellow, -2});
        // The comparison expects 5 only where both the table and the colour match, and 0 in every
        // other entry of the listed tables.
        for (auto table : Tables())
            for (CellColor color : game::kAllCellColors)
                EXPECT_EQ((b.*table).at(color), table == c.table && color == CellColor::Yellow ? 5 : 0);
        EXPECT_EQ(b.ProbabilityDirty, c.marksDirty);
        EXPECT_TRUE(b.ColorUnlocked.empty());
    }
}

TEST(BuffModel, AddCellProbabilityStoresNegativesAndMarksDirty) {
    BuffModel b;
    b.ProbabilityDirty = false;
    // Called directly on the model, so the dirty mark has to come from this method and not from
    // ApplyPerkEffect.
    b.AddCellProbability(CellColor::Yellow, -5);
    EXPECT_EQ(b.CellProbability.at(CellColor::Yellow), -5);
    EXPECT_TRUE(b.ProbabilityDirty);
}

TEST(BuffModel, UnlocksIgnoreTheirValueAndUpgradeTheLiveCellsOfTheirColour) {
    std::vector<CellColor> upgraded;
    // The model calls this function with the colour whose cells are to be upgraded; the list keeps
    // the calls in order.
    BuffModel b([&](CellColor c) { upgraded.push_back(c); });
    game::ApplyPerkEffect(b, {PerkEffectType::ColorUnlocked, CellColor::Green, 99});
    game::ApplyPerkEffect(b, {PerkEffectType::ColorUnlocked, CellColor::Normal, 0});
    EXPECT_TRUE(b.IsUnlocked(CellColor::Green));
    EXPECT_TRUE(b.IsUnlocked(CellColor::Normal));
    EXPECT_FALSE(b.IsUnlocked(CellColor::Blue));
    EXPECT_EQ(upgraded, (std::vector<CellColor>{CellColor::Green}));  // Normal touches no cell
    for (auto table : Tables()) EXPECT_EQ((b.*table).at(CellColor::Green), 0);

    // The heal unlock ignores the colour it is given and upgrades Heart cells instead. It has its
    // own flag, so neither Blue nor Heart counts as an unlocked colour afterwards.
    game::ApplyPerkEffect(b, {PerkEffectType::HealUnlocked, CellColor::Blue, 5});
    EXPECT_TRUE(b.HealUnlocked());
    EXPECT_FALSE(b.IsUnlocked(CellColor::Blue));
    EXPECT_FALSE(b.IsUnlocked(CellColor::Heart));
    EXPECT_EQ(upgraded.back(), CellColor::Heart);
    // Unlocking again must leave the flag set, not toggle it.
    b.HealUnlock();
    EXPECT_TRUE(b.HealUnlocked());
}

TEST(BuffModel, HealAmountIgnoresItsColour) {
    BuffModel b;
    game::ApplyPerkEffect(b, {PerkEffectType::HealAmountPercent, CellColor::Blue, 25});
    game::ApplyPerkEffect(b, {PerkEffectType::HealAmountPercent, CellColor::Green, 10});
    // Both amounts go into one total, 25 + 10 = 35, although they came with different colours.
    EXPECT_EQ(b.HealAmountPercent, 35);
    for (auto table : Tables())
        for (CellColor c : game::kAllCellColors) EXPECT_EQ((b.*table).at(c), 0);
}

TEST(BuffModel, SpecialEffectsAreUnlockedOnceAndNoneChangesNothing) {
    BuffModel b;
    // PurpleBulletSplit comes twice and None adds nothing, so six calls leave four unlocked
    // effects.
    for (PerkEffectType t :
         {PerkEffectType::PurpleBulletSplit, PerkEffectType::NormalBulletExplosion,
          PerkEffectType::GreenBulletReflectSpawn, PerkEffectType::YellowBulletSpawnExplosion,
          PerkEffectType::PurpleBulletSplit, PerkEffectType::None})
        game::ApplyPerkEffect(b, {t, CellColor::Purple, 3});
    EXPECT_EQ(b.EffectUnlocked.size(), 4u);
    EXPECT_TRUE(b.EffectUnlocked.count(PerkEffectType::PurpleBulletSplit));
    EXPECT_TRUE(b.CustomTypes.empty());
    EXPECT_FALSE(b.IsUnlocked(CellColor::Purple));
}

TEST(BuffModel, CustomDamageIsGrantedOnceAndASecondGrantIsRefused) {
    BuffModel b;
    game::ApplyPerkEffect(b, {PerkEffectType::PurpleSmallBulletDamage, CellColor::Heart, 50});
    game::ApplyPerkEffect(b, {PerkEffectType::BlueTargetOnlyDamage, CellColor::Heart, 30});
    EXPECT_EQ(b.GetCustomBuffValue(PerkEffectType::PurpleSmallBulletDamage), 50);
    EXPECT_EQ(b.GetCustomBuffValue(PerkEffectType::BlueTargetOnlyDamage), 30);
    // A type that was never granted reads as 0 instead of throwing.
    EXPECT_EQ(b.GetCustomBuffValue(PerkEffectType::DamagePercent), 0);
    EXPECT_THROW(game::ApplyPerkEffect(b, {PerkEffectType::PurpleSmallBulletDamage, CellColor::Heart, 10}),
                 std::invalid_argument);
    // The refused grant must not touch the stored value: it stays 50, neither 60 nor 10.
    EXPECT_EQ(b.GetCustomBuffValue(PerkEffectType::PurpleSmallBulletDamage), 50);
}

TEST(BuffModel, AnUndefinedEffectTypeIsOutOfRangeAndChangesNothing) {
    for (int raw : {1, 55, 499, 1000, 1005, 2000, 2003, -1}) {
        BuffModel b;
        b.ProbabilityDirty = false;
        // The type has to be rejected before anything is written, which the checks below confirm
        // for the tables, the dirty flag and both sets of unlocked effects.
        EXPECT_THROW(game::ApplyPerkEffect(b, {PerkEffectType(raw), CellColor::Blue, 10}), std::out_of_range)
            << raw;
        for (auto table : Tables()) EXPECT_EQ((b.*table).at(CellColor::Blue), 0);
        EXPECT_FALSE(b.ProbabilityDirty);
        EXPECT_TRUE(b.EffectUnlocked.empty());
        EXPECT_TRUE(b.CustomTypes.empty());
    }
}

}  // namespace
