/*
 * Turns the authored records into builders registered with the engine under each record's Id; a
 * builder assembles the children, sprites and components of one copy under the root it is given.
 * Monsters get a body, a hit-point bar and an animator, while notices and effects destroy
 * themselves after their Lifetime. Clips and controllers are made once at registration and shared
 * through captured pointers. Their tracks find children by name, so a renamed child needs the same
 * change in its tracks.
 */
#include "game/combat/monster_templates.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/combat/hp_bar_fill.h"
#include "game/combat/monster.h"
#include "game/settings/reduced_motion_bursts.h"

namespace game {

namespace {

using engine::AnimationCurve;
using engine::AnimClip;
using engine::AnimProperty;
using engine::Keyframe;

constexpr const char* kHpBarBackArt = "monsters/hp_bar_back.svg";
constexpr const char* kHpBarFillArt = "monsters/hp_bar_fill.svg";

AnimationCurve Keys(std::vector<Keyframe> keys) {
    return AnimationCurve(keys);
}

AnimClip IdleClip() {
    AnimClip c;
    c.Name = "Idle";
    c.Length = 1.2f;
    c.Loop = true;
    // A slow breath: a little wider and lower, then back.
    c.AddTrack(monster_parts::kBody, AnimProperty::ScaleX, Keys({{0, 1}, {0.6f, 1.04f}, {1.2f, 1}}));
    // First and last keys are equal on both axes, so the loop restarts without a jump.
    c.AddTrack(monster_parts::kBody, AnimProperty::ScaleY, Keys({{0, 1}, {0.6f, 0.95f}, {1.2f, 1}}));
    return c;
}

AnimClip WalkClip() {
    AnimClip c;
    c.Name = "Walk";
    c.Length = 0.6f;
    c.Loop = true;
    // A waddle: two hops and a sway per loop.
    c.AddTrack(monster_parts::kBody, AnimProperty::PositionY,
               Keys({{0, 0}, {0.15f, 0.06f}, {0.3f, 0}, {0.45f, 0.06f}, {0.6f, 0}}));
    // The sway reaches its extremes at 0, 0.3 and 0.6, exactly when the hops touch down.
    c.AddTrack(monster_parts::kBody, AnimProperty::Rotation, Keys({{0, -6}, {0.3f, 6}, {0.6f, -6}}));
    return c;
}

AnimClip AttackClip(const MonsterTemplateData& t) {
    AnimClip c;
    c.Name = "Attack";
    c.Length = t.AttackClipSeconds;
    c.Loop = false;
    const float strike = t.AttackStrikeTime;
    const float windUp = strike * 0.6f;
    // Rear up, lunge down at the strike, settle back.
    c.AddTrack(monster_parts::kBody, AnimProperty::PositionY,
               Keys({{0, 0}, {windUp, 0.14f}, {strike, -0.16f}, {t.AttackClipSeconds, 0}}));
    c.AddTrack(monster_parts::kBody, AnimProperty::ScaleY,
               Keys({{0, 1}, {windUp, 1.12f}, {strike, 0.85f}, {t.AttackClipSeconds, 1}}));
    // Shares its time with the lowest key, so the damage falls together with the visible blow. The
    // name has to stay that of Monster::DoAttack.
    c.AddEvent(strike, "DoAttack");
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeMonsterController(const MonsterTemplateData& t) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip(IdleClip());
    controller->AddClip(WalkClip());
    controller->AddClip(AttackClip(t));
    engine::AnimLayer& layer = controller->AddLayer("Base");
    layer.AddState("Idle", "Idle");
    layer.AddState("Walk", "Walk");
    layer.AddState("Attack", "Attack");
    layer.DefaultState = "Idle";
    // Exit time 1 lets the clip run to its end, strike event included, before Idle takes over. No
    // transition leads into Walk or Attack, so those states have to be requested from the
    // animator.
    layer.AddTransition("Attack", "Idle").WithExitTime(1.0f);
    return controller;
}

void RegisterMonsterTemplate(engine::Engine& engine, const MonsterTemplateData& t) {
    auto controller = MakeMonsterController(t);
    // Captures the record by value because the builder is kept after this call, when the caller's
    // data may be gone.
    engine.RegisterTemplate(t.Id, [t, controller](engine::Object& root) {
        engine::Engine& e = root.GetEngine();
        // The picture sits on a child so that the clips' hops, sway and stretching leave the root,
        // which carries the monster's position, and the bar beside it untouched.
        engine::Object& body = e.CreateObject(monster_parts::kBody, &root);
        auto& sprite = body.AddComponent<engine::SpriteRenderer>();
        sprite.Sprite = engine::Sprite(t.Art);
        sprite.Size = t.ArtSize;
        sprite.SortingLayer = kMonsterLayer;

        engine::Object& bar = e.CreateObject(monster_parts::kHpBar, &root);
        bar.SetLocalPosition(t.HpBarOffset);
        auto& back = bar.AddComponent<engine::SpriteRenderer>();
        back.Sprite = engine::Sprite(kHpBarBackArt);
        // Slightly larger than the fill, leaving a rim of 0.03 at each end and 0.025 above and
        // below. For a width of 0.6 the back is 0.66 wide and the full fill runs from -0.3 to 0.3.
        back.Size = {t.HpBarWidth + 0.06f, 0.13f};
        back.SortingLayer = kOverlayLayer;
        engine::Object& fill = e.CreateObject(monster_parts::kHpBarFill, &bar);
        // The fill's pivot is its left end, so scaling it shortens it toward the left.
        fill.SetLocalPosition({-t.HpBarWidth * 0.5f, 0.0f});
        auto& fillSprite = fill.AddComponent<engine::SpriteRenderer>();
        fillSprite.Sprite = engine::Sprite(kHpBarFillArt, 100.0f, {0.0f, 0.5f});
        fillSprite.Size = {t.HpBarWidth, 0.08f};
        fillSprite.SortingLayer = kOverlayLayer;
        // Back and fill share a layer, so the higher order is what puts the fill in front.
        fillSprite.SortingOrder = 1;
        fill.AddComponent<HPBarFill>();

        auto& animator = root.AddComponent<engine::Animator>(controller);
        // Comes after the bar, body and animator because the callback hands them to the monster.
        // HpPrefab must be set here: MonsterContainer rejects a copy without it.
        root.AddComponentWith<Monster>([&](Monster& m) {
            m.MoveSpeed = t.MoveSpeed;
            m.MaxHpBasic = t.MaxHpBasic;
            m.AttackDamageBasic = t.AttackDamageBasic;
            m.AttackPeriod = t.AttackPeriod;
            m.size = t.size;
            m.useMonsterFixedSpawnPoint = t.useMonsterFixedSpawnPoint;
            m.SpawnPoint = t.SpawnPoint;
            m.useBossNotice = t.useBossNotice;
            m.BossNotice = t.BossNotice;
            m.useFeverOnboard = t.useFeverOnboard;
            m.showHpBarOnSpawn = t.showHpBarOnSpawn;
            m.HpPrefab = bar.Handle();
            m.destroyVfx = t.destroyVfx;
            m.attackVfx = t.attackVfx;
            // Names the body explicitly, since the copy holds three sprite renderers and the bar's
            // two must not be taken for it.
            m.SetParts(engine::WeakOf(&animator), engine::WeakOf(&sprite));
        });
    });
}

void RegisterBossNoticeTemplate(engine::Engine& engine, const BossNoticeData& n) {
    auto clip = std::make_shared<AnimClip>();
    clip->Name = "Show";
    clip->Length = n.Lifetime;
    // Pops in, holds, shrinks away just before it removes itself.
    const float out = std::max(0.0f, n.Lifetime - 0.25f);
    // Both axes get the same keys, so the banner keeps its proportions. A Lifetime of 2 holds full
    // size from 0.3 to 1.75 and reaches zero at 2; the keys stay in order only while Lifetime is
    // above 0.55.
    for (AnimProperty axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip->AddTrack("Visual", axis, Keys({{0, 0}, {0.18f, 1.15f}, {0.3f, 1}, {out, 1}, {n.Lifetime, 0}}));
    engine.RegisterTemplate(n.Id, [n, clip](engine::Object& root) {
        engine::Engine& e = root.GetEngine();
        engine::Object& visual = e.CreateObject("Visual", &root);
        visual.SetLocalPosition(n.Position);
        // Matches the clip's first key, so the banner cannot show at full size before the clip is
        // first applied.
        visual.SetLocalScale({0, 0});
        auto& banner = visual.AddComponent<engine::SpriteRenderer>();
        banner.Sprite = engine::Sprite(n.Art);
        banner.Size = n.ArtSize;
        banner.SortingLayer = kNoticeLayer;
        // A child of the visual, so the text pops and shrinks with the banner.
        engine::Object& label = e.CreateObject("Label", &visual);
        auto& text = label.AddComponent<engine::TextRenderer>();
        text.Text = n.Text;
        text.FontSize = n.ArtSize.y * 0.45f;
        text.SortingLayer = kNoticeLayer;
        text.SortingOrder = 1;
        auto& player = root.AddComponent<engine::ClipPlayer>();
        player.AddClip(clip);
        player.PlayAutomatically = true;
        // The same Lifetime as the clip's length, so the notice goes when its scale has reached
        // zero.
        e.Destroy(&root, n.Lifetime);
    });
}

void RegisterMonsterEffectTemplate(engine::Engine& engine, const MonsterEffectData& fx) {
    auto pop = std::make_shared<AnimClip>();
    pop->Name = "Pop";
    pop->Length = fx.Lifetime;
    // With a Lifetime of 0.5 the flash grows from half size to 1.2 at 0.15 seconds, then shrinks
    // to nothing at 0.5.
    for (AnimProperty axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        pop->AddTrack("Flash", axis, Keys({{0, 0.5f}, {fx.Lifetime * 0.3f, 1.2f}, {fx.Lifetime, 0}}));
    engine.RegisterTemplate(fx.Id, [fx, pop](engine::Object& root) {
        engine::Engine& e = root.GetEngine();
        engine::Object& visual = e.CreateObject("Visual", &root);
        auto& particles = visual.AddComponent<engine::ParticleSystem>();
        particles.Looping = false;
        particles.Duration = fx.Lifetime;
        // No steady emission: the particles all come from the single burst at time 0.
        particles.EmissionRate = 0.0f;
        particles.Bursts = {{0.0f, fx.Particles}};
        // The upper bound equals the root's own delay before destruction, so particles are not cut
        // off early. A Lifetime of 0.5 gives them 0.3 to 0.5 seconds.
        particles.StartLifetime = {fx.Lifetime * 0.6f, fx.Lifetime};
        particles.StartSpeed = {1.0f, 2.6f};
        particles.StartSize = {fx.ArtSize.x * 0.3f, fx.ArtSize.x * 0.5f};
        particles.StartColor = fx.Color;
        particles.ShapeRadius = 0.1f;
        particles.FadeOut = true;
        particles.EndSizeScale = 0.2f;
        particles.Sprite = engine::Sprite(fx.Art);
        particles.SortingLayer = kOverlayLayer;
        visual.AddComponent<ReducedMotionBursts>();
        // The clip player is added only along with the flash, because the clip's tracks address
        // that child alone.
        if (!fx.FlashArt.empty()) {
            engine::Object& flash = e.CreateObject("Flash", &root);
            flash.SetLocalScale({0.5f, 0.5f});
            auto& sprite = flash.AddComponent<engine::SpriteRenderer>();
            sprite.Sprite = engine::Sprite(fx.FlashArt);
            sprite.Size = fx.FlashSize;
            sprite.SortingLayer = kOverlayLayer;
            sprite.SortingOrder = 1;
            auto& player = root.AddComponent<engine::ClipPlayer>();
            player.AddClip(pop);
            player.PlayAutomatically = true;
        }
        e.Destroy(&root, fx.Lifetime);
    });
}

// Monster records refer to notices and effects by name, and registering them looks none of those
// names up, so the order of the three loops does not matter here.
void RegisterMonsterTemplates(engine::Engine& engine, const MonsterData& data) {
    for (const auto& t : data.Templates) RegisterMonsterTemplate(engine, t);
    for (const auto& n : data.BossNotices) RegisterBossNoticeTemplate(engine, n);
    for (const auto& fx : data.Effects) RegisterMonsterEffectTemplate(engine, fx);
}

}  // namespace game
