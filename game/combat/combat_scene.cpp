/*
 * Builds the objects of a fight under a given root and connects them to the battle model. Each Add
 * function creates child objects, configures their components from the passed data and returns
 * weak handles, so the caller gets access without ownership. AddCombatArea has to come first,
 * because LinkCombat takes the wave generator's handle from its result.
 */
#include "game/combat/combat_scene.h"

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/combat/battle_board.h"
#include "game/combat/color_attack.h"
#include "game/combat/monster.h"
#include "game/combat/monster_container.h"
#include "game/combat/player_basic_attack.h"
#include "game/combat/stage_wave_generator.h"

namespace game {

CombatArea AddCombatArea(engine::Engine& engine, engine::Object& root, const BattleAreaData& area) {
    CombatArea out;
    engine::Object& boardObj = engine.CreateObject("BattleBoard", &root);
    out.board = engine::WeakOf(&boardObj.AddComponentWith<BattleBoard>(
        [&](BattleBoard& b) { b.SetArea(area.xMin, area.xMax, area.yMin, area.yMax); }));
    engine::Object& monstersObj = engine.CreateObject("Monsters", &root);
    out.monsters = engine::WeakOf(&monstersObj.AddComponent<MonsterContainer>());
    engine::Object& anchor = engine.CreateObject("WaveCenter", &root);
    anchor.SetPosition(area.CenterAnchor);
    out.centerAnchor = anchor.Handle();
    engine::Object& wavesObj = engine.CreateObject("Waves", &root);
    // The generator is configured with the centre anchor and the monster container's handle, so
    // both have to exist by this point.
    out.waves = engine::WeakOf(&wavesObj.AddComponentWith<StageWaveGenerator>([&](StageWaveGenerator& g) {
        g.Configure({anchor.Handle(), area.SpawnBoxes, out.monsters, area.initialChanceValue});
    }));
    return out;
}

PlayerAttacks AddPlayerAttacks(engine::Engine& engine, engine::Object& root, const PlayerAttackSetup& setup) {
    PlayerAttacks out;
    engine::Object& anchor = engine.CreateObject("AttackAnchor", &root);
    anchor.SetPosition(setup.SpawnAnchor);
    out.spawnAnchor = anchor.Handle();
    engine::Object& basicObj = engine.CreateObject("PlayerBasicAttack", &root);
    out.basic = engine::WeakOf(&basicObj.AddComponentWith<PlayerBasicAttack>([&](PlayerBasicAttack& a) {
        a.Configure({anchor.Handle(), setup.BasicPrefab, setup.AttackEndVfx, setup.FinalAttack});
    }));
    // Every colour shares the anchor of the basic attack, so moving that one object moves the
    // origin of all the player's shots.
    for (const auto& colour : setup.Colours) {
        engine::Object& o =
            engine.CreateObject(std::string("ColorAttack") + std::string(ToString(colour.Color)), &root);
        out.colours.push_back(engine::WeakOf(&o.AddComponentWith<ColorAttack>([&](ColorAttack& a) {
            a.Configure({colour.UiPrefab, anchor.Handle(), colour.BulletPrefab, colour.Color});
        })));
    }
    return out;
}

void LinkCombat(BattleModel& model, const CombatArea& area) {
    engine::Weak<StageWaveGenerator> waves = area.waves;
    // The weak handle is captured by value, so the callback needs neither the area struct nor a
    // living generator. Once the generator is gone the answer is false, which counts as waves
    // still to come.
    model.Links.AllWavesSpawned = [waves] {
        StageWaveGenerator* g = waves.Get();
        return g && g->IsEnd();
    };
    // A monster at zero hit points stays listed while a live projectile holds a booking on it, so
    // it still counts as left until its release.
    model.Links.AnyMonsterLeft = [] { return !Monster::MonsterContainer.empty(); };
}

}  // namespace game
