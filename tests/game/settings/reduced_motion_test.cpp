// Reduced motion: the decorations that swing for show rest, and the particle bursts of the shipped
// effects shrink to a few sparks; both follow the setting from the moment it changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "game/board/board_templates.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/settings/game_settings.h"
#include "game/settings/reduced_motion_bursts.h"
#include "game/support/battle_test_support.h"
#include "game/ui/hud_templates.h"
#include "game/ui/wiggle_animation.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::GameSettings;
using test_support::kDt;

// Toggles the setting on a live engine and measures what moves on screen before, during and after.
// The wiggle case tracks how far one object's rotation strays from its start, and the burst cases
// instantiate effect templates in the battle scene and count their particles. Both go off, on and
// off again, so they also show that reducing motion leaves no lasting change behind.
TEST(ReducedMotion, AWiggleRestsAtItsStartWhileAskedAndSwingsAgainAfter) {
    engine::Engine e;
    GameSettings& settings = e.AddModule<GameSettings>(e, nullptr);
    engine::Object& o = e.CreateObject("Arrow");
    o.SetLocalRotation(30.0f);
    o.AddComponentWith<game::WiggleAnimation>([](game::WiggleAnimation& w) {
        w.wiggleAmount = 10;
        w.wiggleSpeed = 8;
        w.delay = 0.2f;
    });
    // Gives the largest distance from the starting 30 degrees over the given frames. Sampling
    // every frame matters, because a swing passes through its start and a single look could find
    // it there.
    auto largestSwing = [&](int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            e.Frame(kDt);
            most = std::max(most, std::abs(o.LocalRotation() - 30.0f));
        }
        return most;
    };
    EXPECT_GT(largestSwing(60), 5.0f);

    settings.SetReducedMotion(true);
    e.Frame(kDt);  // caught mid-swing: back to the start at once
    EXPECT_FLOAT_EQ(o.LocalRotation(), 30.0f);
    // Exactly zero for 180 frames, well past the wiggle's delay of 0.2 s, so a swing that merely
    // started over would be caught.
    EXPECT_EQ(largestSwing(180), 0.0f);

    settings.SetReducedMotion(false);
    EXPECT_GT(largestSwing(60), 5.0f);
}

class ReducedMotionBurstTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(5);
        game::RegisterBattleScene(e, *data);
        ASSERT_EQ(game::SelectStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
        e.Frame(kDt);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    // The particles one copy of an effect template shows on its first frame, and its burst's
    // authored size.
    struct Burst {
        size_t shown = 0;
        int authored = 0;
    };
    // Each call makes a fresh copy, runs one frame so its burst goes off, and removes the copy
    // after counting. It uses EXPECT with an explicit return because gtest's ASSERT macros work
    // only in functions returning void.
    Burst Fire(const std::string& name) {
        engine::Object& o = e.Instantiate(name, {0.0f, 3.0f});
        engine::ParticleSystem* p = o.GetComponentInChildren<engine::ParticleSystem>(true);
        EXPECT_NE(p, nullptr) << name;
        if (!p) return {};
        EXPECT_NE(p->GetComponent<game::ReducedMotionBursts>(), nullptr) << name;
        e.Frame(kDt);
        Burst b{p->ParticleCount(), 0};
        // The largest single burst is taken, not the sum of all bursts.
        for (const auto& burst : p->Bursts) b.authored = std::max(b.authored, burst.Count);
        e.Destroy(&o);
        return b;
    }
    std::vector<std::string> ShippedBursts() const {
        std::vector<std::string> names = {game::PopTemplateName(game::CellColor::Blue),
                                          game::BlastTemplateName(game::CellColor::Green),
                                          game::hud::kTouchVfxTemplate};
        for (const auto& fx : data->Monsters.Effects) names.push_back(fx.Id);
        return names;
    }
};

TEST_F(ReducedMotionBurstTest, ShippedBurstsShrinkToAFewSparksAndComeBackWhenTheSettingIsOff) {
    GameSettings& settings = GameSettings::Of(e);
    const std::vector<std::string> names = ShippedBursts();
    // Three names are fixed, so a fourth proves that the monsters' data contributed at least one
    // effect.
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        const Burst full = Fire(name);
        // Without this the reduced half would prove nothing: a burst already within the limit has
        // no need to shrink.
        EXPECT_GT(full.authored, game::ReducedMotionBursts::kMaxBurstParticles) << name;
        EXPECT_EQ(int(full.shown), full.authored) << name;
    }
    settings.SetReducedMotion(true);
    for (const std::string& name : names) {
        const Burst reduced = Fire(name);
        // Reduced must not mean gone: at least one spark has to remain.
        EXPECT_GT(reduced.shown, 0u) << name;
        EXPECT_LE(int(reduced.shown), game::ReducedMotionBursts::kMaxBurstParticles) << name;
    }
    settings.SetReducedMotion(false);
    for (const std::string& name : names) {
        const Burst again = Fire(name);
        EXPECT_EQ(int(again.shown), again.authored) << name;
    }
}

}  // namespace
