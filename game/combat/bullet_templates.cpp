#include "game/combat/bullet_templates.h"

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
#include "game/reading/data_reads.h"
#include "game/reading/json_node.h"

namespace game {

namespace {

using data::JsonNode;
using data::ReadTint;
using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "bullets/bullet_templates.json";

// A template name read from the data, with the place it was read, so that a name that matches no
// template can be reported where it was written.
struct Reference {
    std::string Name;
    JsonNode Node;
    enum Kind { Any, Projectile } Want;
};

class Reader {
  public:
    std::vector<Reference> references;

    std::string TemplateName(const JsonNode& node, bool required, Reference::Kind want = Reference::Any) {
        std::string name = node.String(required ? "the name of a template of this file"
                                                : "the name of a template of this file, or \"\" for none");
        if (name.empty()) {
            if (required) node.Fail("the name of a template of this file");
            return name;
        }
        references.push_back({name, node, want});
        return name;
    }
};

CellColor ReadColor(const JsonNode& node) {
    constexpr const char* kExpected = "one of the colours Heart, Blue, Purple, Yellow, Green, Normal";
    auto c = ParseCellColor(node.String(kExpected));
    if (!c) node.Fail(kExpected);
    return *c;
}

PerkEffectType ReadGate(const JsonNode& node) {
    constexpr const char* kExpected =
        "None or a special effect: PurpleBulletSplit, NormalBulletExplosion, GreenBulletReflectSpawn, "
        "YellowBulletSpawnExplosion";
    auto t = ParsePerkEffectType(node.String(kExpected));
    if (!t || !(*t == PerkEffectType::None || IsSpecialEffect(*t))) node.Fail(kExpected);
    return *t;
}

PerkEffectType ReadCustomDamage(const JsonNode& node) {
    constexpr const char* kExpected = "None, PurpleSmallBulletDamage or BlueTargetOnlyDamage";
    auto t = ParsePerkEffectType(node.String(kExpected));
    if (!t || !(*t == PerkEffectType::None || IsCustomDamage(*t))) node.Fail(kExpected);
    return *t;
}

float Positive(const JsonNode& node, const char* expected) {
    float v = node.Number(expected);
    if (!(v > 0.0f)) node.Fail(expected);
    return v;
}

BulletVisual ReadVisual(const JsonNode& node) {
    node.Object({"Sprite", "Size", "Tint", "SortingOrder", "TrailTime", "TrailWidth", "TrailColor"});
    BulletVisual v;
    if (auto m = node.OptionalMember("Sprite")) v.Sprite = m->String("a picture path under assets/");
    if (auto m = node.OptionalMember("Size")) {
        constexpr const char* kExpected = "a size in world units as two numbers above 0 (width, height)";
        auto items = m->Items(kExpected);
        if (items.size() != 2) m->Fail(kExpected);
        v.Size = {Positive(items[0], kExpected), Positive(items[1], kExpected)};
    }
    if (auto m = node.OptionalMember("Tint")) v.Tint = ReadTint(*m);
    if (auto m = node.OptionalMember("SortingOrder")) v.SortingOrder = m->Int("a whole number");
    if (auto m = node.OptionalMember("TrailTime")) v.TrailTime = m->NumberAtLeast(0.0f, "seconds >= 0");
    if (auto m = node.OptionalMember("TrailWidth")) v.TrailWidth = m->NumberAtLeast(0.0f, "world units >= 0");
    if (auto m = node.OptionalMember("TrailColor")) v.TrailColor = ReadTint(*m);
    return v;
}

using Adder = std::function<void(engine::Object&)>;

bool OptionalBool(const JsonNode& parent, std::string_view name, bool fallback) {
    auto m = parent.OptionalMember(name);
    return m ? m->Bool("true or false") : fallback;
}
int OptionalInt(const JsonNode& parent, std::string_view name, int fallback) {
    auto m = parent.OptionalMember(name);
    return m ? m->Int("a whole number") : fallback;
}
std::string OptionalTemplate(Reader& reader, const JsonNode& parent, std::string_view name) {
    auto m = parent.OptionalMember(name);
    return m ? reader.TemplateName(*m, false) : std::string();
}
PerkEffectType OptionalGate(const JsonNode& parent) {
    auto m = parent.OptionalMember("UnlockBy");
    return m ? ReadGate(*m) : PerkEffectType::None;
}

// One behaviour component: its settings read now, added to each copy later.
Adder ReadComponent(Reader& reader, const JsonNode& node, std::string& type) {
    constexpr const char* kTypes =
        "a component type: BulletMoveDirection, BulletMoveToPosition, BulletMoveToTarget, BulletDuration, "
        "BulletMaxDistance, BulletAttackBasic, BulletAttackChain, BulletAttackOnlyTaget, "
        "BulletSpawnAObjWhenDespawn, BulletSpawnBulletWhenAttack, BulletSpawnBulletWhenReflect, "
        "BulletSpawnObjWhenHit, BulletVfx";
    JsonNode typeNode = node.Member("Type", kTypes);
    type = typeNode.String(kTypes);

    if (type == "BulletMoveDirection") {
        node.Object({"Type", "ReflectOnBoard", "reflectionVfx"});
        bool reflect = OptionalBool(node, "ReflectOnBoard", false);
        std::string vfx = OptionalTemplate(reader, node, "reflectionVfx");
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletMoveDirection>([&](BulletMoveDirection& c) {
                c.ReflectOnBoard = reflect;
                c.reflectionVfx = vfx;
            });
        };
    }
    if (type == "BulletMoveToPosition") {
        node.Object({"Type", "DespawnAfterTargetReached"});
        bool despawn = OptionalBool(node, "DespawnAfterTargetReached", false);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletMoveToPosition>(
                [&](BulletMoveToPosition& c) { c.DespawnAfterTargetReached = despawn; });
        };
    }
    if (type == "BulletMoveToTarget") {
        node.Object({"Type"});
        return [](engine::Object& o) { o.AddComponent<BulletMoveToTarget>(); };
    }
    if (type == "BulletDuration") {
        node.Object({"Type", "Duration"});
        float duration = Positive(node.Member("Duration", "seconds above 0"), "seconds above 0");
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletDuration>([&](BulletDuration& c) { c.Duration = duration; });
        };
    }
    if (type == "BulletMaxDistance") {
        node.Object({"Type", "MaxDistance"});
        float distance = Positive(node.Member("MaxDistance", "world units above 0"), "world units above 0");
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletMaxDistance>([&](BulletMaxDistance& c) { c.MaxDistance = distance; });
        };
    }
    if (type == "BulletAttackBasic") {
        node.Object({"Type", "MaxCount", "SlowTurn"});
        int maxCount = node.Member("MaxCount", "a hit count (0 for no limit)")
                           .IntAtLeast(0, "a hit count >= 0 (0 for no limit)");
        int slow = node.OptionalMember("SlowTurn")
                       ? node.Member("SlowTurn", "").IntAtLeast(0, "enemy phases >= 0")
                       : 0;
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletAttackBasic>([&](BulletAttackBasic& c) {
                c.MaxCount = maxCount;
                c.SlowTurn = slow;
            });
        };
    }
    if (type == "BulletAttackChain") {
        node.Object({"Type", "TargetChainCount", "targetReachVfx"});
        int count =
            node.Member("TargetChainCount", "a number of targets").IntAtLeast(1, "a number of targets >= 1");
        std::string vfx = OptionalTemplate(reader, node, "targetReachVfx");
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletAttackChain>([&](BulletAttackChain& c) {
                c.TargetChainCount = count;
                c.targetReachVfx = vfx;
            });
        };
    }
    if (type == "BulletAttackOnlyTaget") {
        node.Object({"Type", "ReservedAttack"});
        bool reserved = OptionalBool(node, "ReservedAttack", true);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletAttackOnlyTaget>(
                [&](BulletAttackOnlyTaget& c) { c.ReservedAttack = reserved; });
        };
    }
    if (type == "BulletSpawnAObjWhenDespawn") {
        node.Object({"Type", "obj"});
        std::string obj = reader.TemplateName(node.Member("obj", "a template name"), true);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletSpawnAObjWhenDespawn>(
                [&](BulletSpawnAObjWhenDespawn& c) { c.obj = obj; });
        };
    }
    if (type == "BulletSpawnBulletWhenAttack") {
        node.Object({"Type", "Bullets", "UnlockBy", "Count"});
        constexpr const char* kList = "a list of {\"Angle\": degrees, \"Bullet\": projectile template}";
        std::vector<BulletSpawnBullet> bullets;
        for (const JsonNode& entry : node.Member("Bullets", kList).Items(kList)) {
            entry.Object({"Angle", "Bullet"});
            BulletSpawnBullet b;
            b.Angle = entry.Member("Angle", "an angle in degrees").Number("an angle in degrees");
            b.Bullet = reader.TemplateName(entry.Member("Bullet", "a projectile template"), true,
                                           Reference::Projectile);
            bullets.push_back(b);
        }
        PerkEffectType gate = OptionalGate(node);
        int count = OptionalInt(node, "Count", 1);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletSpawnBulletWhenAttack>([&](BulletSpawnBulletWhenAttack& c) {
                c.Bullets = bullets;
                c.UnlockBy = gate;
                c.Count = count;
            });
        };
    }
    if (type == "BulletSpawnBulletWhenReflect") {
        node.Object({"Type", "spawnBullet", "UnlockBy"});
        std::string bullet = reader.TemplateName(node.Member("spawnBullet", "a projectile template"), true,
                                                 Reference::Projectile);
        PerkEffectType gate = OptionalGate(node);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletSpawnBulletWhenReflect>([&](BulletSpawnBulletWhenReflect& c) {
                c.spawnBullet = bullet;
                c.UnlockBy = gate;
            });
        };
    }
    if (type == "BulletSpawnObjWhenHit") {
        node.Object({"Type", "obj", "UnlockBy", "Count"});
        std::string obj = reader.TemplateName(node.Member("obj", "a template name"), true);
        PerkEffectType gate = OptionalGate(node);
        int count = OptionalInt(node, "Count", 1);
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletSpawnObjWhenHit>([&](BulletSpawnObjWhenHit& c) {
                c.obj = obj;
                c.UnlockBy = gate;
                c.Count = count;
            });
        };
    }
    if (type == "BulletVfx") {
        node.Object({"Type", "DestroyVfx", "HitFirstVfx", "HitPenetrateVfx"});
        std::string destroy = OptionalTemplate(reader, node, "DestroyVfx");
        std::string first = OptionalTemplate(reader, node, "HitFirstVfx");
        std::string penetrate = OptionalTemplate(reader, node, "HitPenetrateVfx");
        return [=](engine::Object& o) {
            o.AddComponentWith<BulletVfx>([&](BulletVfx& c) {
                c.DestroyVfx = destroy;
                c.HitFirstVfx = first;
                c.HitPenetrateVfx = penetrate;
            });
        };
    }
    typeNode.Fail(kTypes);
}

