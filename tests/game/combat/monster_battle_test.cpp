// Whole small battles: the authored monsters walk and strike, waves spawn them, the basic attack
// fires the authored projectile, and the battle model declares the result.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/combat/bullet_templates.h"
#include "game/combat/combat_scene.h"
#include "game/data/game_data_loader.h"
#include "game/data/monster_data_loader.h"
#include "tests/game/combat/monster_test_scene.h"

using combat_test::CombatScene;
using combat_test::Options;
using combat_test::Walker;
using game::Turn;
using game::WaveData;

namespace {

// The monsters of a wave share TotalExp between them, so a wave pays out exactly that sum once all
// of them are killed.
WaveData Slimes(float delay, float duration, int count, int exp) {
    WaveData w;
    w.Delay = delay;
    w.Duration = duration;
    w.TotalExp = exp;
    w.Monsters.push_back({"slime", count, 10});
    return w;
}

// A scene with the authored monsters, projectiles and basic attack wired together. The constructor
// registers the templates before any frame runs, because waves and attacks create their objects
// from them.
struct Battle {
    CombatScene c;
    game::PlayerAttacks attacks;

    explicit Battle(Options o) : c(std::move(o)) {
        const std::string dir = game::DefaultDataDirectory();
        game::RegisterMonsterTemplates(c.E(), game::LoadMonsterData(dir));
        const game::BulletTemplateSet bullets = game::LoadBulletTemplates(dir);
        game::RegisterBulletTemplates(c.E(), bullets);
        game::PlayerAttackSetup setup;
        setup.SpawnAnchor = {0.0f, -0.4f};
        setup.BasicPrefab = bullets.ProjectileFor(game::CellColor::Normal);
        attacks = game::AddPlayerAttacks(c.E(), *c.E().FindObject("Battle"), setup);
    }

    // Plays turns: each player phase puts `shots` on the stack and spends the touches.
    game::BattleModel::ResultState Play(int shots, int maxFrames) {
        // Returns as soon as the battle is decided. If the frames run out first the result is
        // still Playing, so a stalled battle fails the caller's check instead of hanging.
        for (int i = 0; i < maxFrames; ++i) {
            c.Run(1);
            if (c.Model()->Result() != game::BattleModel::ResultState::Playing) break;
            // Tested after each frame, with turns counted from zero, so nothing is stacked before
            // the turn count has moved on. The touches are spent even with no shots, since
            // otherwise the player's turn would never give way to the monsters.
            if (c.Turn() == Turn::Player && c.scene.Turns()->TurnCount > 0) {
                c.Model()->basicAttackStack += shots;
                for (int t = 0; t < 3; ++t) c.scene.Turns()->PlayerTouch();
            }
        }
        return c.Model()->Result();
    }
};

Options Stage(std::vector<WaveData> waves) {
    Options o;
    o.EnemyTurnTime = 1.5f;
    o.Area.yMax = 4.0f;
    o.Waves = std::move(waves);
    return o;
}

}  // namespace

TEST(MonsterBattle, ShootingEveryTurnWinsOnceTheLastWaveIsOutAndEveryMonsterIsGone) {
    Battle b(Stage({Slimes(0.0f, 1.0f, 3, 10), Slimes(1.0f, 1.0f, 2, 6)}));
    const auto result = b.Play(4, 60 * 120);
    EXPECT_EQ(result, game::BattleModel::ResultState::Win);
    EXPECT_TRUE(b.c.Waves().IsEnd());
    EXPECT_TRUE(CombatScene::Live().empty());
    EXPECT_EQ(b.c.Model()->KillCount, 5);
    // Every point of the waves' experience was handed out with the kills (10 reach level 1).
    EXPECT_EQ(b.c.Model()->ExpModel().Level(), 1);
    // The waves carry 10 + 6 = 16 points. The first level uses up 10 and 6 are left over.
    EXPECT_EQ(b.c.Model()->ExpModel().Exp(), 6);
}

TEST(MonsterBattle, MonstersLeftToWalkReachTheBottomAndStrikeThePlayerDown) {
    Battle b(Stage({Slimes(0.0f, 0.5f, 6, 0)}));
    // Read before playing, so the later comparison shows that the loss came with real damage.
    const int hp = b.c.Model()->playerCurHp();
    const auto result = b.Play(0, 60 * 240);
    EXPECT_EQ(result, game::BattleModel::ResultState::Lose);
    EXPECT_LT(b.c.Model()->playerCurHp(), hp);
    EXPECT_EQ(b.c.Model()->KillCount, 0);
    // Every monster still listed must have come down into the attack zone above the board's lower
    // edge; none may have stopped higher up.
    for (game::Monster* m : CombatScene::Live())
        EXPECT_LT(m->GetObject().Position().y, b.c.area.board->YMin() + game::Monster::kAttackZone);
}

TEST(MonsterBattle, NoWinWhileADeadMonsterIsStillBooked) {
    Battle b(Stage({Slimes(0.0f, 0.1f, 1, 0)}));
    b.c.Run(10);
    ASSERT_EQ(CombatScene::Live().size(), 1u);
    engine::Object& holder = b.c.E().CreateObject("holder");
    game::Monster* m = CombatScene::Live()[0];
    // The booking has to be made before the killing hit. An unbooked monster leaves the live list
    // as it dies, and the battle could then be won at once.
    m->ReserveAttack(10, &holder);
    m->Hit(100);
    // The wave is out and its only monster is dead, yet the booking keeps it listed, so thirty
    // frames must pass without a win.
    b.c.Run(30);
    EXPECT_EQ(b.c.Model()->Result(), game::BattleModel::ResultState::Playing);
    // Given back by the same holder and with the same amount as booked. That frees the monster,
    // and the model declares the win within the next two frames.
    m->ReleaseReserve(&holder, 10);
    b.c.Run(2);
    EXPECT_EQ(b.c.Model()->Result(), game::BattleModel::ResultState::Win);
}
