// The bursts of a full fever gauge and of spent touches: real effects that open, turn and fade.
#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/battle/battle_scene_core.h"
#include "game/ui/hud_templates.h"
#include "game/ui/ui_anim_props.h"

namespace {

// The name serves both as the template to instantiate and as the test's name suffix, so it must be
// unique and a valid GoogleTest name.
struct BurstCase {
    const char* name;
    float seconds;
};

class HudBurst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(HudBurst, OpensTurnsAndFadesThenIsGone) {
    engine::Engine e;
    game::hud::RegisterHudTemplates(e);
    engine::Object& burst = e.Instantiate(GetParam().name);
    engine::Object* content = burst.Find("Content");
    ASSERT_NE(content, nullptr);
    engine::Object* rays = content->Find("Rays");
    engine::Object* ring = content->Find("Ring");
    ASSERT_TRUE(rays && ring);
    for (engine::Object* part : {rays, ring}) {
        ASSERT_NE(part->GetComponent<engine::ui::Image>(), nullptr);
        EXPECT_FALSE(part->GetComponent<engine::ui::Image>()->sprite.empty());
    }
    const float dt = 1.0f / 60.0f;
    // The starting scales are read after one frame, so growth is measured from the running effect
    // and not from the freshly made object.
    e.Frame(dt);
    const float raysStart = rays->LocalScale().x, ringStart = ring->LocalScale().x;
    // The cast drops any fraction, so the two halves together can fall almost two frames short of
    // the full length.
    const int half = int(GetParam().seconds * 0.5f / dt);
    for (int i = 0; i < half; ++i) e.Frame(dt);
    EXPECT_GT(rays->LocalScale().x, raysStart);
    EXPECT_GT(ring->LocalScale().x, ringStart);
    EXPECT_GT(rays->LocalRotation(), 0.0f);
    // The five extra frames and the first one outweigh that rounding: with half = 30 the total is
    // 1 + 30 + 35 = 66 frames.
    for (int i = 0; i < half + 5; ++i) e.Frame(dt);
    // Looked up by name, since burst, rays and ring must not be touched once the effect is
    // destroyed.
    EXPECT_EQ(e.FindObject(std::string(GetParam().name) + "(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shipped, HudBurst,
                         ::testing::Values(BurstCase{game::battle_templates::kFeverReadyVfx,
                                                     game::hud::kFeverReadyFlashSeconds},
                                           BurstCase{game::battle_templates::kAttackStartVfx,
                                                     game::hud::kAttackStartFlashSeconds}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