BulletTemplate ReadProjectile(Reader& reader, const JsonNode& node) {
    node.Object({"Id", "Color", "CustomDamageBuffType", "DamageMultiplier", "Speed", "Size", "DespawnDelay",
                 "Visual", "Components"});
    BulletTemplate t;
    t.Id = node.Member("Id", "a template name").String("a template name");
    t.Color = ReadColor(node.Member("Color", "the projectile's colour"));
    if (auto m = node.OptionalMember("CustomDamageBuffType")) t.CustomDamageBuffType = ReadCustomDamage(*m);
    t.DamageMultiplier = node.Member("DamageMultiplier", "a share of the basic attack")
                             .NumberAtLeast(0.0f, "a share of the basic attack >= 0");
    t.Speed =
        node.Member("Speed", "world units per second").NumberAtLeast(0.0f, "world units per second >= 0");
    t.Size = node.Member("Size", "the hit radius").NumberAtLeast(0.0f, "a hit radius >= 0");
    if (auto m = node.OptionalMember("DespawnDelay")) t.DespawnDelay = m->NumberAtLeast(0.0f, "seconds >= 0");
    if (auto m = node.OptionalMember("Visual")) t.Visual = ReadVisual(*m);
    constexpr const char* kList = "a list of behaviour components";
    for (const JsonNode& c : node.Member("Components", kList).Items(kList)) {
        BulletTemplate::Part part;
        part.Add = ReadComponent(reader, c, part.Type);
        t.Components.push_back(std::move(part));
    }
    return t;
}

