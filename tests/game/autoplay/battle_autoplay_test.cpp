// The built-in player on the real battle scene and data: headless, fixed frames, seeded.
#include "game/autoplay/battle_autoplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/autoplay.h"
#include "game/board/board_scene.h"
#include "game/combat/monster.h"
#include "game/combat/monster_container.h"
#include "game/combat/player_basic_attack.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::BattleModel;
using game::Turn;
using test_support::kDt;

const game::BattleSceneData& Data() {
    return test_support::ShippedBattleSceneData();
}

// One run of the game as the command line makes it, with the built-in player.
class GameRun : public test_support::ShippedBattleEngine {
  public:
    // The order matters: the battle scene must be registered and a stage chosen before LoadScene
    // asks for the scene by name. StartStage answers with an empty value on success, and anything
    // else stops the run here instead of playing a wrong stage.
    explicit GameRun(int stageIdx, uint32_t seed, int frames = 0) {
        Prepare(seed);
        game::RegisterBattleScene(e, Data(), &projectiles);
        bot = game::StartBattleAutoplay(e, frames, &projectiles);
        if (!game::StartStage(stageIdx, Data().Game).empty()) throw std::runtime_error("no such stage");
        e.LoadScene(BattleModel::kBattleScene);
    }
    // Switches to an empty scene while the engine, the projectiles and the other inherited members
    // still exist, because a derived destructor's body runs before the base class is destroyed.
    ~GameRun() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kDt);
    }
    // The condition is tested after each frame and not before the first, so one that already holds
    // still costs a frame and gives 1. A timeout gives -1, which is why callers check for a result
    // above 0.
    int Until(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 1; i <= maxFrames; ++i) {
            e.Frame(kDt);
            if (pred()) return i;
        }
        return -1;
    }
    // Needs a loaded battle: the instance pointer is dereferenced without a check.
    static BattleModel& Model() { return *BattleModel::Instance(); }
    static Turn Phase() { return game::TurnManager::Instance()->CurrentTurn(); }
    game::Autoplay& Board() { return *bot->GetObject().GetComponent<game::Autoplay>(); }

    // A weak handle: the run uses the player but does not own it.
    engine::Weak<game::BattleAutoplay> bot;
};

// The first frames of stage 1: waves, chains, bombs, attack phases and the first kills.
std::string PlayStageOneFor(int frames, uint32_t seed) {
    GameRun r(0, seed);
    r.Frames(frames);
    return game::BattleSummaryJson(r.bot->Summary());
}

TEST(BattleAutoplay, TheSameSeedPlaysTheSameBattle) {
    // 900 frames are 15 seconds of play at 60 frames a second. Each call goes through Prepare with
    // its seed again, so the second battle has to be rebuilt from the seed alone.
    const std::string first = PlayStageOneFor(900, 1);
    EXPECT_EQ(first, PlayStageOneFor(900, 1));
    EXPECT_NE(first, PlayStageOneFor(900, 2));
}

