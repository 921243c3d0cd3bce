/*
 * Builds the hero's battle effects in code out of child sprites, animation clips and particle
 * systems. The helpers turn key lists into curves, add a sprite under a parent, and attach a clip
 * that starts by itself; the burst, the fire and the panel are put together from them. The burst
 * is handed to the engine as a template builder, while the fire and the panel dress objects the
 * caller already has. Clip tracks reach their targets by child name, with an empty path for the
 * object that plays the clip, so names and tracks must change together.
 */
#include "game/presentation/hero_effects.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/curve.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/board_data.h"
#include "game/board/board_sorting.h"
#include "game/settings/reduced_motion_bursts.h"

namespace game {

namespace {

using engine::AnimClip;
using engine::AnimProperty;
using engine::Color;

constexpr const char* kHeroFlameSprite = "hero/flame.svg";
constexpr const char* kHeroBurstSprite = "hero/burst.svg";
constexpr const char* kHeroFrameSprite = "hero/fever_frame.svg";
constexpr const char* kHeroRingSprite = "board/ring.svg";
constexpr const char* kHeroSparkSprite = "board/spark.svg";

// Above the cells, lines and the board's own effects, under its labels and cover.
constexpr int kHeroEffectOrder = sorting::kEffects + 5;

// The pairs are seconds and value. They are passed on in the order given, with no sorting here, so
// list them by rising time.
engine::AnimationCurve EffectKeys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> out;
    for (auto [t, v] : keys) out.push_back({t, v});
    return engine::AnimationCurve(out);
}

// The position is local to the parent. The renderer is returned so that the caller can tint it or
// reach the new object to animate it.
engine::SpriteRenderer& AddEffectSprite(engine::Engine& e, engine::Object& parent, const char* name,
                                        const char* sprite, engine::Vec2 localPosition, engine::Vec2 size,
                                        int order) {
    engine::Object& o = e.CreateObject(name, &parent);
    o.SetLocalPosition(localPosition);
    return o.AddComponentWith<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
        s.Sprite = engine::Sprite(sprite);
        s.Size = size;
        s.SortingOrder = order;
    });
}

// The track paths in the clip are resolved from this object, so attach the clip to the parent of
// the parts it names, or to the part itself when the paths are empty.
void PlayOnEnable(engine::Object& o, std::shared_ptr<AnimClip> clip) {
    auto& player = o.AddComponent<engine::ClipPlayer>();
    player.AddClip(std::move(clip));
    player.PlayAutomatically = true;
}

void AttackEndBurst(engine::Object& root, engine::Vec2 place) {
    engine::Engine& e = root.GetEngine();
    root.SetPosition(place);
    auto clip = std::make_shared<AnimClip>();
    clip->Name = "Burst";
    clip->Length = kAttackEndVfxSeconds;
    // Both parts swell quickly and then drift: the 2.2 ring starts at 0.66, reaches 2.42 after a
    // quarter second and ends at 3.08. The fade holds full opacity until 0.3 s, so the swell is
    // over before the parts start to vanish.
    const auto grow = EffectKeys({{0, 0.3f}, {0.25f, 1.1f}, {kAttackEndVfxSeconds, 1.4f}});
    const auto fade = EffectKeys({{0, 1}, {0.3f, 1}, {kAttackEndVfxSeconds, 0}});
    // These names must match the two sprites added below, or the tracks find nothing to move.
    for (const char* part : {"Ring", "Star"}) {
        clip->AddTrack(part, AnimProperty::ScaleX, grow);
        clip->AddTrack(part, AnimProperty::ScaleY, grow);
        clip->AddTrack(part, AnimProperty::ColorA, fade);
    }
    clip->AddTrack("Star", AnimProperty::Rotation, EffectKeys({{0, 0}, {kAttackEndVfxSeconds, 40}}));
    // Drawing order rises from ring to star to sparks, one step each, so the parts never compete
    // for the same layer.
    AddEffectSprite(e, root, "Ring", kHeroRingSprite, {}, {2.2f, 2.2f}, kHeroEffectOrder).Color =
        Color::Hex(0xFFE066);
    AddEffectSprite(e, root, "Star", kHeroBurstSprite, {}, {1.5f, 1.5f}, kHeroEffectOrder + 1);
    PlayOnEnable(root, clip);

    engine::Object& sparks = e.CreateObject("Sparks", &root);
    sparks.AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.Duration = kAttackEndVfxSeconds;
        p.Looping = false;
        // With no steady emission, the sparks come from the single burst of 14 at time zero. The
        // longest lives 0.55 s, so all are gone before the root is destroyed at 0.7 s.
        p.EmissionRate = 0.0f;
        p.Bursts = {{0.0f, 14}};
        p.StartLifetime = {0.3f, 0.55f};
        p.StartSpeed = {2.0f, 4.0f};
        p.StartSize = {0.15f, 0.3f};
        p.StartColor = Color::Hex(0xFFF3C4);
        p.ShapeRadius = 0.2f;
        p.FadeOut = true;
        p.EndSizeScale = 0.3f;
        p.Sprite = engine::Sprite(kHeroSparkSprite);
        p.SortingOrder = kHeroEffectOrder + 2;
    });
    sparks.AddComponent<ReducedMotionBursts>();
    // The delay equals the clip's length, so the whole burst is removed just as its fade reaches
    // zero.
    e.Destroy(&root, kAttackEndVfxSeconds);
}

