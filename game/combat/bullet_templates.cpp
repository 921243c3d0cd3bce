/*
 * Reads the projectile, explosion and effect templates from JSON and registers them with the
 * engine as builders of objects. Each behaviour component has a settings struct whose Members
 * drives the reading and whose Apply copies the values onto a component. BulletComponentTypes maps
 * the file's type names to readers, and each reader gives back a function that adds the configured
 * component to an object. ReadSet loads the file, resolves names, refuses spawn loops and matches
 * colours before it hands out a set; RegisterBulletTemplates then wraps each template in a
 * function that builds one copy.
 */
#include "game/combat/bullet_templates.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/bullet_attack_basic.h"
#include "game/combat/bullet_attack_chain.h"
#include "game/combat/bullet_attack_only_taget.h"
#include "game/combat/bullet_base.h"
#include "game/combat/bullet_duration.h"
#include "game/combat/bullet_max_distance.h"
#include "game/combat/bullet_move_direction.h"
#include "game/combat/bullet_move_to_position.h"
#include "game/combat/bullet_move_to_target.h"
#include "game/combat/bullet_spawn_a_obj_when_despawn.h"
#include "game/combat/bullet_spawn_bullet_when_attack.h"
#include "game/combat/bullet_spawn_bullet_when_reflect.h"
#include "game/combat/bullet_spawn_obj_when_hit.h"
#include "game/combat/bullet_vfx.h"
#include "game/combat/explosion.h"
#include "game/reading/data_root.h"
#include "game/reading/definition.h"

namespace game {

namespace bullet_defs {

using data::Member;
using Adder = std::function<void(engine::Object&)>;

// Relative to the data directory handed to LoadBulletTemplates.
constexpr const char* kFileName = "bullets/bullet_templates.json";
// The tables the file's names are looked up in; any template of the file is in the last.
constexpr const char* kProjectiles = "projectile template";
constexpr const char* kExplosions = "explosion template";
constexpr const char* kEffects = "effect template";
constexpr const char* kAnyTemplate = "template of this file";
constexpr const char* kOptionalTemplate = "the name of a template of this file, or \"\" for none";
constexpr const char* kRequiredTemplate = "the name of a template of this file";
// The ranges the battle can run with; generous, so tuning never meets them.
constexpr double kMaxSeconds = 600.0;
constexpr double kMaxWorldSize = 100.0;
constexpr double kMaxDistance = 1000.0;
constexpr double kMaxSpeed = 1000.0;
constexpr double kMaxFactor = 1000.0;
// Copies and chained targets of one projectile: each is an object of its own.
constexpr double kMaxCopies = 100.0;

// The rule behind every UnlockBy member. It takes the enum as an int, the form in which Only hands
// it over.
bool GateOrNone(int t) {
    return PerkEffectType(t) == PerkEffectType::None || IsSpecialEffect(PerkEffectType(t));
}
bool CustomDamageOrNone(int t) {
    return PerkEffectType(t) == PerkEffectType::None || IsCustomDamage(PerkEffectType(t));
}
// Written out by hand, so a change to what IsSpecialEffect accepts does not reach this text by
// itself.
constexpr const char* kGateExpected =
    "None or a special effect: PurpleBulletSplit, NormalBulletExplosion, GreenBulletReflectSpawn, "
    "YellowBulletSpawnExplosion";

// Every component's settings carry the "Type" that chose it.
struct ComponentDef {
    // Listed again in each struct's Members, yet no Apply reads it: by then
    // CustomValue<BulletTemplate::Part> has used it to pick the struct.
    std::string Type;
};

// The field initialisers are the values used when the file leaves a member out. Apply copies every
// field, so they also override the component's own defaults and should be kept equal to them.
struct MoveDirectionDef : ComponentDef {
    bool ReflectOnBoard = false;
    std::string reflectionVfx;
    static constexpr auto Members() {
        using D = MoveDirectionDef;
        return std::tuple{Member{"Type", &D::Type}, Member{"ReflectOnBoard", &D::ReflectOnBoard},
                          Member{"reflectionVfx", &D::reflectionVfx}.Expect(kOptionalTemplate).RefersTo(kAnyTemplate)};
    }
    void Apply(BulletMoveDirection& c) const {
        c.ReflectOnBoard = ReflectOnBoard;
        c.reflectionVfx = reflectionVfx;
    }
};

struct MoveToPositionDef : ComponentDef {
    bool DespawnAfterTargetReached = false;
    static constexpr auto Members() {
        using D = MoveToPositionDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"DespawnAfterTargetReached", &D::DespawnAfterTargetReached}};
    }
    void Apply(BulletMoveToPosition& c) const { c.DespawnAfterTargetReached = DespawnAfterTargetReached; }
};