ExplosionTemplate ReadExplosion(const JsonNode& node) {
    node.Object({"Id", "Color", "damageMultiplier", "destroyAfter", "range", "Visual"});
    ExplosionTemplate t;
    t.Id = node.Member("Id", "a template name").String("a template name");
    t.Color = ReadColor(node.Member("Color", "the explosion's colour"));
    t.damageMultiplier = node.Member("damageMultiplier", "a share of the basic attack")
                             .NumberAtLeast(0.0f, "a share of the basic attack >= 0");
    t.destroyAfter = node.Member("destroyAfter", "seconds").NumberAtLeast(0.0f, "seconds >= 0");
    t.range = Positive(node.Member("range", "a blast radius"), "a blast radius above 0");
    if (auto m = node.OptionalMember("Visual")) t.Visual = ReadVisual(*m);
    return t;
}

EffectTemplate ReadEffect(const JsonNode& node) {
    node.Object({"Id", "Lifetime", "Visual"});
    EffectTemplate t;
    t.Id = node.Member("Id", "a template name").String("a template name");
    t.Lifetime = Positive(node.Member("Lifetime", "seconds"), "seconds above 0");
    if (auto m = node.OptionalMember("Visual")) t.Visual = ReadVisual(*m);
    return t;
}

BulletTemplateSet ReadSet(const JsonNode& root) {
    root.Object({"Projectiles", "Explosions", "Effects", "ColorProjectiles"});
    Reader reader;
    BulletTemplateSet set;
    std::set<std::string> ids;
    auto checkId = [&ids](const JsonNode& item, const std::string& id) {
        if (id.empty()) item.Member("Id", "").Fail("a template name");
        if (!ids.insert(id).second) item.Member("Id", "").Refuse("the name \"" + id + "\" is used twice");
    };
    for (const JsonNode& item :
         root.Member("Projectiles", "a list of projectiles").Items("a list of projectiles")) {
        set.Projectiles.push_back(ReadProjectile(reader, item));
        checkId(item, set.Projectiles.back().Id);
    }
    if (auto m = root.OptionalMember("Explosions"))
        for (const JsonNode& item : m->Items("a list of explosions")) {
            set.Explosions.push_back(ReadExplosion(item));
            checkId(item, set.Explosions.back().Id);
        }
    if (auto m = root.OptionalMember("Effects"))
        for (const JsonNode& item : m->Items("a list of effects")) {
            set.Effects.push_back(ReadEffect(item));
            checkId(item, set.Effects.back().Id);
        }

    for (const Reference& r : reader.references) {
        if (!ids.count(r.Name)) r.Node.Refuse("no template of this file is named \"" + r.Name + "\"");
        if (r.Want == Reference::Projectile && !set.FindProjectile(r.Name))
            r.Node.Refuse("\"" + r.Name + "\" is not a projectile template");
    }

    JsonNode colors = root.Member("ColorProjectiles", "an object naming each attack's projectile");
    colors.Object({"Heart", "Blue", "Purple", "Yellow", "Green", "Normal"});
    for (CellColor c : kAllCellColors) {
        auto m = colors.OptionalMember(ToString(c));
        if (!m) continue;
        std::string id = m->String("a projectile template");
        const BulletTemplate* t = set.FindProjectile(id);
        if (!t) m->Refuse("no projectile template is named \"" + id + "\"");
        // The buffs a projectile takes are its own colour's; firing another colour's would be a slip.
        if (t->Color != c)
            m->Refuse("\"" + id + "\" is a " + std::string(ToString(t->Color)) + " projectile, not " +
                      std::string(ToString(c)));
        set.ColorProjectiles[c] = id;
    }
    return set;
}

