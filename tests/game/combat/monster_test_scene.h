// A headless battle scene with the combat pieces: the battle core of the game, plus the battle
// board, the monster pools and the wave generator as the game builds them, and small monster
// templates made by the game's own template builder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/combat/battle_board.h"
#include "game/combat/combat_scene.h"
#include "game/combat/monster.h"
#include "game/combat/monster_container.h"
#include "game/combat/monster_templates.h"
#include "game/combat/stage_wave_generator.h"
#include "game/support/battle_test_support.h"

namespace combat_test {

using test_support::kDt;

// The board of these tests: x from -2 to 2, y from 0 to 4; one spawn box across its top.
inline game::BattleAreaData TestArea() {
    game::BattleAreaData a;
    a.xMin = -2.0f;
    a.xMax = 2.0f;
    a.yMin = 0.0f;
    a.yMax = 4.0f;
    a.CenterAnchor = {0.0f, 3.0f};
    a.SpawnBoxes = {{{0.0f, 3.5f}, {1.5f, 0.25f}}};
    a.initialChanceValue = 1;
    return a;
}

// A monster that stands still unless told to walk, with a strike in the middle of a 0.2 s attack.
inline game::MonsterTemplateData Walker(std::string id = "walker") {
    game::MonsterTemplateData t;
    t.Id = std::move(id);
    t.MoveSpeed = 0.0f;
    t.MaxHpBasic = 10;
    t.AttackDamageBasic = 3;
    t.AttackPeriod = 1.0f;
    t.size = 0.3f;
    t.AttackClipSeconds = 0.2f;
    t.AttackStrikeTime = 0.1f;
    return t;
}

struct Options {
    float EnemyTurnTime = 100.0f;
    std::vector<game::WaveData> Waves;  // of the stage played
    game::BattleAreaData Area = TestArea();
    std::function<void(game::GameData&)> Tune;
};

inline Options EnemyPhasesOf(float seconds) {
    Options o;
    o.EnemyTurnTime = seconds;
    return o;
}

class CombatScene {
  public:
    explicit CombatScene(Options o = {})
        : options(std::move(o)),
          area(),
          scene(
              0,
              [this](game::GameData& d) {
                  d.Battle.EnemyTurnTime = options.EnemyTurnTime;
                  d.Battle.StageStartNoticeSeconds = 0.0f;
                  d.StageTable.Stages[0].Waves = options.Waves;
                  if (options.Tune) options.Tune(d);
              },
              [this](test_support::BattleScene& b) {
                  // Under the battle core's root, as the game builds it.
                  area = game::AddCombatArea(b.e, *b.e.FindObject("Battle"), options.Area);
                  game::LinkCombat(*b.core.model, area);
              }) {}

    ~CombatScene() = default;

    Options options;
    game::CombatArea area;  // before the scene, whose build fills it
    test_support::BattleScene scene;

    engine::Engine& E() { return scene.e; }
    game::BattleModel* Model() { return scene.Model(); }
    game::Turn Turn() { return scene.Turn(); }
    game::MonsterContainer& Container() { return *area.monsters; }
    game::StageWaveGenerator& Waves() { return *area.waves; }
    static std::vector<game::Monster*>& Live() { return game::Monster::MonsterContainer; }

    void Register(const game::MonsterTemplateData& t) { game::RegisterMonsterTemplate(E(), t); }
    // Registers t when it is new and spawns one at position.
    game::Monster* Spawn(const game::MonsterTemplateData& t, engine::Vec2 position, float multiplier = 1.0f) {
        if (!E().HasTemplate(t.Id)) Register(t);
        game::Monster* m = Container().Spawn(t.Id, multiplier);
        m->GetObject().SetPosition(position);
        return m;
    }

    void Run(int frames) { scene.Run(frames); }
    int RunUntil(const std::function<bool()>& pred, int maxFrames = 60 * 60) {
        return scene.RunUntil(pred, maxFrames);
    }
    double Now() const { return scene.Now(); }
    // From the enemy phase through the player's touches to the attack phase.
    void ToAttackPhase() {
        if (RunUntil([this] { return Turn() == game::Turn::Player; }) < 0)
            throw std::runtime_error("no player phase");
        for (int i = 0; i < scene.Turns()->PlayerTurnCount; ++i) scene.Turns()->PlayerTouch();
        if (RunUntil([this] { return Turn() == game::Turn::PlayerAttack; }) < 0)
            throw std::runtime_error("no attack phase");
    }
    void ToEnemyPhase() {
        if (RunUntil([this] { return Turn() == game::Turn::Enemy; }) < 0)
            throw std::runtime_error("no enemy phase");
    }
};

// Counts the live copies of a template in the scene.
inline int Copies(test_support::BattleScene& s, const std::string& templateName) {
    return s.Copies(templateName);
}

}  // namespace combat_test