// There is nothing to set, but ReadComponent calls Apply on every settings struct, so the empty
// one is needed to compile.
struct MoveToTargetDef : ComponentDef {
    static constexpr auto Members() { return std::tuple{Member{"Type", &MoveToTargetDef::Type}}; }
    void Apply(BulletMoveToTarget&) const {}
};

struct DurationDef : ComponentDef {
    // Only a placeholder: the member is required and must be above 0, so a shot never gets this 0.
    float Duration = 0.0f;
    static constexpr auto Members() {
        using D = DurationDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"Duration", &D::Duration}.Required().Above(0).AtMost(kMaxSeconds).Expect(
                              "seconds above 0")};
    }
    void Apply(BulletDuration& c) const { c.Duration = Duration; }
};

struct MaxDistanceDef : ComponentDef {
    float MaxDistance = 0.0f;
    static constexpr auto Members() {
        using D = MaxDistanceDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"MaxDistance", &D::MaxDistance}.Required().Above(0).AtMost(kMaxDistance).Expect(
                              "world units above 0")};
    }
    void Apply(BulletMaxDistance& c) const { c.MaxDistance = MaxDistance; }
};

struct AttackBasicDef : ComponentDef {
    // Here 0 means no limit, the opposite of Count in the spawning components, where 0 means the
    // component never acts.
    int MaxCount = 0;
    int SlowTurn = 0;
    static constexpr auto Members() {
        using D = AttackBasicDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"MaxCount", &D::MaxCount}.Required().Between(0, 1000).Expect(
                              "a hit count >= 0 (0 for no limit)"),
                          Member{"SlowTurn", &D::SlowTurn}.Between(0, 1000).Expect("enemy phases >= 0")};
    }
    void Apply(BulletAttackBasic& c) const {
        c.MaxCount = MaxCount;
        c.SlowTurn = SlowTurn;
    }
};

struct AttackChainDef : ComponentDef {
    // Counts targets, so the smallest value allowed is 1, not 0. The upper limit is kMaxCopies,
    // 100.
    int TargetChainCount = 1;
    std::string targetReachVfx;
    static constexpr auto Members() {
        using D = AttackChainDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"TargetChainCount", &D::TargetChainCount}.Required().Between(1, kMaxCopies).Expect(
                              "a number of targets >= 1"),
                          Member{"targetReachVfx", &D::targetReachVfx}.Expect(kOptionalTemplate).RefersTo(kAnyTemplate)};
    }
    void Apply(BulletAttackChain& c) const {
        c.TargetChainCount = TargetChainCount;
        c.targetReachVfx = targetReachVfx;
    }
};

struct AttackOnlyTargetDef : ComponentDef {
    // Stays true when the file leaves it out; a template has to write false to turn it off.
    bool ReservedAttack = true;
    static constexpr auto Members() {
        using D = AttackOnlyTargetDef;
        return std::tuple{Member{"Type", &D::Type}, Member{"ReservedAttack", &D::ReservedAttack}};
    }
    void Apply(BulletAttackOnlyTaget& c) const { c.ReservedAttack = ReservedAttack; }
};

struct SpawnWhenDespawnDef : ComponentDef {
    // May name a projectile, an explosion or an effect, since it is looked up among all templates
    // of the file. That is why the spawn loop check collects it too.
    std::string obj;
    static constexpr auto Members() {
        using D = SpawnWhenDespawnDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"obj", &D::obj}.Required().Expect(kRequiredTemplate).NotEmpty().RefersTo(kAnyTemplate)};
    }
    void Apply(BulletSpawnAObjWhenDespawn& c) const { c.obj = obj; }
};