// The first and last keys are equal, so the loop has no jump. For a length of 0.42 the flame is
// lowest at 0, tallest and fully opaque at 0.21, and lowest again at 0.42.
std::shared_ptr<AnimClip> FlickerClip(float length, float low, float high) {
    auto clip = std::make_shared<AnimClip>();
    clip->Name = "Flicker";
    clip->Length = length;
    clip->Loop = true;
    clip->AddTrack("", AnimProperty::ScaleY, EffectKeys({{0, low}, {length * 0.5f, high}, {length, low}}));
    clip->AddTrack("", AnimProperty::ColorA, EffectKeys({{0, 0.85f}, {length * 0.5f, 1}, {length, 0.85f}}));
    return clip;
}

}  // namespace

void RegisterHeroEffectTemplates(engine::Engine& e, engine::Vec2 shotOrigin) {
    // Worked out once and captured by value, because the builder can run after this call has
    // returned. An origin of (0, 1) puts the burst at (0, 3.3).
    const engine::Vec2 place = shotOrigin + kAttackEndVfxOffset;
    e.RegisterTemplate(kAttackEndVfxTemplate, [place](engine::Object& root) { AttackEndBurst(root, place); });
}

// The fire object moves to the anchor first, and everything below is placed relative to it.
void DressFeverFire(engine::Engine& e, engine::Object& fire, engine::Vec2 shotOrigin) {
    fire.SetPosition(shotOrigin);
    // Two tall flames either side of the hero, flickering out of step.
    struct Flame {
        float x, height, length;
    };
    // The four lengths differ, which keeps the loops from staying in step. Two flames on a side
    // share a name, which is fine because each plays its own clip on itself and is not looked up
    // by name.
    for (const Flame f : {Flame{-1.55f, 1.9f, 0.42f}, Flame{1.55f, 1.9f, 0.5f}, Flame{-3.6f, 1.3f, 0.46f},
                          Flame{3.6f, 1.3f, 0.38f}}) {
        // Half the height is added to a fixed 0.55 so that tall and short flames share a base
        // line: 1.9 gives a centre of 1.5 and 1.3 gives 1.2, both with the bottom at 0.55.
        engine::SpriteRenderer& s =
            AddEffectSprite(e, fire, f.x < 0 ? "FlameLeft" : "FlameRight", kHeroFlameSprite,
                            {f.x, 0.55f + f.height * 0.5f}, {f.height * 0.72f, f.height}, kHeroEffectOrder);
        PlayOnEnable(s.GetObject(), FlickerClip(f.length, 0.9f, 1.08f));
    }
    // Embers rising along the whole lower edge.
    engine::Object& embers = e.CreateObject("Embers", &fire);
    embers.SetLocalPosition({0.0f, 0.7f});
    embers.AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.Duration = 1.0f;
        p.Looping = true;
        p.EmissionRate = 18.0f;
        p.StartLifetime = {0.6f, 1.1f};
        p.StartSpeed = {0.2f, 0.6f};
        p.StartSize = {0.25f, 0.45f};
        p.StartColor = Color::Hex(0xFF9A3D);
        // Negative gravity makes the embers speed upwards instead of falling.
        p.GravityModifier = -0.12f;
        p.ShapeRadius = 4.2f;
        p.FadeOut = true;
        p.EndSizeScale = 0.2f;
        p.Sprite = engine::Sprite(kHeroFlameSprite);
        // One step below the flames, so embers pass behind them.
        p.SortingOrder = kHeroEffectOrder - 1;
        // At 18 a second, living at most 1.1 s, about 20 embers exist at once, well under this
        // cap.
        p.MaxParticles = 60;
    });
}

void DressFeverCellPanel(engine::Engine& e, engine::Object& panel, const BoardLayout& layout) {
    const engine::Vec2 centre{(layout.Left + layout.Right) * 0.5f, (layout.Floor + layout.Ceiling) * 0.5f};
    panel.SetPosition(centre);
    // The extra 0.2 is shared by both sides, so the frame reaches 0.1 past each layout edge: Left
    // -3 and Right 3 give a width of 6.2.
    const engine::Vec2 size{layout.Right - layout.Left + 0.2f, layout.Ceiling - layout.Floor + 0.2f};
    engine::SpriteRenderer& frame = AddEffectSprite(e, panel, "Frame", kHeroFrameSprite, {}, size, kHeroEffectOrder);
    auto pulse = std::make_shared<AnimClip>();
    pulse->Name = "Pulse";
    pulse->Length = 0.8f;
    pulse->Loop = true;
    // Starts and ends at the same opacity for a smooth loop, and never drops below 0.55, so the
    // frame stays visible throughout.
    pulse->AddTrack("", AnimProperty::ColorA, EffectKeys({{0, 0.55f}, {0.4f, 1.0f}, {0.8f, 0.55f}}));
    PlayOnEnable(frame.GetObject(), pulse);
}

}  // namespace game
