// Colour tracks must reach the components that actually draw: world sprites and UI graphics.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/anim.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// Only red and alpha have tracks, so a correct write must leave green and blue alone. Both curves
// are constant, which makes a single frame enough.
std::shared_ptr<AnimatorController> FlashController() {
    auto c = std::make_shared<AnimatorController>();
    AnimClip clip;
    clip.Name = "flash";
    clip.Length = 1.0f;
    clip.AddTrack("", AnimProperty::ColorR, AnimationCurve::Constant(0, 1, 0.2f))
        .AddTrack("", AnimProperty::ColorA, AnimationCurve::Constant(0, 1, 0.5f));
    c->AddClip(clip);
    c->AddLayer("Base").AddState("Flash", "flash");
    return c;
}

}  // namespace

// The sprite keeps its tint in a member named Color, while the UI image below uses color, so each
// kind of component needs its own check.
TEST(ColourTracks, TintAWorldSprite) {
    Engine e;
    Object& o = e.CreateObject("monster");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    o.AddComponent<Animator>(FlashController());
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(sprite.Color, Color(0.2f, 1, 1, 0.5f));
}

TEST(ColourTracks, TintAUiImage) {
    Engine e;
    Object& o = e.CreateObject("icon");
    auto& image = o.AddComponent<ui::Image>();
    o.AddComponent<Animator>(FlashController());
    e.Frame(1.0f / 60.0f);
    // Green and blue are still 1, the values they had before the animator ran.
    EXPECT_EQ(image.color, Color(0.2f, 1, 1, 0.5f));
}
