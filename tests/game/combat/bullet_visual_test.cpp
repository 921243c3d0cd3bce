/*
 * Checks how projectiles and explosions from the authored template set look. One test asks the
 * renderer for the native size of each sprite the set names, another spawns a projectile and
 * follows its sprite and trail through its despawn, and the last draws an explosion and reads
 * pixels back. The tests share one loaded template set, but each world that spawns from it must
 * register the templates with its own engine first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/bullet_rules.h"
#include "game/combat/bullet_templates.h"
#include "game/reading/data_root.h"
#include "game/data/game_data_loader.h"
#include "tests/game/combat/bullet_test_support.h"

namespace {

using bullet_test::World;
using engine::Vec2;

// Loaded on the first call and kept for the whole run, so the tests read the data files once. The
// set is const, so no test can change what a later one sees.
const game::BulletTemplateSet& AuthoredVisualSet() {
    static const game::BulletTemplateSet set = game::LoadBulletTemplates(game::DefaultDataDirectory());
    return set;
}

TEST(BulletVisuals, EveryPictureTheTemplatesNameCanBeRead) {
    engine::Renderer renderer(64, 64);
    renderer.SetAssetsRoot(game::DefaultAssetsDirectory());
    std::set<std::string> sprites;
    for (auto& t : AuthoredVisualSet().Projectiles) sprites.insert(t.Visual.Sprite);
    for (auto& t : AuthoredVisualSet().Explosions) sprites.insert(t.Visual.Sprite);
    for (auto& t : AuthoredVisualSet().Effects) sprites.insert(t.Visual.Sprite);
    // The set drops duplicate paths, so this counts distinct pictures. It also stops the loop
    // below from passing on an empty or nearly empty list.
    ASSERT_GE(sprites.size(), 10u);
    for (const std::string& path : sprites) {
        ASSERT_FALSE(path.empty());
        Vec2 size = renderer.Sprites().NativePixelSize(path);
        EXPECT_GT(size.x, 0.0f) << path;
        EXPECT_GT(size.y, 0.0f) << path;
    }
}

TEST(BulletVisuals, AProjectileShowsItsSpriteAndLeavesItsTrailBehindWhenItEnds) {
    World w;
    game::RegisterBulletTemplates(w.e, AuthoredVisualSet());
    game::BulletBase& b = game::SpawnBullet(w.e, "BulletBlue", {0, 0});
    auto* sprite = b.Renderer->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Sprite.Path, "bullets/bullet_blue.svg");
    auto* trail = b.GetObject().GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    b.Init(Vec2{0, 1});
    // The projectile must be initialised and flying before it ends.
    w.Frames(3);
    b.Despawn();
    EXPECT_FALSE(sprite->IsActiveAndEnabled());
    EXPECT_TRUE(trail->IsActiveAndEnabled());
}

TEST(BulletVisuals, AnExplosionIsDrawnInItsColourOverTheBackground) {
    World w;
    auto& renderer = w.e.AddModule<engine::Renderer>(200, 400);
    renderer.SetAssetsRoot(game::DefaultAssetsDirectory());
    auto& camera = w.e.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.OrthographicSize = 5.0f;
    camera.BackgroundColor = engine::Color::Black();
    game::RegisterBulletTemplates(w.e, AuthoredVisualSet());
    w.e.Instantiate("ExplosionBlue", {0, 0});
    // The picture is drawn during the frame, so this must come before ReadPixels. The first probe
    // lies 30 pixels right of the centre of the 200 by 400 image, beside the blast placed at the
    // origin.
    w.Frame();
    engine::Image img = renderer.ReadPixels();
    // Near the middle of the blast ring: bright and bluish; far away: the black background.
    engine::Rgba8 ring = img.At(100 + 30, 200);
    EXPECT_GT(ring.B, 120);
    EXPECT_GE(ring.B, ring.R);
    engine::Rgba8 far = img.At(5, 5);
    EXPECT_LT(far.R + far.G + far.B, 30);
}

}  // namespace
