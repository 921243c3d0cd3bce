// The battle's scenery as it ships: tinted from each stage's two authored colours, its particles
// started, and calmed for a player who asks for reduced motion.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/frame_steps.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/event_system.h"
#include "game/combat/monster.h"
#include "game/data/game_data_loader.h"
#include "game/presentation/reduced_scenery_motion.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"
#include "game/support/shipped_data_root.h"

namespace {

// Exact comparison on each channel, with no tolerance: a stage tint is expected to arrive as the
// very value the stage data holds, so blending or rescaling it on the way fails the test.
bool SameColour(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Plays shipped stages in a real engine and keeps the handles to the scenery. The scene builder
// fills the scene member during a load, so a test calls Play first and reads Scenery() afterwards.
class SceneryInBattle : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(29);
        game::RegisterBattleTemplates(e, *data);
        // The lambda captures this and overwrites the scene member on each battle load, so handles
        // copied out before a second Play belong to the earlier scene.
        e.RegisterScene(game::BattleModel::kBattleScene,
                        [this](engine::Engine& en) { scene = game::BuildBattleScene(en, *data); });
    }
    // Runs two frames after the stage starts, so callers look at a scene that has already been
    // updated and not one that was only just built.
    void Play(int stageIdx) {
        // A battle scene leaving clears the current stage; start each one from outside a battle.
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        ShippedBattleTest::Play(stageIdx);
        testing_support::RunFrames(e, 2);
    }
    const game::Scenery& Scenery() const { return scene.scenery; }

    // Default-constructed until the first battle scene is built.
    game::BattleScene scene;
};

TEST_F(SceneryInBattle, EachStageTintsTheBackgroundTheHeroAndTheParticlesFromItsOwnColours) {
    const auto& stages = data->Game.StageTable.Stages;
    ASSERT_GE(stages.size(), 2u);
    // The first and the last stage; the size check above makes these two different indices. With
    // eight stages they are 0 and 7. Both play in one engine, so a colour left over from the first
    // would show up in the second.
    for (int idx : {0, int(stages.size()) - 1}) {
        SCOPED_TRACE("stage " + std::to_string(idx + 1));
        Play(idx);
        const game::StageData& stage = stages[size_t(idx)];
        const game::Scenery& s = Scenery();
        ASSERT_NE(s.stageColor.Get(), nullptr);
        ASSERT_NE(s.background.Get(), nullptr);
        EXPECT_TRUE(SameColour(s.background.Get()->Color, stage.LightColor));
        // The loop below passes on an empty list without checking anything, hence this assertion
        // first.
        ASSERT_FALSE(s.stageColor.Get()->CatSprite.empty()) << "the hero's slot is filled";
        for (const auto& fur : s.stageColor.Get()->CatSprite) {
            ASSERT_NE(fur.Get(), nullptr);
            EXPECT_TRUE(SameColour(fur.Get()->color, stage.LightColor)) << fur.Get()->GetObject().Name();
        }
        // These three take the light colour; sound2 is the one that takes the dark colour and is
        // checked on its own below.
        for (const auto* p : {&s.fish1, &s.fish2, &s.sound1}) {
            ASSERT_NE(p->Get(), nullptr);
            EXPECT_TRUE(SameColour(p->Get()->StartColor, stage.LightColor));
            EXPECT_TRUE(p->Get()->IsPlaying());
        }
        ASSERT_NE(s.sound2.Get(), nullptr);
        EXPECT_TRUE(SameColour(s.sound2.Get()->StartColor, stage.DarkColor));
        EXPECT_TRUE(s.sound2.Get()->IsPlaying());
    }
}

// Monsters sort by height, with orders far below zero near the top of the field; the backdrop and
// the drifting fish must stay behind every one of them, wherever it walks.
TEST_F(SceneryInBattle, TheBackdropAndTheDriftingFishStayBehindEveryMonster) {
    Play(2);
    // Waits up to 600 frames for the first monster, since the comparison below needs something to
    // compare with.
    ASSERT_GT(testing_support::RunFramesUntil(
                  e, [] { return !game::Monster::MonsterContainer.empty(); }, 10 * 60),
              0);
    const engine::SpriteRenderer& back = *Scenery().background.Get();
    const engine::ParticleSystem& fish = *Scenery().fish1.Get();
    // The layer decides first and the order only breaks a tie: on one layer, order -500 is behind
    // -300. Equal layer and equal order count as not behind, so a tie fails.
    auto behind = [](const engine::Drawable& a, const engine::Drawable& b) {
        return a.SortingLayer != b.SortingLayer ? a.SortingLayer < b.SortingLayer : a.SortingOrder < b.SortingOrder;
    };
    int seen = 0;
    // Checked again on each of 480 frames, because a monster's order changes with its height as it
    // walks.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        testing_support::RunFrames(e, 1);
        for (const game::Monster* m : game::Monster::MonsterContainer) {
            std::vector<engine::SpriteRenderer*> sprites;
            m->GetObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites, false);
            for (const engine::SpriteRenderer* s : sprites) {
                ++seen;
                ASSERT_TRUE(behind(back, *s)) << m->GetObject().Name() << " at y " << m->GetObject().Position().y;
                ASSERT_TRUE(behind(fish, *s)) << m->GetObject().Name();
            }
        }
    }
    // Shows that the loops above compared at least one sprite and did not pass on an empty
    // container.
    EXPECT_GT(seen, 0);
}