TEST(BattleAutoplay, WinsStageOneAndStoresTheClear) {
    GameRun r(0, 1);
    const int frames =
        r.Until([] { return GameRun::Model().Result() != BattleModel::ResultState::Playing; }, 60 * 150);
    ASSERT_GT(frames, 0) << "no result after 150 s";
    r.Frames(120);  // the last trails land, the last choice is made
    // The text is kept beside the parsed form because it doubles as the failure message.
    const std::string summary = game::BattleSummaryJson(r.bot->Summary());
    const engine::Json s = engine::Json::parse(summary);
    EXPECT_EQ(s["result"], "Win") << summary;
    // The summary numbers stages from 1, while the run was started with index 0.
    EXPECT_EQ(s["stage"], 1);
    EXPECT_EQ(s["seed"], 1);
    EXPECT_EQ(s["kills"], s["totalMonsters"]);
    EXPECT_EQ(s["wavesStarted"], int(Data().Game.StageTable.Stages[0].Waves.size()));
    // Holds only because of the extra 120 frames: a trail still on its way would count as sent but
    // not yet as delivered.
    EXPECT_EQ(s["countDelivered"], s["countSent"]);
    EXPECT_EQ(s["trailsInFlight"], 0);
    EXPECT_GT(s["touches"].get<int>(), 0);
    EXPECT_GT(s["damageDealt"].get<int>(), 0);
    EXPECT_EQ(s["exp"], Data().Game.StageTable.Stages[0].TotalExp());
    // Every unit of count the trails delivered became one basic shot, but for those fired while no
    // live monster was left to aim at (a dead monster is no target).
    const engine::Object* basicObject = r.e.FindObject("PlayerBasicAttack");
    ASSERT_NE(basicObject, nullptr);
    const int unaimed = basicObject->GetComponent<game::PlayerBasicAttack>()->UnitsWithoutTarget();
    EXPECT_GT(s["projectiles"]["BulletNormal"].get<int>(), 0);
    // Each delivered unit must end in one of three places: fired, dropped for want of a target, or
    // still on the stack. With 200 delivered, 190 fired and 7 dropped, 3 must be left.
    EXPECT_EQ(s["projectiles"]["BulletNormal"].get<int>() + unaimed + GameRun::Model().basicAttackStack,
              s["countDelivered"].get<int>())
        << unaimed << " without a target, " << GameRun::Model().basicAttackStack << " left unfired";
    // Stage 1 pays for levels: each choice was answered by pointer, a colour's unlock first.
    ASSERT_GE(s["perks"].size(), 1u);
    EXPECT_NE(s["perks"][0].get<std::string>().find("unlock"), std::string::npos) << summary;
    // The level counts up from 0, so one choice for each level gained makes the two numbers equal.
    // A choice still open at the end would leave the list one short.
    EXPECT_EQ(int(s["perks"].size()), s["level"].get<int>());

    const auto& stored = game::Storage::GetStageProgression().Stages;
    ASSERT_EQ(stored.size(), 1u);
    // Repeats the whole-number division of the stored record, multiplying first: 87 of 120 hit
    // points give 8700 / 120 = 72.
    EXPECT_EQ(stored[0].HpPercent, s["hp"].get<int>() * 100 / s["maxHp"].get<int>());
    EXPECT_EQ(r.analytics->Count("STAGE_CLEAR"), 1);
}

// Experience past the last level adds up; the summary's total of it stops at the int limit.
TEST(BattleAutoplay, TheSummarysExperienceStopsAtTheIntLimit) {
    GameRun r(0, 1);
    // Lets the battle get going before its model is changed by hand.
    r.Frames(2);
    game::ExpModel& exp = GameRun::Model().ExpModel();
    // Two grants of the int maximum add up to 4294967294, about twice what an int can hold, so a
    // plain int sum in the summary would overflow.
    exp.GetExp(2147483647);
    exp.GetExp(2147483647);
    // The level stops at the number of entries in ExpForLevel. Reaching it proves that the
    // remaining experience lies past the last level, the case under test.
    ASSERT_EQ(exp.Level(), int(Data().Game.GameConstants.ExpForLevel.size()));
    EXPECT_EQ(r.bot->Summary().exp, 2147483647);
}

TEST(BattleAutoplay, TheSummaryListsItsMembersInTheirFixedOrder) {
    // Filled by hand, so the text format is tested without an engine or a battle. The projectiles
    // are given as b, then a, to show below that the text lists them by name and not in the order
    // they were added.
    game::BattleSummary s;
    s.projectiles = {{"b", 2}, {"a", 1}};
    s.perks = {"x", "y"};
    s.damageDealt = 5;
    const engine::Json j = engine::Json::parse(game::BattleSummaryJson(s));
    std::vector<std::string> keys;
    // This works because the parsed object is walked in the order of the text. A JSON type that
    // sorted its keys would hide the order being tested.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // resultFrame is missing from the list on purpose: it is unset in this summary, and an unset
    // one is left out of the text. A member added to the summary has to be added here at its
    // place.
    const std::vector<std::string> expected{
        "stage",       "seed",          "frames",    "touches",        "chains",         "cellsDestroyed",
        "bombsMade",   "bombsExploded", "countSent", "countDelivered", "trailsInFlight", "result",
        "hp",          "maxHp",         "kills",     "totalMonsters",  "wavesStarted",   "projectiles",
        "damageDealt", "exp",           "perks",     "fevers",         "level",          "stages"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["projectiles"].dump(), R"({"a":1,"b":2})");
    EXPECT_EQ(j["perks"].dump(), R"(["x","y"])");
    EXPECT_EQ(j["stages"].dump(), "[]");
    // The list was empty above and must still be written as []. With entries, each stage becomes
    // an object with its own fixed order of stage, result and hp.
    s.stages = {{1, "Win", 80}, {2, "Lose", 0}};
    EXPECT_EQ(engine::Json::parse(game::BattleSummaryJson(s))["stages"].dump(),
              R"([{"stage":1,"result":"Win","hp":80},{"stage":2,"result":"Lose","hp":0}])");
    // The text ends its own line, so a caller that prints it need not add a line break.
    EXPECT_EQ(game::BattleSummaryJson(s).back(), '\n');
}

