// What one perk effect changes. The values are fixed (authored records name them).
#pragma once

#include <optional>
#include <string_view>

#include "game/common/name_table.h"

namespace game {

enum class PerkEffectType {
    None = 0,
    DamagePercent = 10,
    CellProbability = 20,
    ColorUnlocked = 30,
    ShootCount = 40,
    RequiredGaugePercent = 50,
    ScalePercent = 60,
    ChainCount = 70,
    BulletSpeedPercent = 80,
    HealAmountPercent = 90,
    PenetrationCount = 100,
    BulletDistancePercent = 110,
    HealUnlocked = 500,
    PurpleBulletSplit = 1001,
    NormalBulletExplosion = 1002,
    GreenBulletReflectSpawn = 1003,
    YellowBulletSpawnExplosion = 1004,
    PurpleSmallBulletDamage = 2001,
    BlueTargetOnlyDamage = 2002,
};

// The special projectile effects (1001 to 1004), unlocked once.
constexpr bool IsSpecialEffect(PerkEffectType t) {
    return int(t) >= 1001 && int(t) <= 1004;
}
// The custom damage bonuses (2001, 2002), each granted at most once per battle.
constexpr bool IsCustomDamage(PerkEffectType t) {
    return t == PerkEffectType::PurpleSmallBulletDamage || t == PerkEffectType::BlueTargetOnlyDamage;
}

// The authored name of every defined value, in ascending order of value.
const data::NameTable<PerkEffectType>& PerkEffectTypeNames();
// Names of the defined values; nullopt for any other number.
std::optional<std::string_view> ToString(PerkEffectType type);

}  // namespace game