// White counts as a colour nobody chose. Starting j below i compares each pair of stages once:
// with three stages, 1 with 0, then 2 with 0 and 1. Light is compared with light and dark with
// dark, so one stage's light may equal another's dark.
TEST_F(SceneryInBattle, EveryShippedStageHasItsOwnLightAndDarkColours) {
    const auto& stages = data->Game.StageTable.Stages;
    for (size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        EXPECT_FALSE(SameColour(stages[i].LightColor, engine::Color::White())) << "not authored";
        EXPECT_FALSE(SameColour(stages[i].DarkColor, engine::Color::White())) << "not authored";
        EXPECT_FALSE(SameColour(stages[i].LightColor, stages[i].DarkColor));
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(SameColour(stages[i].LightColor, stages[j].LightColor)) << "as stage " << j + 1;
            EXPECT_FALSE(SameColour(stages[i].DarkColor, stages[j].DarkColor)) << "as stage " << j + 1;
        }
    }
}

TEST_F(SceneryInBattle, ReducedMotionStillsTheParticlesButKeepsThemInView) {
    game::GameSettings& settings = game::GameSettings::Of(e);
    Play(0);
    // Long enough for the leaping fish to have burst, which the particle count below relies on.
    testing_support::RunFrames(e, 6 * 60);
    const game::Scenery& s = Scenery();
    // Taken before the setting changes: they are the yardstick for the calmed values and for the
    // restored ones at the end.
    const float leapSpeed = s.fish2.Get()->StartSpeed.Max;
    const float noteRise = s.sound1.Get()->GravityModifier;
    // If the notes had no gravity to begin with, the zero expected under reduced motion would
    // prove nothing.
    EXPECT_NE(noteRise, 0.0f);
    EXPECT_GT(s.fish2.Get()->ParticleCount(), 0u) << "the fish leap around the hero";

    settings.SetReducedMotion(true);
    // A single frame must be enough for the running scene to take up the new setting, without a
    // reload.
    testing_support::RunFrames(e, 1);
    for (const auto* p : {&s.fish1, &s.fish2, &s.sound1, &s.sound2}) {
        const engine::ParticleSystem& ps = *p->Get();
        EXPECT_TRUE(ps.IsPlaying()) << ps.GetObject().Name() << " stays in view";
        EXPECT_EQ(ps.GravityModifier, 0.0f) << ps.GetObject().Name();
        // The burst entries may stay in the list; what matters is that each of them emits nothing.
        for (const engine::ParticleBurst& b : ps.Bursts) EXPECT_EQ(b.Count, 0) << ps.GetObject().Name();
    }
    EXPECT_LE(s.fish2.Get()->StartSpeed.Max, leapSpeed * game::ReducedSceneryMotion::kCalmSpeedShare + 1e-6f);
    // The leaping fish were bursts only: once the last have faded, none come back.
    testing_support::RunFrames(e, 3 * 60);
    EXPECT_EQ(s.fish2.Get()->ParticleCount(), 0u);
    EXPECT_GT(s.fish1.Get()->ParticleCount(), 0u) << "the drifting fish still show";

    settings.SetReducedMotion(false);
    testing_support::RunFrames(e, 1);
    // Exact equality on purpose: a speed scaled down and then scaled back up could come out
    // slightly off, and would fail here.
    EXPECT_EQ(s.fish2.Get()->StartSpeed.Max, leapSpeed);
    EXPECT_EQ(s.sound1.Get()->GravityModifier, noteRise);
    testing_support::RunFrames(e, 5 * 60);
    EXPECT_GT(s.fish2.Get()->ParticleCount(), 0u);
}

// A listed stage must author both of its tints; the test stage, which the lobby never lists, may
// leave them white.
TEST(SceneryData, AListedStageWithoutItsTintsIsRefused) {
    namespace fs = std::filesystem;
    using Json = nlohmann::ordered_json;
    // Each pass damages a fresh copy of the data, so only one member is absent when the error is
    // read.
    for (const char* member : {"LightColor", "DarkColor"}) {
        SCOPED_TRACE(member);
        // The process id and the member's name keep parallel runs and the two passes out of each
        // other's folders.
        const fs::path root = fs::temp_directory_path() /
                              ("chainpaw_tints_" + std::to_string(::getpid()) + "_" + member);
        const fs::path dir = test_support::CopyShippedDataRoot(root);
        Json doc;
        {
            std::ifstream in(dir / "stage_table.json");
            doc = Json::parse(in);
        }
        // Index 3 is the fourth stage, counted from zero as in the /Stages/3 expected below. The
        // shipped table must keep at least four stages, and this one must be listed, for the test
        // to hold.
        doc["Stages"][3].erase(member);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the loader opens it.
        std::ofstream(dir / "stage_table.json") << doc.dump(2);
        std::string error;
        // If nothing is thrown, error stays empty and both searches below fail, so an accepted
        // table is reported too.
        try {
            game::LoadGameData(dir.string());
        } catch (const game::DataError& x) {
            error = x.what();
        }
        fs::remove_all(root);
        EXPECT_NE(error.find((dir / "stage_table.json").string() + " at /Stages/3"), std::string::npos) << error;
        EXPECT_NE(error.find(member), std::string::npos) << error;
    }
}

}  // namespace
