// The projectile, explosion and small-effect templates of the battle, authored in
// data/bullets/bullet_templates.json, checked when loaded, and registered with the engine by the
// battle scene. Each projectile template is a BulletBase with its "Renderer" child and the
// behaviour components the data lists, in that order; an explosion is an Explosion with its "Visual"
// child (the part its size buff scales); an effect is a visual that removes itself after a while.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/common/cell_color.h"
#include "game/common/name_table.h"
#include "game/common/perk_effect_type.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game::data {
class JsonNode;
class Loader;
}  // namespace game::data

namespace game {

// How a template looks; the scene's visual builder turns it into sprites and trails.
struct BulletVisual {
    std::string Sprite;  // picture under the assets folder, e.g. "bullets/bullet_blue.svg"; empty: none
    engine::Vec2 Size{0.4f, 0.4f};  // world units, before any buff
    engine::Color Tint = engine::Color::White();
    int SortingOrder = 0;
    float TrailTime = 0.0f;  // seconds a trail sample lives; 0: no trail
    float TrailWidth = 0.0f;
    engine::Color TrailColor = engine::Color::White();
};

struct BulletTemplate {
    std::string Id;
    game::CellColor Color = game::CellColor::Normal;
    PerkEffectType CustomDamageBuffType = PerkEffectType::None;
    float DamageMultiplier = 1.0f;
    float Speed = 5.0f;
    float Size = 0.2f;
    float DespawnDelay = 0.0f;
    BulletVisual Visual;
    // The behaviour components, in authored order: the component's type name and what adds it.
    struct Part {
        std::string Type;
        std::function<void(engine::Object&)> Add;
        std::vector<std::string> Spawns;  // the templates it makes copies of
    };
    std::vector<Part> Components;

    bool Has(const std::string& type) const;
};

struct ExplosionTemplate {
    std::string Id;
    game::CellColor Color = game::CellColor::Normal;
    float damageMultiplier = 1.0f;
    float destroyAfter = 0.5f;
    float range = 1.0f;
    BulletVisual Visual;
};

struct EffectTemplate {
    std::string Id;
    float Lifetime = 0.3f;  // seconds of game time before it removes itself
    BulletVisual Visual;
};

struct BulletTemplateSet {
    std::vector<BulletTemplate> Projectiles;
    std::vector<ExplosionTemplate> Explosions;
    std::vector<EffectTemplate> Effects;
    // The projectile each attack fires: Normal for the basic attack, the colours for their attacks.
    std::map<game::CellColor, std::string> ColorProjectiles;

    // The projectile template of a colour's attack; empty when the colour has none.
    std::string ProjectileFor(game::CellColor color) const;
    const BulletTemplate* FindProjectile(const std::string& id) const;
};

// Reads one behaviour component's settings (the object whose "Type" named it) and gives what adds
// the component, so set, to each copy of a template.
using BulletComponentReader = std::function<void(engine::Object&)> (*)(data::Loader&, const data::JsonNode&);
// Every behaviour component a projectile template may list, by its type name.
const data::NameTable<BulletComponentReader>& BulletComponentTypes();

// Reads <dataDirectory>/bullets/bullet_templates.json. Throws DataError naming the file, the place
// and what was expected; every template a template names must be one of the file's own, and every
// picture must be in the assets folder beside the data folder.
BulletTemplateSet LoadBulletTemplates(const std::string& dataDirectory);
// The same from a document already read; fileName is used in messages. Such a text has no assets
// folder, so its pictures are taken as names only.
BulletTemplateSet ParseBulletTemplates(const std::string& jsonText, const std::string& fileName);

// Adds the visual parts (sprites, trails) of one template: root is the template's object, visual the
// child that carries the picture (a projectile's "Renderer", an explosion's "Visual", an effect's
// root itself).
using BulletVisualBuilder =
    std::function<void(engine::Object& root, engine::Object& visual, const BulletVisual& look)>;

// The game's look: a sprite renderer on the visual, and a fading trail on the root of anything that
// has one (the trail stays behind when a projectile's visual hides at its despawn).
void AddBulletVisual(engine::Object& root, engine::Object& visual, const BulletVisual& look);

// Registers every template of the set under its Id, each dressed by visuals. The set is copied; it
// need not outlive the call.
void RegisterBulletTemplates(engine::Engine& engine, const BulletTemplateSet& set,
                             BulletVisualBuilder visuals = AddBulletVisual);

}  // namespace game