void BuildVisual(const BulletVisualBuilder& visuals, engine::Object& root, engine::Object& visual,
                 const BulletVisual& look) {
    if (visuals) visuals(root, visual, look);
}

}  // namespace

bool BulletTemplate::Has(const std::string& type) const {
    for (const Part& p : Components)
        if (p.Type == type) return true;
    return false;
}

std::string BulletTemplateSet::ProjectileFor(CellColor color) const {
    auto it = ColorProjectiles.find(color);
    return it != ColorProjectiles.end() ? it->second : std::string();
}

const BulletTemplate* BulletTemplateSet::FindProjectile(const std::string& id) const {
    for (const BulletTemplate& t : Projectiles)
        if (t.Id == id) return &t;
    return nullptr;
}

BulletTemplateSet LoadBulletTemplates(const std::string& dataDirectory) {
    const std::string path = dataDirectory + "/" + kFileName;
    Json document = JsonNode::ParseFile(path, path);
    return ReadSet(JsonNode(document, path));
}

BulletTemplateSet ParseBulletTemplates(const std::string& jsonText, const std::string& fileName) {
    Json document;
    try {
        document = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        throw DataError(fileName + ": invalid JSON: " + e.what());
    }
    return ReadSet(JsonNode(document, fileName));
}

void AddBulletVisual(engine::Object& root, engine::Object& visual, const BulletVisual& look) {
    if (!look.Sprite.empty()) {
        auto& sprite = visual.AddComponent<engine::SpriteRenderer>();
        sprite.Sprite = engine::Sprite(look.Sprite);
        sprite.Size = look.Size;
        sprite.Color = look.Tint;
        sprite.SortingOrder = look.SortingOrder;
    }
    if (look.TrailTime > 0.0f && look.TrailWidth > 0.0f) {
        auto& trail = root.AddComponent<engine::TrailRenderer>();
        trail.Time = look.TrailTime;
        trail.StartWidth = look.TrailWidth;
        trail.EndWidth = 0.0f;
        trail.MinVertexDistance = look.TrailWidth * 0.5f;
        trail.StartColor = look.TrailColor;
        trail.EndColor = {look.TrailColor.r, look.TrailColor.g, look.TrailColor.b, 0.0f};
        trail.SortingOrder = look.SortingOrder - 1;  // under the projectile
    }
}

void RegisterBulletTemplates(engine::Engine& engine, const BulletTemplateSet& set,
                             BulletVisualBuilder visuals) {
    for (const BulletTemplate& t : set.Projectiles) {
        engine.RegisterTemplate(t.Id, [t, visuals](engine::Object& root) {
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
            for (const BulletTemplate::Part& part : t.Components) part.Add(root);
            BuildVisual(visuals, root, visual, t.Visual);
        });
    }
    for (const ExplosionTemplate& t : set.Explosions) {
        engine.RegisterTemplate(t.Id, [t, visuals](engine::Object& root) {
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
            BuildVisual(visuals, root, root, t.Visual);
            root.GetEngine().Destroy(&root, t.Lifetime);
        });
    }
}

}  // namespace game
