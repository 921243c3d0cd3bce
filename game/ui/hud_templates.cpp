#include "game/ui/hud_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "game/battle/battle_scene_core.h"
#include "game/settings/reduced_motion_bursts.h"
#include "game/ui/damage_ui.h"
#include "game/ui/hud_animations.h"
#include "game/widgets/hud_art.h"
#include "game/ui/ui_anim_props.h"
#include "lib/ui/ui_kit.h"

namespace game::hud {

namespace {

namespace kit = Nadir::Lib::UI::Common::Kit;

using engine::Color;
using engine::Object;
using engine::ui::RectTransform;

constexpr const char* kBurstSprite = "hero/burst.svg";
constexpr const char* kBurstRingSprite = "board/ring.svg";

void RegisterIfMissing(engine::Engine& e, const std::string& name, engine::TemplateBuilder builder) {
    if (!e.HasTemplate(name)) e.RegisterTemplate(name, std::move(builder));
}

// Where a notice shows: over the whole of a UI parent, or, created with no UI parent (the battle core
// creates some at the top of the scene), on a canvas of its own in the given area.
Object& NoticeContent(Object& root, engine::Rect areaWithoutParent) {
    RectTransform& rect = RectTransform::Require(root);
    Object* parent = root.Parent();
    RectTransform* content = nullptr;
    if (parent && parent->GetComponent<RectTransform>()) {
        kit::Fill(rect);
        content = &kit::AddFill(root, "Content");
    } else {
        root.AddComponentWith<engine::ui::Canvas>([](engine::ui::Canvas& c) { c.sortOrder = 40; });
        content = &kit::AddCentred(root, "Content", kit::Anchor::Middle, areaWithoutParent);
    }
    return content->GetObject();
}

// Pops in and fades out as one, and is gone after `seconds`.
void Animate(Object& root, Object& content, float seconds) {
    content.AddComponentWith<UiAnimProps>([](UiAnimProps& p) { p.Group = true; });
    auto& player = content.AddComponent<engine::ClipPlayer>();
    player.AddClip(NoticeClip(seconds));
    player.PlayAutomatically = true;
    root.GetEngine().Destroy(&root, seconds);
}

void Notice(Object& root, const char* text, const char* sprite, float fontSize, Color textColor,
            float seconds, engine::Rect areaWithoutParent) {
    Object& content = NoticeContent(root, areaWithoutParent);
    kit::AddFillImage(content, "Back", sprite);
    kit::Write(kit::AddFill(content, "Text").GetObject(), text, fontSize, textColor);
    Animate(root, content, seconds);
}

// One part of a burst: a picture over the whole of it that plays its own motion as it appears.
void BurstPart(Object& content, const char* name, const char* sprite, Color tint,
               std::shared_ptr<engine::AnimClip> motion) {
    Object& part = kit::AddFill(content, name).GetObject();
    auto& image = part.AddComponent<engine::ui::Image>();
    image.sprite = sprite;
    image.color = tint;
    image.raycastTarget = false;
    image.preserveAspect = true;
    auto& player = part.AddComponent<engine::ClipPlayer>();
    player.AddClip(std::move(motion));
    player.PlayAutomatically = true;
}

std::shared_ptr<engine::AnimClip> BurstMotion(const char* name, float seconds, float from, float to, float turn) {
    auto clip = std::make_shared<engine::AnimClip>();
    clip->Name = name;
    clip->Length = seconds;
    const auto grow = engine::AnimationCurve::EaseInOut(0, from, seconds, to);
    clip->AddTrack("", engine::AnimProperty::ScaleX, grow);
    clip->AddTrack("", engine::AnimProperty::ScaleY, grow);
    clip->AddTrack("", engine::AnimProperty::Rotation, engine::AnimationCurve::EaseInOut(0, 0, seconds, turn));
    return clip;
}

// A burst that marks a moment where the player's eye already is (the gauge filling, the touches
// spent): rays that open and turn, a ring that widens past them and a glow beneath, fading as one.
void Burst(Object& root, Color tint, float seconds, engine::Rect area) {
    Object& content = NoticeContent(root, area);
    BurstPart(content, "Glow", art::kFeverRing, Color(tint.r, tint.g, tint.b, 0.5f),
              BurstMotion("Glow", seconds, 0.8f, 1.1f, 0));
    BurstPart(content, "Rays", kBurstSprite, tint, BurstMotion("Rays", seconds, 0.3f, 1.25f, 50));
    BurstPart(content, "Ring", kBurstRingSprite, tint, BurstMotion("Ring", seconds, 0.5f, 1.6f, 0));
    Animate(root, content, seconds);
}

// Around the fever button, and over the attack count where the spent touches' energy gathers.
constexpr engine::Rect kFeverButtonGlow{880, 914, 188, 188};
constexpr engine::Rect kAttackCountGlow{410, 960, 260, 150};

// Where the notices made without a parent appear: across the top of the board.
constexpr engine::Rect kBoardTopBanner{90, 1150, 900, 170};

void DamageNumber(Object& root, const std::shared_ptr<const engine::AnimatorController>& controller) {
    RectTransform& rect = RectTransform::Require(root);
    rect.sizeDelta = {260, 80};
    Object& text = kit::AddFill(root, "Text").GetObject();
    auto& label = kit::Write(text, "", 50);
    text.AddComponent<UiAnimProps>();
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(controller);
    root.AddComponentWith<DamageUI>([&](DamageUI& d) {
        d.text = engine::WeakOf(&label);
        d.duration = kDamageNumberSeconds;
        d.animator = engine::WeakOf(&animator);
    });
}

void TouchBurst(Object& root) {
    root.AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.Duration = 0.3f;
        p.Looping = false;
        p.EmissionRate = 0.0f;
        p.Bursts = {{0.0f, 10}};
        p.StartLifetime = {0.25f, 0.4f};
        p.StartSpeed = {1.5f, 3.0f};
        p.StartSize = {0.12f, 0.22f};
        p.StartColor = Color::Hex(0xFFF3C4);
        p.ShapeRadius = 0.1f;
        p.FadeOut = true;
        p.EndSizeScale = 0.3f;
        p.SortingOrder = 100;
    });
    root.AddComponent<ReducedMotionBursts>();
    root.GetEngine().Destroy(&root, kTouchVfxSeconds);
}