TEST(BattleAutoplay, PressesTheFeverButtonWhenTheGaugeIsFullAndHoldsTheBoardBackMeanwhile) {
    // The first stage with a fever gauge.
    int stage = 0;
    while (Data().Game.StageTable.Stages[size_t(stage)].NoFeverGauge) ++stage;
    GameRun r(stage, 5);
    ASSERT_GT(r.Until([] { return GameRun::Phase() == Turn::Player; }, 60 * 10), 0);
    // Written straight into the model, so the gauge is full at a known frame whatever the board
    // has done up to then.
    r.Model().FeverGaugeCur = r.Model().FeverGaugeMax;
    // The count from before the wait is the yardstick for both later checks: unchanged when the
    // fever begins, higher once play goes on.
    const int touches = r.Board().Touches();
    ASSERT_GT(r.Until([] { return GameRun::Phase() == Turn::Fever; }, 60 * 10), 0);
    EXPECT_EQ(r.bot->FeverPresses(), 1);
    EXPECT_EQ(r.Model().feverCount, 1);
    // Equality shows that not one cell was touched between the full gauge and the first frame of
    // the fever phase.
    EXPECT_EQ(r.Board().Touches(), touches);
    // In the fever the board's player goes on touching.
    EXPECT_TRUE(r.Board().Enabled());
    ASSERT_GT(r.Until([&] { return r.Board().Touches() > touches; }, 60 * 5), 0);
    EXPECT_EQ(r.bot->Summary().fevers, 1);
}

TEST(BattleAutoplay, DamageDealtCountsHitsOnMonstersAndNotStrikesOnThePlayer) {
    GameRun r(0, 9);
    r.Frames(2);
    game::MonsterContainer* pool = r.e.FindObject("Monsters")->GetComponent<game::MonsterContainer>();
    game::Monster* m =
        pool->Spawn(Data().Game.StageTable.Stages[0].Waves[0].Monsters[0].MonsterPrefab, 100.0f);
    const int hp = r.Model().playerCurHp();
    // Strikes on the player and hits on the monster alternate, so a total that mixed them up would
    // not come to 7 + 5 = 12. The drop in the player's hit points proves that the strikes really
    // landed.
    m->DoAttack();
    m->Hit(7);
    m->DoAttack();
    m->Hit(5);
    EXPECT_LT(r.Model().playerCurHp(), hp);
    EXPECT_EQ(r.bot->Summary().damageDealt, 12);
}

}  // namespace

namespace {

// A plain start of the game with the built-in player going through the lobby, as the command line
// starts it without a stage.
class LobbyRun : public test_support::ShippedBattleEngine {
  public:
    // Registers all the scenes and not just the battle, since this run begins at the start scene
    // with no stage chosen. The screen size is set before any scene loads, and ThroughLobby before
    // the first frame, so the player has both from its first step.
    LobbyRun(uint32_t seed, int frames) {
        Prepare(seed);
        input->SetScreenSize(1080, 1920);
        game::RegisterScenes(e, Data(), &projectiles);
        bot = game::StartBattleAutoplay(e, frames, &projectiles);
        bot->ThroughLobby = true;
        e.LoadScene(game::kStartSceneName);
    }
    ~LobbyRun() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // Runs until the second battle has gone on for a while (or maxFrames pass).
    void PlayTwoBattles(int maxFrames) {
        // A countdown with three states: -1 while waiting for the second battle, above 0 while
        // that battle goes on, and 0 to leave the loop. The frame that first sees two stages sets
        // 300 and at once takes one off, so 299 more frames follow, about 5 seconds.
        int after = -1;
        for (int i = 0; i < maxFrames && after != 0; ++i) {
            e.Frame(kDt);
            if (after < 0 && bot->Summary().stages.size() >= 2) after = 300;
            if (after > 0) --after;
        }
    }