struct SpawnWhenAttackDef : ComponentDef {
    // Each entry is read through DefinitionOf<BulletSpawnBullet>. At the limits, 100 entries on
    // each of 100 hits, one projectile could send out 10000 others.
    std::vector<BulletSpawnBullet> Bullets;
    PerkEffectType UnlockBy = PerkEffectType::None;
    // This is the starting value given to every copy; the component counts its own down, so the
    // copies do not share it. A 0 is accepted and makes the component do nothing.
    int Count = 1;
    static constexpr auto Members() {
        using D = SpawnWhenAttackDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"Bullets", &D::Bullets}
                              .Required()
                              .Expect("a list of {\"Angle\": degrees, \"Bullet\": projectile template}")
                              .AtMostItems(100),
                          Member{"UnlockBy", &D::UnlockBy}.Only(GateOrNone).Expect(kGateExpected),
                          Member{"Count", &D::Count}.Between(0, kMaxCopies).Expect("how many times it spawns, >= 0")};
    }
    void Apply(BulletSpawnBulletWhenAttack& c) const {
        c.Bullets = Bullets;
        c.UnlockBy = UnlockBy;
        c.Count = Count;
    }
};

struct SpawnWhenReflectDef : ComponentDef {
    // Looked up among the projectiles alone, because SpawnBullet throws for a template without a
    // BulletBase. A wrong name is thus refused at load rather than at the first bounce.
    std::string spawnBullet;
    PerkEffectType UnlockBy = PerkEffectType::None;
    static constexpr auto Members() {
        using D = SpawnWhenReflectDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"spawnBullet", &D::spawnBullet}
                              .Required()
                              .Expect(kRequiredTemplate)
                              .NotEmpty()
                              .RefersTo(kProjectiles),
                          Member{"UnlockBy", &D::UnlockBy}.Only(GateOrNone).Expect(kGateExpected)};
    }
    void Apply(BulletSpawnBulletWhenReflect& c) const {
        c.spawnBullet = spawnBullet;
        c.UnlockBy = UnlockBy;
    }
};

// Unlike the component that spawns on a bounce, this one instantiates obj directly, so any kind of
// template may be named.
struct SpawnWhenHitDef : ComponentDef {
    std::string obj;
    PerkEffectType UnlockBy = PerkEffectType::None;
    int Count = 1;
    static constexpr auto Members() {
        using D = SpawnWhenHitDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"obj", &D::obj}.Required().Expect(kRequiredTemplate).NotEmpty().RefersTo(kAnyTemplate),
                          Member{"UnlockBy", &D::UnlockBy}.Only(GateOrNone).Expect(kGateExpected),
                          Member{"Count", &D::Count}.Between(0, kMaxCopies).Expect("how many times it spawns, >= 0")};
    }
    void Apply(BulletSpawnObjWhenHit& c) const {
        c.obj = obj;
        c.UnlockBy = UnlockBy;
        c.Count = Count;
    }
};

struct VfxDef : ComponentDef {
    // Each of the three may be left out on its own and then stays empty, which stands for no
    // effect.
    std::string DestroyVfx, HitFirstVfx, HitPenetrateVfx;
    static constexpr auto Members() {
        using D = VfxDef;
        return std::tuple{Member{"Type", &D::Type},
                          Member{"DestroyVfx", &D::DestroyVfx}.Expect(kOptionalTemplate).RefersTo(kAnyTemplate),
                          Member{"HitFirstVfx", &D::HitFirstVfx}.Expect(kOptionalTemplate).RefersTo(kAnyTemplate),
                          Member{"HitPenetrateVfx", &D::HitPenetrateVfx}.Expect(kOptionalTemplate).RefersTo(
                              kAnyTemplate)};
    }
    void Apply(BulletVfx& c) const {
        c.DestroyVfx = DestroyVfx;
        c.HitFirstVfx = HitFirstVfx;
        c.HitPenetrateVfx = HitPenetrateVfx;
    }
};

// One behaviour component: its settings read now, added to each copy later.
template <class Def, class Component>
Adder ReadComponent(data::Loader& loader, const data::JsonNode& node) {
    // Read while the file loads, so a bad setting is reported then and not when the first copy is
    // fired.
    const Def def = loader.Read<Def>(node);
    // The settings are captured by value, as the adder is called long after this function has
    // returned, once for every copy made. Inside, def.Apply writes them onto the new component.
    return [def](engine::Object& o) { o.AddComponentWith<Component>([&](Component& c) { def.Apply(c); }); };
}

