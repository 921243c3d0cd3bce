/*
 * Builds the HUD's clips and animator controllers in code from key times and values. Small helpers
 * make the curves, the even scaling and a pulse, and the public functions combine them into states
 * and transitions. Each call makes a new object, so a caller that wants several animators to share
 * a controller has to keep the one it got.
 */
#include "game/ui/hud_animations.h"

#include <algorithm>

#include "engine/anim/curve.h"
#include "game/ui/ui_anim_props.h"
#include "game/ui/ui_turn_count.h"

namespace game::hud {

namespace {

using engine::AnimationCurve;
using engine::AnimClip;
using engine::AnimProperty;

// Flat tangents at every key: each stretch eases in and out.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> out;
    for (auto [t, v] : keys) out.push_back({t, v});
    return AnimationCurve(out);
}

// Both axes get the same curve, so the object keeps its proportions while it grows and shrinks.
void AddScale(AnimClip& clip, const std::string& path, const AnimationCurve& curve) {
    clip.AddTrack(path, AnimProperty::ScaleX, curve);
    clip.AddTrack(path, AnimProperty::ScaleY, curve);
}

// The peak comes at 35% of the length: a 0.4 s pulse reaches it at 0.14 s and is back at 1 by the
// end. The flat rotation track has to stay the last one added, because the attack clip replaces
// the curve of Tracks.back().
AnimClip Pulse(std::string name, float length, float peak) {
    AnimClip clip;
    clip.Name = std::move(name);
    clip.Length = length;
    AddScale(clip, "", Keys({{0, 1}, {length * 0.35f, peak}, {length, 1}}));
    clip.AddTrack("", AnimProperty::Rotation, Keys({{0, 0}, {length, 0}}));
    return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> TurnIndicatorController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddClip(Pulse(UITurnCount::kBump, 0.4f, 1.3f));
    c->AddClip(Pulse(UITurnCount::kBumpSmall, 0.25f, 1.15f));
    AnimClip attack = Pulse(UITurnCount::kAttack, 0.5f, 1.35f);
    // Swaps the pulse's flat rotation for a shake that dies down and ends upright with the clip.
    attack.Tracks.back().Curve = Keys({{0, 0}, {0.1f, -8}, {0.2f, 8}, {0.3f, -5}, {0.4f, 3}, {0.5f, 0}});
    c->AddClip(std::move(attack));
    AnimClip fever;
    fever.Name = UITurnCount::kFever;
    fever.Length = 0.6f;
    // The first and last keys agree on scale (1) and rotation (-4), so the loop repeats without a
    // jump.
    fever.Loop = true;
    AddScale(fever, "", Keys({{0, 1.0f}, {0.3f, 1.12f}, {0.6f, 1.0f}}));
    fever.AddTrack("", AnimProperty::Rotation, Keys({{0, -4}, {0.3f, 4}, {0.6f, -4}}));
    c->AddClip(std::move(fever));

    engine::AnimLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle", "");
    for (const char* s : {UITurnCount::kBump, UITurnCount::kBumpSmall, UITurnCount::kAttack}) {
        layer.AddState(s, s);
        layer.AddTransition(s, "Idle").WithExitTime(1.0f);
    }
    // Unlike the three states above, this one has no transition back to Idle, so it loops until
    // something outside the controller plays another state.
    layer.AddState(UITurnCount::kFever, UITurnCount::kFever);
    layer.DefaultState = "Idle";
    return c;
}

std::shared_ptr<const engine::AnimatorController> EnergyGaugeController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("Attack");
    AnimClip flash = Pulse("Flash", 0.3f, 1.2f);
    c->AddClip(std::move(flash));
    engine::AnimLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle", "");
    layer.AddState("Flash", "Flash");
    layer.AddTransition(engine::kAnyState, "Flash").When("Attack");
    layer.AddTransition("Flash", "Idle").WithExitTime(1.0f);
    layer.DefaultState = "Idle";
    return c;
}

std::shared_ptr<const engine::AnimatorController> StarController() {
    auto c = std::make_shared<engine::AnimatorController>();
    AnimClip appear;
    appear.Name = "Appear";
    appear.Length = 0.4f;
    AddScale(appear, "", Keys({{0, 0}, {0.2f, 1.35f}, {0.4f, 1}}));
    appear.AddTrack("", AnimProperty::Rotation, Keys({{0, -30}, {0.4f, 0}}));
    c->AddClip(std::move(appear));
    c->AddLayer("Base").AddState("Appear", "Appear");
    return c;
}

std::shared_ptr<const engine::AnimatorController> StarHolderController(float rise) {
    auto c = std::make_shared<engine::AnimatorController>();
    AnimClip up;
    up.Name = "MoveUp";
    up.Length = 0.4f;
    up.AddCustomTrack("", UiAnimProps::kOffsetY, Keys({{0, 0}, {0.4f, rise}}));
    c->AddClip(std::move(up));
    c->AddLayer("Base").AddState("MoveUp", "MoveUp");
    return c;
}

// One layer, one state and no transitions or events is the shape DamageUIAnimation::For accepts;
// adding to it would make each number step its own animator. The tracks drive the child "Text",
// leaving the root where DamageUI placed it.
std::shared_ptr<const engine::AnimatorController> DamageNumberController(float duration) {
    auto c = std::make_shared<engine::AnimatorController>();
    AnimClip play;
    play.Name = "Play";
    play.Length = duration;
    AddScale(play, "Text", Keys({{0, 1.5f}, {0.12f, 1.0f}}));
    play.AddCustomTrack("Text", UiAnimProps::kOffsetY, Keys({{0, 0}, {duration, kDamageNumberRise}}));
    // The fade follows the duration while the opening pop stays at 0.12 s: at 0.8 s the number is
    // opaque until 0.48 s and gone at 0.8 s.
    play.AddTrack("Text", AnimProperty::ColorA, Keys({{0, 1}, {duration * 0.6f, 1}, {duration, 0}}));
    c->AddClip(std::move(play));
    c->AddLayer("Base").AddState("Play", "Play");
    return c;
}

std::shared_ptr<const engine::AnimClip> CountPopClip() {
    auto clip = std::make_shared<AnimClip>();
    clip->Name = "Pop";
    clip->Length = 1.4f;
    AddScale(*clip, "", Keys({{0, 0.6f}, {0.15f, 1.3f}, {0.3f, 1.0f}}));
    clip->AddTrack("", AnimProperty::ColorA, Keys({{0, 1}, {1.0f, 1}, {1.4f, 0}}));
    clip->AddCustomTrack("", UiAnimProps::kOffsetY, Keys({{0, 0}, {1.4f, 24}}));
    return clip;
}

std::shared_ptr<const engine::AnimClip> NoticeClip(float length) {
    auto clip = std::make_shared<AnimClip>();
    clip->Name = "Notice";
    clip->Length = length;
    // Short notices shrink both phases: at 0.4 s the pop takes 0.1 s and the fade about 0.13 s,
    // while at 2 s the caps of 0.2 and 0.35 apply. The scale settles within 40% of the length and
    // the fade starts no earlier than two thirds through, so the two do not overlap.
    const float pop = std::min(0.2f, length / 4), fade = std::min(0.35f, length / 3);
    AddScale(*clip, "", Keys({{0, 0.5f}, {pop, 1.1f}, {pop * 1.6f, 1.0f}}));
    clip->AddTrack("", AnimProperty::ColorA, Keys({{0, 1}, {length - fade, 1}, {length, 0}}));
    return clip;
}

}  // namespace game::hud