    engine::Weak<game::BattleAutoplay> bot;
};

TEST(BattleAutoplay, ThroughTheLobbyAWonStageLeadsByTheLobbyToTheNextAndTheSameSeedPlaysTheSame) {
    std::string first;
    // The first pass only keeps its summary, and the second has to reproduce it through both
    // battles and the lobby between them.
    for (int run = 0; run < 2; ++run) {
        LobbyRun r(1, 0);
        r.PlayTwoBattles(60 * 200);
        const game::BattleSummary s = r.bot->Summary();
        ASSERT_EQ(s.stages.size(), 2u) << game::BattleSummaryJson(s);
        EXPECT_EQ(s.stages[0].stage, 1);
        ASSERT_EQ(s.stages[0].result, "Win") << game::BattleSummaryJson(s);
        EXPECT_GT(s.stages[0].hp, 0);
        // After the win the player pressed "lobby" and then the play button of stage 2, by pointer.
        EXPECT_EQ(s.stages[1].stage, 2);
        // The second battle has had only about 5 seconds, so it is still undecided and its entry
        // shows the state at the moment of asking.
        EXPECT_EQ(s.stages[1].result, "Playing");
        EXPECT_EQ(r.e.SceneName(), BattleModel::kBattleScene);
        EXPECT_EQ(r.analytics->Count("STAGE_START"), 2);
        // With the count of 2 this shows that nothing else was reported after the second battle
        // began.
        EXPECT_EQ(r.analytics->Events.back().Name, "STAGE_START");
        // Only the won stage has a record; starting stage 2 stores nothing.
        EXPECT_EQ(game::Storage::GetStageProgression().Stages.size(), 1u);
        const std::string json = game::BattleSummaryJson(s);
        if (run == 0)
            first = json;
        else
            EXPECT_EQ(json, first);
    }
}

TEST(BattleAutoplay, ThroughTheLobbyALostStageIsReplayed) {
    LobbyRun r(1, 0);
    // Stage 1 is lost on purpose: its hit points are gone as soon as the battle is on.
    for (int i = 0; i < 60 * 5 && !BattleModel::Instance(); ++i) r.e.Frame(kDt);
    ASSERT_NE(BattleModel::Instance(), nullptr);
    r.e.Frame(kDt);
    // Far more than the hit points there are; Hurt stops at zero and the loss follows at once.
    BattleModel::Instance()->Hurt(100000);
    for (int i = 0; i < 60 * 20 && r.bot->Summary().stages.size() < 2; ++i) r.e.Frame(kDt);
    const game::BattleSummary s = r.bot->Summary();
    ASSERT_EQ(s.stages.size(), 2u) << game::BattleSummaryJson(s);
    EXPECT_EQ(s.stages[0].stage, 1);
    EXPECT_EQ(s.stages[0].result, "Lose");
    EXPECT_EQ(s.stages[0].hp, 0);
    // Stage 1 again: a loss must not move the run on to the next stage.
    EXPECT_EQ(s.stages[1].stage, 1);
    EXPECT_EQ(r.analytics->Count("STAGE_REPLAY"), 1);
}

TEST(BattleAutoplay, ThroughTheLobbyWithEveryStageClearedTheRunEnds) {
    LobbyRun r(1, 0);
    // The clears go in ascending order because the store refuses a stage that is not yet the next
    // one to play. All are stored before the first frame runs, so the player finds nothing left to
    // start.
    for (int i = 0; i < int(Data().Game.StageTable.Stages.size()); ++i) game::Storage::StageClear(i, {100, 0, 0, 0, 0});
    for (int i = 0; i < 60 * 5 && !r.e.QuitRequested(); ++i) r.e.Frame(kDt);
    EXPECT_TRUE(r.e.QuitRequested());
    EXPECT_TRUE(r.bot->AllCleared());
    EXPECT_EQ(r.e.SceneName(), BattleModel::kLobbyScene);
    // No battle was begun on the way, so the run ended because of the stored clears and not
    // because of a result.
    EXPECT_TRUE(r.bot->Summary().stages.empty());
}

}  // namespace
