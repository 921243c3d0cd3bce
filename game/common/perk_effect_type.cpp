/*
 * Keeps the one table that ties perk effect types to their authored names, and reads it from value
 * to name. ToString searches the same table that PerkEffectTypeNames hands out, so a spelling
 * changed there changes both directions of lookup.
 */
#include "game/common/perk_effect_type.h"

namespace game {

// The table is built on the first call and shared by later ones, so it is ready even for a caller
// running during static initialisation. A type left out of the list still compiles but has no
// name: ToString then gives nullopt.
const data::NameTable<PerkEffectType>& PerkEffectTypeNames() {
    using T = PerkEffectType;
    // None is what a projectile's gate or damage type reads when nothing is named.
    static const data::NameTable<PerkEffectType> table("effect types",
                                                       {
                                                           {"None", T::None, /*Kept=*/true},
                                                           {"DamagePercent", T::DamagePercent},
                                                           {"CellProbability", T::CellProbability},
                                                           {"ColorUnlocked", T::ColorUnlocked},
                                                           {"ShootCount", T::ShootCount},
                                                           {"RequiredGaugePercent", T::RequiredGaugePercent},
                                                           {"ScalePercent", T::ScalePercent},
                                                           {"ChainCount", T::ChainCount},
                                                           {"BulletSpeedPercent", T::BulletSpeedPercent},
                                                           {"HealAmountPercent", T::HealAmountPercent},
                                                           {"PenetrationCount", T::PenetrationCount},
                                                           {"BulletDistancePercent", T::BulletDistancePercent},
                                                           {"HealUnlocked", T::HealUnlocked},
                                                           {"PurpleBulletSplit", T::PurpleBulletSplit},
                                                           {"NormalBulletExplosion", T::NormalBulletExplosion},
                                                           {"GreenBulletReflectSpawn", T::GreenBulletReflectSpawn},
                                                           {"YellowBulletSpawnExplosion", T::YellowBulletSpawnExplosion},
                                                           {"PurpleSmallBulletDamage", T::PurpleSmallBulletDamage},
                                                           {"BlueTargetOnlyDamage", T::BlueTargetOnlyDamage},
                                                       });
    return table;
}

// The view points at a string literal from the table, so it stays valid after the call;
// T::ShootCount, for example, gives "ShootCount".
std::optional<std::string_view> ToString(PerkEffectType type) {
    const char* name = PerkEffectTypeNames().NameOf(type);
    // Checked before the view is made, because building a string_view from a null pointer is
    // undefined behaviour.
    if (!name) return std::nullopt;
    return std::string_view(name);
}

}  // namespace game