// No colour is required: one left out stays an empty string, and ReadSet then leaves it out of the
// map.
struct ColorProjectilesDef {
    std::string Heart, Blue, Purple, Yellow, Green, Normal;
    static constexpr auto Members() {
        using D = ColorProjectilesDef;
        constexpr const char* kExpected = "a projectile template";
        return std::tuple{Member{"Heart", &D::Heart}.Expect(kExpected).RefersTo(kProjectiles),
                          Member{"Blue", &D::Blue}.Expect(kExpected).RefersTo(kProjectiles),
                          Member{"Purple", &D::Purple}.Expect(kExpected).RefersTo(kProjectiles),
                          Member{"Yellow", &D::Yellow}.Expect(kExpected).RefersTo(kProjectiles),
                          Member{"Green", &D::Green}.Expect(kExpected).RefersTo(kProjectiles),
                          Member{"Normal", &D::Normal}.Expect(kExpected).RefersTo(kProjectiles)};
    }
    // The reference points into this object, so it is good only as long as the definition read
    // from the file.
    const std::string& Of(CellColor c) const {
        switch (c) {
            case CellColor::Heart:
                return Heart;
            case CellColor::Blue:
                return Blue;
            case CellColor::Purple:
                return Purple;
            case CellColor::Yellow:
                return Yellow;
            case CellColor::Green:
                return Green;
            // The switch has no default label, so a compiler can warn when a new colour is not
            // handled. Normal leaves the switch and shares the final return with any value outside
            // the enum.
            case CellColor::Normal:
                break;
        }
        return Normal;
    }
};

// Explosions and Effects may be missing and then load as empty lists; the projectiles and the
// colour table must be there.
struct BulletsFile {
    std::vector<BulletTemplate> Projectiles;
    std::vector<ExplosionTemplate> Explosions;
    std::vector<EffectTemplate> Effects;
    ColorProjectilesDef ColorProjectiles;
    static constexpr auto Members() {
        using D = BulletsFile;
        return std::tuple{
            Member{"Projectiles", &D::Projectiles}
                .Required()
                .Expect("a list of projectiles")
                .NotEmpty("a list of at least one projectile")
                .AtMostItems(1000),
            Member{"Explosions", &D::Explosions}.Expect("a list of explosions").AtMostItems(1000),
            Member{"Effects", &D::Effects}.Expect("a list of effects").AtMostItems(1000),
            Member{"ColorProjectiles", &D::ColorProjectiles}.Required().Expect(
                "an object naming each attack's projectile")};
    }
};

}  // namespace bullet_defs

}  // namespace game

namespace game::data {

// The specialisations in this namespace stand ahead of BulletComponentTypes and ReadSet, whose
// reads instantiate them: C++ wants a specialisation declared before the first use that would
// instantiate the general template. No member here is required, so a template can state only the
// parts of its look that differ from the defaults in BulletVisual.
template <>
struct DefinitionOf<BulletVisual> {
    using V = BulletVisual;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Sprite", &V::Sprite}.Expect("a picture path under assets/").Picture(),
            Member{"Size", &V::Size}.Above(0).AtMost(bullet_defs::kMaxWorldSize).Expect(
                "a size in world units as two numbers above 0 (width, height)"),
            Member{"Tint", &V::Tint},
            Member{"SortingOrder", &V::SortingOrder}.Between(-10000, 10000),
            Member{"TrailTime", &V::TrailTime}.Between(0, bullet_defs::kMaxSeconds).Expect("seconds >= 0"),
            Member{"TrailWidth", &V::TrailWidth}.Between(0, bullet_defs::kMaxWorldSize).Expect("world units >= 0"),
            Member{"TrailColor", &V::TrailColor}};
    }
};

// Both members are required, so a shot that goes straight on has to say so with an Angle of 0.
// With an Angle of 90, a heading of (1, 0) becomes (0, 1).
template <>
struct DefinitionOf<BulletSpawnBullet> {
    static constexpr auto Members() {
        return std::tuple{
            Member{"Angle", &BulletSpawnBullet::Angle}.Required().Between(-360, 360).Expect("an angle in degrees"),
            Member{"Bullet", &BulletSpawnBullet::Bullet}.Required().Expect("a projectile template").NotEmpty().RefersTo(
                bullet_defs::kProjectiles)};
    }
};