void TouchLoop(Object& root) {
    root.AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) {
        p.Duration = 0.3f;
        p.Looping = false;
        p.EmissionRate = 16.0f;
        p.StartLifetime = {0.3f, 0.45f};
        p.StartSpeed = {0.3f, 0.8f};
        p.StartSize = {0.1f, 0.16f};
        p.StartColor = Color::Hex(0xFFFFFF, 0.85f);
        p.ShapeRadius = 0.25f;
        p.FadeOut = true;
        p.EndSizeScale = 0.2f;
        p.SortingOrder = 100;
    });
    root.GetEngine().Destroy(&root, kTouchVfxLoopSeconds);
}

}  // namespace

void RegisterHudTemplates(engine::Engine& e) {
    namespace tpl = battle_templates;
    const Color white = Color::White();
    RegisterIfMissing(e, tpl::kFeverNotYourTurn, [=](Object& root) {
        Notice(root, kNotYourTurnText, art::kToast, 38, white, kToastSeconds, {560, 850, 480, 84});
    });
    RegisterIfMissing(e, tpl::kFeverNotFull, [=](Object& root) {
        Notice(root, kNotFullText, art::kToast, 38, white, kToastSeconds, {560, 850, 480, 84});
    });
    RegisterIfMissing(e, tpl::kTurnNoticeYourTurn, [=](Object& root) {
        Notice(root, kYourTurnText, art::kBannerPlayer, 76, white, kPhaseBannerSeconds, kBoardTopBanner);
    });
    RegisterIfMissing(e, tpl::kTurnNoticeEnemyTurn, [=](Object& root) {
        Notice(root, kEnemyTurnText, art::kBannerEnemy, 76, white, kPhaseBannerSeconds, kBoardTopBanner);
    });
    RegisterIfMissing(e, tpl::kFeverReady, [=](Object& root) {
        Notice(root, kFeverReadyText, art::kBannerFever, 72, white, kFeverBannerSeconds, kBoardTopBanner);
    });
    RegisterIfMissing(e, tpl::kFeverStart, [=](Object& root) {
        Notice(root, kFeverStartText, art::kBannerFever, 110, white, kFeverBannerSeconds, kBoardTopBanner);
    });
    RegisterIfMissing(e, tpl::kFeverReadyVfx, [=](Object& root) {
        Burst(root, Color::Hex(0xFFE066), kFeverReadyFlashSeconds, kFeverButtonGlow);
    });
    RegisterIfMissing(e, tpl::kAttackStartVfx, [=](Object& root) {
        Burst(root, Color::Hex(0xFFFFFF, 0.95f), kAttackStartFlashSeconds, kAttackCountGlow);
    });
    // One controller for every number: it is never changed once built, and thousands of numbers can
    // be alive in a long fever, each walking its own copy through the cache otherwise.
    RegisterIfMissing(e, kDamageNumberTemplate,
                      [controller = DamageNumberController(kDamageNumberSeconds)](Object& root) {
                          DamageNumber(root, controller);
                      });
    RegisterIfMissing(e, kTouchVfxTemplate, TouchBurst);
    RegisterIfMissing(e, kTouchVfxLoopTemplate, TouchLoop);
}

}  // namespace game::hud
