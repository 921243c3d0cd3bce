#include "game/common/perk_effect_type.h"

#include <initializer_list>

namespace game {

namespace {
using T = PerkEffectType;
const std::initializer_list<PerkEffectType> kAll = {
    T::None,
    T::DamagePercent,
    T::CellProbability,
    T::ColorUnlocked,
    T::ShootCount,
    T::RequiredGaugePercent,
    T::ScalePercent,
    T::ChainCount,
    T::BulletSpeedPercent,
    T::HealAmountPercent,
    T::PenetrationCount,
    T::BulletDistancePercent,
    T::HealUnlocked,
    T::PurpleBulletSplit,
    T::NormalBulletExplosion,
    T::GreenBulletReflectSpawn,
    T::YellowBulletSpawnExplosion,
    T::PurpleSmallBulletDamage,
    T::BlueTargetOnlyDamage,
};
}  // namespace

const std::initializer_list<PerkEffectType>& AllPerkEffectTypes() {
    return kAll;
}

std::optional<std::string_view> ToString(PerkEffectType type) {
    switch (type) {
        case T::None:
            return "None";
        case T::DamagePercent:
            return "DamagePercent";
        case T::CellProbability:
            return "CellProbability";
        case T::ColorUnlocked:
            return "ColorUnlocked";
        case T::ShootCount:
            return "ShootCount";
        case T::RequiredGaugePercent:
            return "RequiredGaugePercent";
        case T::ScalePercent:
            return "ScalePercent";
        case T::ChainCount:
            return "ChainCount";
        case T::BulletSpeedPercent:
            return "BulletSpeedPercent";
        case T::HealAmountPercent:
            return "HealAmountPercent";
        case T::PenetrationCount:
            return "PenetrationCount";
        case T::BulletDistancePercent:
            return "BulletDistancePercent";
        case T::HealUnlocked:
            return "HealUnlocked";
        case T::PurpleBulletSplit:
            return "PurpleBulletSplit";
        case T::NormalBulletExplosion:
            return "NormalBulletExplosion";
        case T::GreenBulletReflectSpawn:
            return "GreenBulletReflectSpawn";
        case T::YellowBulletSpawnExplosion:
            return "YellowBulletSpawnExplosion";
        case T::PurpleSmallBulletDamage:
            return "PurpleSmallBulletDamage";
        case T::BlueTargetOnlyDamage:
            return "BlueTargetOnlyDamage";
    }
    return std::nullopt;
}

std::optional<PerkEffectType> ParsePerkEffectType(std::string_view name) {
    for (PerkEffectType t : kAll)
        if (ToString(t) == name) return t;
    return std::nullopt;
}

}  // namespace game
