/*
 * Applies one perk effect to the battle's buffs by its type. Numeric effects add to what is
 * already there, unlocks switch something on, and the custom damage types may be granted only
 * once. Each case returns, so reaching the end means an unknown type, which throws.
 */
#include "game/perks/perk_effect.h"

#include <string>

namespace game {

void ApplyPerkEffect(BuffModel& buffs, const PerkEffectData& effect) {
    using T = PerkEffectType;
    const CellColor c = effect.Color;
    const int v = effect.Value;
    switch (effect.Type) {
        case T::None:
            return;
        case T::DamagePercent:
            // Grants add up per colour: 10 and then 15 raise the entry by 25.
            buffs.AttackPercent[c] += v;
            return;
        case T::CellProbability:
            buffs.AddCellProbability(c, v);
            return;
        case T::ColorUnlocked:
            buffs.Unlock(c);
            return;
        case T::ShootCount:
            buffs.ShootCount[c] += v;
            return;
        case T::RequiredGaugePercent:
            buffs.RequiredGaugePercent[c] += v;
            return;
        case T::ScalePercent:
            buffs.ScalePercent[c] += v;
            return;
        case T::ChainCount:
            buffs.ChainCount[c] += v;
            return;
        case T::BulletSpeedPercent:
            buffs.BulletSpeedPercent[c] += v;
            return;
        case T::HealAmountPercent:
            // One total for healing as a whole, so the effect's colour is not used.
            buffs.HealAmountPercent += v;
            return;
        case T::PenetrationCount:
            buffs.PenetrationCount[c] += v;
            return;
        case T::BulletDistancePercent:
            buffs.BulletDistancePercent[c] += v;
            return;
        case T::HealUnlocked:
            buffs.HealUnlock();
            return;
        case T::PurpleBulletSplit:
        case T::NormalBulletExplosion:
        case T::GreenBulletReflectSpawn:
        case T::YellowBulletSpawnExplosion:
            // Only the type is recorded; the effect's colour and value play no part.
            buffs.EffectUnlocked.insert(effect.Type);
            return;
        case T::PurpleSmallBulletDamage:
        case T::BlueTargetOnlyDamage:
            // emplace does not overwrite, so on a second grant the first value stays and the
            // failed insert is reported as an exception.
            if (!buffs.CustomTypes.emplace(effect.Type, v).second)
                throw std::invalid_argument("custom damage type " + std::to_string(int(effect.Type)) +
                                            " is already granted");
            return;
    }
    throw std::out_of_range("perk effect type " + std::to_string(int(effect.Type)) + " is out of range");
}

}  // namespace game