// Reads one entry of a template's Components list in two passes: first only its Type, to find the
// reader, then the whole entry through that reader. The result keeps the type name, the function
// that adds the component and the names of the templates it spawns.
template <>
struct CustomValue<BulletTemplate::Part> {
    static std::string Expected(const MemberRule&) { return "a behaviour component"; }
    static void Read(Loader& loader, const JsonNode& node, BulletTemplate::Part& out, const MemberRule&) {
        // Built from the table itself, so the message lists a new component type as soon as it has
        // a row there.
        const std::string choices = "a component type, " + BulletComponentTypes().Choices();
        JsonNode type = node.Member("Type", choices);
        out.Type = type.String(choices);
        const BulletComponentReader* reader = BulletComponentTypes().Find(out.Type);
        // Has to come before the reader is called, since an unknown type leaves the pointer null.
        if (!reader) type.Fail(choices);
        // The whole entry goes in, Type included, which is why every settings struct lists that
        // member.
        out.Add = (*reader)(loader, node);
        // What it spawns, for the check that no shot spawns itself again down the line (the
        // members were read and checked by its own definition just now).
        const nlohmann::ordered_json& raw = node.Value();
        // Goes by member name and not by component type: obj belongs to the despawn and hit
        // spawners, spawnBullet to the bounce spawner. A new component that spawns shots under
        // another member name has to be added here, or RefuseSpawnCycles will not see it.
        for (const char* member : {"obj", "spawnBullet"})
            if (auto it = raw.find(member); it != raw.end() && it->is_string()) out.Spawns.push_back(it->get<std::string>());
        if (auto it = raw.find("Bullets"); it != raw.end() && it->is_array())
            for (const nlohmann::ordered_json& b : *it)
                if (auto name = b.find("Bullet"); name != b.end() && name->is_string())
                    out.Spawns.push_back(name->get<std::string>());
    }
};

// Id is entered as a key in the table of projectiles, where members such as spawnBullet and the
// colour table look their names up. Damage, speed and size may be 0 but must be written out;
// CustomDamageBuffType, DespawnDelay and Visual can be omitted.
template <>
struct DefinitionOf<BulletTemplate> {
    using T = BulletTemplate;
    static constexpr auto Members() {
        using namespace bullet_defs;
        return std::tuple{
            Member{"Id", &T::Id}.Required().Expect("a template name").NotEmpty().Key(kProjectiles, "name"),
            Member{"Color", &T::Color}.Required(),
            Member{"CustomDamageBuffType", &T::CustomDamageBuffType}.Only(CustomDamageOrNone).Expect(
                "None, PurpleSmallBulletDamage or BlueTargetOnlyDamage"),
            Member{"DamageMultiplier", &T::DamageMultiplier}.Required().Between(0, kMaxFactor).Expect(
                "a share of the basic attack >= 0"),
            Member{"Speed", &T::Speed}.Required().Between(0, kMaxSpeed).Expect("world units per second >= 0"),
            Member{"Size", &T::Size}.Required().Between(0, kMaxWorldSize).Expect("a hit radius >= 0"),
            Member{"DespawnDelay", &T::DespawnDelay}.Between(0, kMaxSeconds).Expect("seconds >= 0"),
            Member{"Visual", &T::Visual},
            Member{"Components", &T::Components}.Required().Expect("a list of behaviour components").AtMostItems(32)};
    }
    // A shot with nothing that hits never hurts a monster; one with nothing that ends it flies on for
    // ever, and every turn adds more.
    static void Check(BulletTemplate& t, const Place& place, Loader&) {
        // True as soon as one component is of one of the listed types; an empty Components list
        // gives false.
        auto has = [&t](std::initializer_list<std::string_view> types) {
            for (const BulletTemplate::Part& part : t.Components)
                for (std::string_view type : types)
                    if (part.Type == type) return true;
            return false;
        };
        // The names are compared as text. A new component that hits must be added to this list and
        // its message, or a template with no other attack is refused.
        if (!has({"BulletAttackBasic", "BulletAttackChain", "BulletAttackOnlyTaget"}))
            place.Refuse("Components", "no component that hits (BulletAttackBasic, BulletAttackChain or "
                                       "BulletAttackOnlyTaget); the shot could never hurt a monster");
        if (!has({"BulletDuration", "BulletMaxDistance", "BulletMoveToPosition"}))
            place.Refuse("Components", "no component that ends the shot (BulletDuration, BulletMaxDistance or "
                                       "BulletMoveToPosition); a shot that misses would fly for ever");
    }
};

// The range must be above 0 while destroyAfter may be 0. There is no Components list, so an
// explosion is never the source of a spawn in the loop check.
template <>
struct DefinitionOf<ExplosionTemplate> {
    using T = ExplosionTemplate;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Id", &T::Id}.Required().Expect("a template name").NotEmpty().Key(bullet_defs::kExplosions, "name"),
            Member{"Color", &T::Color}.Required(),
            Member{"damageMultiplier", &T::damageMultiplier}.Required().Between(0, bullet_defs::kMaxFactor).Expect(
                "a share of the basic attack >= 0"),
            Member{"destroyAfter", &T::destroyAfter}.Required().Between(0, bullet_defs::kMaxSeconds).Expect(
                "seconds >= 0"),
            Member{"range", &T::range}.Required().Above(0).AtMost(bullet_defs::kMaxWorldSize).Expect(
                "a blast radius above 0"),
            Member{"Visual", &T::Visual}};
    }
};

// Lifetime is required and above 0 because the registered builder uses it as the delay after which
// each copy is destroyed.
template <>
struct DefinitionOf<EffectTemplate> {
    using T = EffectTemplate;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Id", &T::Id}.Required().Expect("a template name").NotEmpty().Key(bullet_defs::kEffects, "name"),
            Member{"Lifetime", &T::Lifetime}.Required().Above(0).AtMost(bullet_defs::kMaxSeconds).Expect(
                "seconds above 0"),
            Member{"Visual", &T::Visual}};
    }
};

}  // namespace game::data

namespace game {

// The row names are the Type strings of the file, so renaming one breaks the templates that use
// it. A new component needs a settings struct with Members and Apply, and a row that pairs the
// two; the loader and the registration need no change.
const data::NameTable<BulletComponentReader>& BulletComponentTypes() {
    using namespace bullet_defs;
    // Listed but used by no shipped template: kept for the authors, who have had them before.
    constexpr bool kKept = true;
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // good.
    static const data::NameTable<BulletComponentReader> table(
        "bullet component types",
        {
            {"BulletMoveDirection", &ReadComponent<MoveDirectionDef, BulletMoveDirection>},
            {"BulletMoveToPosition", &ReadComponent<MoveToPositionDef, BulletMoveToPosition>, kKept},
            {"BulletMoveToTarget", &ReadComponent<MoveToTargetDef, BulletMoveToTarget>},
            {"BulletDuration", &ReadComponent<DurationDef, BulletDuration>},
            {"BulletMaxDistance", &ReadComponent<MaxDistanceDef, BulletMaxDistance>},
            {"BulletAttackBasic", &ReadComponent<AttackBasicDef, BulletAttackBasic>},
            {"BulletAttackChain", &ReadComponent<AttackChainDef, BulletAttackChain>},
            {"BulletAttackOnlyTaget", &ReadComponent<AttackOnlyTargetDef, BulletAttackOnlyTaget>},
            {"BulletSpawnAObjWhenDespawn", &ReadComponent<SpawnWhenDespawnDef, BulletSpawnAObjWhenDespawn>, kKept},
            {"BulletSpawnBulletWhenAttack", &ReadComponent<SpawnWhenAttackDef, BulletSpawnBulletWhenAttack>},
            {"BulletSpawnBulletWhenReflect", &ReadComponent<SpawnWhenReflectDef, BulletSpawnBulletWhenReflect>},
            {"BulletSpawnObjWhenHit", &ReadComponent<SpawnWhenHitDef, BulletSpawnObjWhenHit>},
            {"BulletVfx", &ReadComponent<VfxDef, BulletVfx>},
        });
    return table;
}

namespace {

// A shot that spawns itself, directly or through the shots it spawns, makes more with every hit or
// bounce: a few turns of it and the battle drowns.
void RefuseSpawnCycles(const std::vector<BulletTemplate>& shots, const data::JsonNode& root) {
    // Gives -1 for the name of an explosion or an effect, which the walk then passes over. The
    // search is linear, at most 1000 projectiles per name.
    auto indexOf = [&shots](const std::string& id) {
        for (size_t i = 0; i < shots.size(); ++i)
            if (shots[i].Id == id) return int(i);
        return -1;
    };
    // New is not reached yet, Open is on the path being walked, Done has been followed to its end
    // without a loop. Meeting an Open shot is what proves a loop; meeting a Done one is harmless,
    // as when two shots both spawn a third.
    enum class Mark { New, Open, Done };
    std::vector<Mark> marks(shots.size(), Mark::New);
    std::vector<std::string> path;
    // A std::function because the walk calls itself by name. It holds its surroundings by
    // reference, which is fine as it never leaves this function.
    std::function<void(size_t)> visit = [&](size_t i) {
        marks[i] = Mark::Open;
        path.push_back(shots[i].Id);
        for (const BulletTemplate::Part& part : shots[i].Components)
            for (const std::string& spawned : part.Spawns) {
                const int j = indexOf(spawned);
                if (j < 0 || marks[size_t(j)] == Mark::Done) continue;
                // If A spawns B and B spawns A, the walk opens A, then B, then finds A open: loop
                // becomes "A -> B -> " and the message closes it with A.
                if (marks[size_t(j)] == Mark::Open) {
                    std::string loop;
                    // Starts at the repeated shot, not at the start of the path: for X -> A -> B
                    // -> A, X only leads into the loop and is left out.
                    for (auto it = std::find(path.begin(), path.end(), spawned); it != path.end(); ++it) loop += *it + " -> ";
                    // The index serves for the file as well, because the shots are in the order of
                    // the Projectiles list. The walk counts on Refuse not returning: going on
                    // would visit the open shot again without end.
                    data::Place(data::Place(root).Item("Projectiles", size_t(j)))
                        .Refuse("Components", "\"" + spawned + "\" spawns itself again (" + loop + spawned +
                                                  "): every copy would make more without end");
                }
                visit(size_t(j));
            }
        // Taken off in step with the push above, so path holds just the open shots.
        path.pop_back();
        marks[i] = Mark::Done;
    };
    // Starts anew from each shot not reached so far, as a loop need not be connected to the first
    // projectile.
    for (size_t i = 0; i < shots.size(); ++i)
        if (marks[i] == Mark::New) visit(i);
}

// The common end of both loading functions. The order matters: the names are gathered before the
// references are checked, and the loop and colour checks come after, when the names are known to
// resolve.
BulletTemplateSet ReadSet(const data::DataFile& file, const std::string& assetsDirectory) {
    using namespace bullet_defs;
    data::Loader loader;
    // Text parsed without a folder has no pictures beside it to look for, so only the other rules
    // are applied.
    if (assetsDirectory.empty())
        loader.SkipPictureCheck();
    else
        loader.SetAssetsDirectory(assetsDirectory);
    BulletsFile read = loader.Read<BulletsFile>(file.Root());
    // Puts the ids of all three kinds into one table, the one that obj and the effect members
    // refer to. The separate tables are filled by the Key rule while reading.
    auto gather = [&loader](const auto& list) {
        for (const auto& t : list) loader.Add(kAnyTemplate, t.Id);
    };
    gather(read.Projectiles);
    gather(read.Explosions);
    gather(read.Effects);
    // Waits until here because a template may name one that stands later in the file or in another
    // list.
    loader.CheckReferences();

    RefuseSpawnCycles(read.Projectiles, file.Root());

    BulletTemplateSet set;
    // From here on the lists live in set, so the lookup below searches set and not read, whose
    // vectors have been moved from. The colour table stays in read and can still be used.
    set.Projectiles = std::move(read.Projectiles);
    set.Explosions = std::move(read.Explosions);
    set.Effects = std::move(read.Effects);
    // The place in the file that a colour mismatch is reported at.
    const data::Place colors(file.Root().Member("ColorProjectiles", ""));
    for (CellColor c : kAllCellColors) {
        const std::string& id = read.ColorProjectiles.Of(c);
        // A colour without a projectile gets no entry, and ProjectileFor answers with an empty
        // string for it.
        if (id.empty()) continue;
        // Used below without a null check: CheckReferences has already matched the name against
        // the projectiles.
        const BulletTemplate* t = set.FindProjectile(id);
        // The buffs a projectile takes are its own colour's; firing another colour's would be a slip.
        if (t->Color != c)
            colors.Refuse(ToString(c), "\"" + id + "\" is a " + std::string(ToString(t->Color)) + " projectile, not " +
                                           std::string(ToString(c)));
        set.ColorProjectiles[c] = id;
    }
    return set;
}

// With an empty builder the object gets no picture or trail but is otherwise complete, so a battle
// can run without drawing.
void BuildVisual(const BulletVisualBuilder& visuals, engine::Object& root, engine::Object& visual,
                 const BulletVisual& look) {
    if (visuals) visuals(root, visual, look);
}

}  // namespace

// Compares the whole type name, upper and lower case included.
bool BulletTemplate::Has(const std::string& type) const {
    for (const Part& p : Components)
        if (p.Type == type) return true;
    return false;
}

// Returns a copy; an empty string means that the colour has no projectile.
std::string BulletTemplateSet::ProjectileFor(CellColor color) const {
    auto it = ColorProjectiles.find(color);
    return it != ColorProjectiles.end() ? it->second : std::string();
}

// Null when no projectile has the id. The pointer leads into the Projectiles list and is lost when
// the list changes or the set goes away.
const BulletTemplate* BulletTemplateSet::FindProjectile(const std::string& id) const {
    for (const BulletTemplate& t : Projectiles)
        if (t.Id == id) return &t;
    return nullptr;
}

// Picture paths are checked against the assets folder that goes with this data directory.
BulletTemplateSet LoadBulletTemplates(const std::string& dataDirectory) {
    return ReadSet(data::DataFile(dataDirectory, bullet_defs::kFileName), AssetsBesideData(dataDirectory));
}

// The fileName only labels the text; no file is opened. The empty assets directory makes ReadSet
// skip the picture check.
BulletTemplateSet ParseBulletTemplates(const std::string& jsonText, const std::string& fileName) {
    return ReadSet(data::DataFile::FromText(jsonText, fileName), {});
}

// The picture goes on the visual child and the trail on the root, so turning or scaling the child
// leaves the trail's own object alone. For effects both are the same object.
void AddBulletVisual(engine::Object& root, engine::Object& visual, const BulletVisual& look) {
    if (!look.Sprite.empty()) {
        auto& sprite = visual.AddComponent<engine::SpriteRenderer>();
        sprite.Sprite = engine::Sprite(look.Sprite);
        sprite.Size = look.Size;
        sprite.Color = look.Tint;
        sprite.SortingOrder = look.SortingOrder;
    }
    // Both must be above 0, so a time or a width of 0 is the way to have no trail.
    if (look.TrailTime > 0.0f && look.TrailWidth > 0.0f) {
        auto& trail = root.AddComponent<engine::TrailRenderer>();
        trail.Time = look.TrailTime;
        trail.StartWidth = look.TrailWidth;
        trail.EndWidth = 0.0f;
        // Follows the width: a trail 0.2 wide gets 0.1.
        trail.MinVertexDistance = look.TrailWidth * 0.5f;
        trail.StartColor = look.TrailColor;
        // Same colour with alpha 0, so the tail fades out without shifting in hue while the width
        // narrows to nothing.
        trail.EndColor = {look.TrailColor.r, look.TrailColor.g, look.TrailColor.b, 0.0f};
        trail.SortingOrder = look.SortingOrder - 1;  // under the projectile
    }
}

// Only stores builders; no object is made until a template is instantiated.
void RegisterBulletTemplates(engine::Engine& engine, const BulletTemplateSet& set,
                             BulletVisualBuilder visuals) {
    for (const BulletTemplate& t : set.Projectiles) {
        // The template and the visual builder are captured by value, so the set may be destroyed
        // after registration.
        engine.RegisterTemplate(t.Id, [t, visuals](engine::Object& root) {
            // Made first, because the BulletBase below takes its handle.
            engine::Object& visual = root.GetEngine().CreateObject("Renderer", &root);
            root.AddComponentWith<BulletBase>([&](BulletBase& b) {
                b.Renderer = visual.Handle();
                b.CellColor = t.Color;
                b.CustomDamageBuffType = t.CustomDamageBuffType;
                b.DamageMultiplier = t.DamageMultiplier;
                b.Speed = t.Speed;
                b.Size = t.Size;
                b.DespawnDelay = t.DespawnDelay;
            });
            // Added after the BulletBase they work with, in the order of the file. Each call makes
            // a new component, so copies share no state.
            for (const BulletTemplate::Part& part : t.Components) part.Add(root);
            BuildVisual(visuals, root, visual, t.Visual);
        });
    }
    for (const ExplosionTemplate& t : set.Explosions) {
        engine.RegisterTemplate(t.Id, [t, visuals](engine::Object& root) {
            // As with the projectiles, the child must exist before its handle is stored, here in
            // scaleTm.
            engine::Object& visual = root.GetEngine().CreateObject("Visual", &root);
            root.AddComponentWith<Explosion>([&](Explosion& x) {
                x.damageMultiplier = t.damageMultiplier;
                x.destroyAfter = t.destroyAfter;
                x.range = t.range;
                x.Color = t.Color;
                x.scaleTm = visual.Handle();
            });
            BuildVisual(visuals, root, visual, t.Visual);
        });
    }
    for (const EffectTemplate& t : set.Effects) {
        engine.RegisterTemplate(t.Id, [t, visuals](engine::Object& root) {
            // An effect has no child of its own: the root is passed twice and carries both the
            // picture and the trail.
            BuildVisual(visuals, root, root, t.Visual);
            // Set when the copy is built, so each copy runs out its own Lifetime and needs nobody
            // to remove it.
            root.GetEngine().Destroy(&root, t.Lifetime);
        });
    }
}

}  // namespace game
