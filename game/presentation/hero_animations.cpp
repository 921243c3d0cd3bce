/*
 * Builds the animator controllers of the hero and of the HP bar. HeroBaseClips writes the hero's
 * motions as HeroClip chains, Rest fills in whatever a motion leaves out, and HeroController gives
 * each clip a state of the same name in the Base layer. Transitions there follow the parameters
 * named in PlayerAnimator. Two further layers switch a single mark each, so a bandage or sweat
 * drop stays on while Base goes through its motions.
 */
#include "game/presentation/hero_animations.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/curve.h"
#include "game/presentation/hero_rig.h"
#include "game/presentation/player_animator.h"
#include "game/ui/ui_anim_props.h"

namespace game {

namespace {

using engine::AnimClip;
using engine::AnimProperty;
using engine::AnimationCurve;
using engine::ConditionMode;
using HeroParams = PlayerAnimator;
namespace hero_st = hero_states;

// Track paths name the hero's parts by these strings, and child names such as /Slash are appended
// to them. A renamed part has to be renamed here and in the kPaw, kTail and kEar paths below.
constexpr const char* kHeroFigure = "Figure";
constexpr const char* kHeroHead = "Figure/Head";

// Flat tangents at every key: each stretch eases in and out.
AnimationCurve HeroKeys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> out;
    for (auto [t, v] : keys) out.push_back({t, v});
    return AnimationCurve(out);
}
// A single key, for a value that stays the same through the whole clip.
AnimationCurve HeroHold(float value) { return HeroKeys({{0, value}}); }

// One clip of the hero, written part by part.
struct HeroClip {
    AnimClip clip;
    HeroClip(std::string name, float length, bool loop) {
        clip.Name = std::move(name);
        clip.Length = length;
        clip.Loop = loop;
    }
    // Writes a track for every look, 1 for the chosen one and 0 for the rest, so exactly one pair
    // of eyes shows. A look missing from kHeroEyeLooks would switch them all off. Rest adds no eye
    // tracks, so each base clip has to call this itself.
    HeroClip& Eyes(const char* look) {
        for (const char* l : kHeroEyeLooks)
            clip.AddTrack(std::string(kHeroHead) + "/Eyes" + l, AnimProperty::Active,
                          HeroHold(std::string(l) == look ? 1.0f : 0.0f));
        return *this;
    }
    // For the offsets HeroRig names (leap, lunge, shake), which move the hero as a whole and so go
    // on the empty path rather than on a part.
    HeroClip& Rig(const char* name, AnimationCurve curve) {
        clip.AddCustomTrack("", name, std::move(curve));
        return *this;
    }
    HeroClip& Offset(const std::string& path, const char* axis, AnimationCurve curve) {
        clip.AddCustomTrack(path, axis, std::move(curve));
        return *this;
    }
    HeroClip& Turn(const std::string& path, AnimationCurve curve) {
        clip.AddTrack(path, AnimProperty::Rotation, std::move(curve));
        return *this;
    }
    HeroClip& Squash(AnimationCurve x, AnimationCurve y) {
        clip.AddTrack(kHeroFigure, AnimProperty::ScaleX, std::move(x));
        clip.AddTrack(kHeroFigure, AnimProperty::ScaleY, std::move(y));
        return *this;
    }
    // One scale curve drives both axes. It is copied for X first and moved only for Y; moving it
    // first would leave nothing for the second track.
    HeroClip& Slash(AnimationCurve alpha, AnimationCurve scale) {
        const std::string path = std::string(kHeroFigure) + "/Slash";
        clip.AddTrack(path, AnimProperty::ColorA, std::move(alpha));
        clip.AddTrack(path, AnimProperty::ScaleX, scale);
        clip.AddTrack(path, AnimProperty::ScaleY, std::move(scale));
        return *this;
    }
    // Every clip of the base layer writes every part it ever moves, so no pose leaks into the next.
    HeroClip& Rest() {
        // Custom tracks share one property, so they are told apart by name as well; otherwise a
        // paw's vertical offset would pass for its horizontal one. For the built-in properties
        // name is null and is not compared.
        auto has = [this](const std::string& path, AnimProperty p, const char* name) {
            for (const auto& t : clip.Tracks)
                if (t.Path == path && t.Property == p && (p != AnimProperty::Custom || t.Name == name)) return true;
            return false;
        };
        // Adds a resting value only where the clip has no track of its own. Rest therefore has to
        // come last in the chain: called earlier, it would add held tracks beside the motions
        // written after it.
        auto keep = [&](const std::string& path, AnimProperty p, const char* name, float v) {
            if (has(path, p, name)) return;
            if (p == AnimProperty::Custom)
                clip.AddCustomTrack(path, name, HeroHold(v));
            else
                clip.AddTrack(path, p, HeroHold(v));
        };
        // The resting values are 0 for offsets and angles and 1 for scales. A clip that starts to
        // move a new part needs that part's resting value added here, or the other clips will not
        // put it back.
        for (const char* r : {HeroRig::kLeapY, HeroRig::kLungeX, HeroRig::kShakeX})
            keep("", AnimProperty::Custom, r, 0);
        keep(kHeroFigure, AnimProperty::ScaleX, nullptr, 1);
        keep(kHeroFigure, AnimProperty::ScaleY, nullptr, 1);
        const std::string fig = kHeroFigure;
        for (const std::string& part : {fig + "/PawLeft", fig + "/PawRight", fig + "/Head"}) {
            keep(part, AnimProperty::Custom, UiAnimProps::kOffsetX, 0);
            keep(part, AnimProperty::Custom, UiAnimProps::kOffsetY, 0);
        }
        for (const std::string& part :
             {fig + "/Tail", fig + "/PawLeft", fig + "/PawRight", fig + "/Head/EarLeft", fig + "/Head/EarRight"})
            keep(part, AnimProperty::Rotation, nullptr, 0);
        // An alpha of 0 keeps the slash hidden in clips that have no swing.
        keep(fig + "/Slash", AnimProperty::ColorA, nullptr, 0);
        keep(fig + "/Slash", AnimProperty::ScaleX, nullptr, 1);
        keep(fig + "/Slash", AnimProperty::ScaleY, nullptr, 1);
        return *this;
    }
};

// These must spell the same paths that Rest puts together, since has compares them as text; a
// different spelling would give the part a second, resting track.
const std::string kPawL = std::string("Figure/PawLeft");
const std::string kPawR = std::string("Figure/PawRight");
const std::string kTail = std::string("Figure/Tail");
const std::string kEarL = std::string("Figure/Head/EarLeft");
const std::string kEarR = std::string("Figure/Head/EarRight");

std::vector<AnimClip> HeroBaseClips() {
    using ui = UiAnimProps;
    std::vector<AnimClip> out;
    // Completes the clip and moves it out, so a HeroClip is spent once it has been added.
    auto add = [&out](HeroClip& c) { out.push_back(std::move(c.Rest().clip)); };

    HeroClip idle(hero_st::kIdle, 1.6f, true);
    // The first and last key of each moving part are equal, so the loop closes without a jump. The
    // head sinks 4 units at 0.8 s, just as the body is at its lowest, which reads as a breath.
    idle.Eyes("Open")
        .Offset(kHeroHead, ui::kOffsetY, HeroKeys({{0, 0}, {0.8f, -4}, {1.6f, 0}}))
        .Turn(kTail, HeroKeys({{0, -10}, {0.8f, 10}, {1.6f, -10}}))
        .Turn(kEarL, HeroKeys({{0, 0}, {1.2f, 0}, {1.3f, 12}, {1.4f, 0}}))
        .Squash(HeroHold(1), HeroKeys({{0, 1}, {0.8f, 0.97f}, {1.6f, 1}}));
    add(idle);

    // One swing of both paws per second at a speed of 1; "Aspd" paces it.
    HeroClip attack(hero_st::kAttack, 1.0f, true);
    // The right paw peaks at 0.25 s and the left at 0.75 s, with the lunge leaning the opposite
    // way each time. The slash is brightest slightly before each peak, at 0.2 s and 0.7 s.
    attack.Eyes("Fierce")
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.25f, 26}, {0.5f, 0}, {1.0f, 0}}))
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.5f, 0}, {0.75f, 26}, {1.0f, 0}}))
        .Rig(HeroRig::kLungeX, HeroKeys({{0, 0}, {0.25f, 5}, {0.5f, 0}, {0.75f, -5}, {1.0f, 0}}))
        .Slash(HeroKeys({{0, 0}, {0.2f, 0.9f}, {0.45f, 0}, {0.7f, 0.9f}, {0.95f, 0}}), HeroHold(0.8f))
        .Turn(kTail, HeroHold(18));
    add(attack);

    HeroClip combo1(hero_st::kCombo1, 0.45f, false);
    combo1.Eyes("Fierce")
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.15f, 34}, {0.45f, 0}}))
        .Turn(kPawR, HeroKeys({{0, 0}, {0.15f, -35}, {0.45f, 0}}))
        .Rig(HeroRig::kLungeX, HeroKeys({{0, 0}, {0.15f, 16}, {0.45f, 0}}))
        .Slash(HeroKeys({{0, 0}, {0.12f, 1}, {0.4f, 0}}), HeroKeys({{0, 0.6f}, {0.2f, 1.1f}}));
    add(combo1);

    HeroClip combo2(hero_st::kCombo2, 0.45f, false);
    // Mirrors Combo1: the other paw, with the signs of its turn and of the lunge reversed. A
    // change to one usually belongs in the other too.
    combo2.Eyes("Fierce")
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.15f, 34}, {0.45f, 0}}))
        .Turn(kPawL, HeroKeys({{0, 0}, {0.15f, 35}, {0.45f, 0}}))
        .Rig(HeroRig::kLungeX, HeroKeys({{0, 0}, {0.15f, -16}, {0.45f, 0}}))
        .Slash(HeroKeys({{0, 0}, {0.12f, 1}, {0.4f, 0}}), HeroKeys({{0, 0.6f}, {0.2f, 1.1f}}));
    add(combo2);

    HeroClip combo3(hero_st::kCombo3, 0.55f, false);
    // The body is widest and flattest at 0.45 s, the moment the leap is back at 0, so the squash
    // reads as the landing.
    combo3.Eyes("Happy")
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.2f, 30}, {0.55f, 0}}))
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.2f, 30}, {0.55f, 0}}))
        .Rig(HeroRig::kLeapY, HeroKeys({{0, 0}, {0.22f, 26}, {0.45f, 0}}))
        .Squash(HeroKeys({{0, 1}, {0.45f, 1.12f}, {0.55f, 1}}), HeroKeys({{0, 1}, {0.45f, 0.88f}, {0.55f, 1}}))
        .Turn(kTail, HeroKeys({{0, 0}, {0.2f, 25}, {0.55f, 0}}));
    add(combo3);

    HeroClip bomb(hero_st::kBomb, 0.75f, false);
    // Starts already crouched (1.15 wide, 0.85 high), stretches at the top of the leap at 0.3 s,
    // and repeats the crouch on landing at 0.6 s before settling to 1.
    bomb.Eyes("Fierce")
        .Rig(HeroRig::kLeapY, HeroKeys({{0, 0}, {0.3f, 44}, {0.6f, 0}}))
        .Squash(HeroKeys({{0, 1.15f}, {0.3f, 0.92f}, {0.6f, 1.15f}, {0.75f, 1}}),
                HeroKeys({{0, 0.85f}, {0.3f, 1.1f}, {0.6f, 0.85f}, {0.75f, 1}}))
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.3f, 40}, {0.75f, 0}}))
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.3f, 40}, {0.75f, 0}}))
        .Slash(HeroKeys({{0, 0}, {0.3f, 1}, {0.7f, 0}}), HeroKeys({{0, 0.8f}, {0.4f, 1.5f}}));
    add(bomb);

    HeroClip hurt(hero_st::kHurt, 0.5f, false);
    // The shake changes side at each key while shrinking from 12 to 6, then rests from 0.4 s. The
    // ears are held rather than keyed, so they snap to their angle at once.
    hurt.Eyes("Hurt")
        .Rig(HeroRig::kShakeX, HeroKeys({{0, 0}, {0.06f, -12}, {0.14f, 12}, {0.22f, -8}, {0.3f, 6}, {0.4f, 0}}))
        .Squash(HeroKeys({{0, 1}, {0.1f, 1.1f}, {0.5f, 1}}), HeroKeys({{0, 1}, {0.1f, 0.9f}, {0.5f, 1}}))
        .Turn(kEarL, HeroHold(35))
        .Turn(kEarR, HeroHold(-35))
        .Offset(kHeroHead, ui::kOffsetY, HeroKeys({{0, 0}, {0.1f, -8}, {0.5f, 0}}));
    add(hurt);

    HeroClip hpDown(hero_st::kHpDown, 0.9f, false);
    // The head ends at -4, not 0, so the hero still droops when the state is left.
    hpDown.Eyes("Tired")
        .Offset(kHeroHead, ui::kOffsetY, HeroKeys({{0, 0}, {0.3f, -10}, {0.9f, -4}}))
        .Turn(kEarL, HeroHold(30))
        .Turn(kEarR, HeroHold(-30))
        .Turn(kTail, HeroHold(-25));
    add(hpDown);

    HeroClip fever(hero_st::kFever, 1.2f, false);
    // The leap stays at 56 from 0.35 s to 0.8 s, so the hero hangs in the air. Both axes get the
    // same scale, which makes the figure grow instead of squash.
    fever.Eyes("Fierce")
        .Rig(HeroRig::kLeapY, HeroKeys({{0, 0}, {0.35f, 56}, {0.8f, 56}, {1.1f, 0}}))
        .Squash(HeroKeys({{0, 1}, {0.35f, 1.15f}, {0.8f, 1.15f}, {1.1f, 1}}),
                HeroKeys({{0, 1}, {0.35f, 1.15f}, {0.8f, 1.15f}, {1.1f, 1}}))
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.35f, 44}, {0.8f, 44}, {1.1f, 0}}))
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.35f, 44}, {0.8f, 44}, {1.1f, 0}}))
        .Turn(kTail, HeroKeys({{0, 0}, {0.35f, 30}, {1.2f, 0}}))
        .Slash(HeroKeys({{0, 0}, {0.35f, 1}, {0.9f, 1}, {1.2f, 0}}), HeroKeys({{0, 1}, {0.6f, 1.6f}, {1.2f, 1}}));
    add(fever);

    HeroClip finish(HeroParams::kAttackFinishState, 0.6f, false);
    // The lunge stays at 0 until the top of the leap at 0.2 s, so the hero goes up first and
    // forward on the way down. The squash peaks on landing, at 0.4 s.
    finish.Eyes("Fierce")
        .Rig(HeroRig::kLeapY, HeroKeys({{0, 0}, {0.2f, 30}, {0.4f, 0}}))
        .Rig(HeroRig::kLungeX, HeroKeys({{0, 0}, {0.2f, 0}, {0.3f, 10}, {0.6f, 0}}))
        .Offset(kPawL, ui::kOffsetY, HeroKeys({{0, 0}, {0.2f, 46}, {0.35f, 10}, {0.6f, 0}}))
        .Offset(kPawR, ui::kOffsetY, HeroKeys({{0, 0}, {0.2f, 46}, {0.35f, 10}, {0.6f, 0}}))
        .Squash(HeroKeys({{0, 1}, {0.4f, 1.2f}, {0.6f, 1}}), HeroKeys({{0, 1}, {0.4f, 0.85f}, {0.6f, 1}}))
        .Slash(HeroKeys({{0, 0}, {0.25f, 1}, {0.6f, 0}}), HeroKeys({{0, 0.8f}, {0.35f, 1.8f}}));
    add(finish);

    HeroClip win(hero_st::kWin, 0.9f, true);
    // Loops for as long as the win is shown, so every curve ends on the value it starts with.
    win.Eyes("Happy")
        .Rig(HeroRig::kLeapY, HeroKeys({{0, 0}, {0.3f, 30}, {0.6f, 0}, {0.9f, 0}}))
        .Squash(HeroKeys({{0, 1.1f}, {0.3f, 0.95f}, {0.6f, 1.1f}, {0.9f, 1.1f}}),
                HeroKeys({{0, 0.9f}, {0.3f, 1.05f}, {0.6f, 0.9f}, {0.9f, 0.9f}}))
        .Offset(kPawL, ui::kOffsetY, HeroHold(40))
        .Offset(kPawR, ui::kOffsetY, HeroHold(40))
        .Turn(kPawL, HeroKeys({{0, 20}, {0.45f, -10}, {0.9f, 20}}))
        .Turn(kPawR, HeroKeys({{0, -20}, {0.45f, 10}, {0.9f, -20}}))
        .Turn(kTail, HeroKeys({{0, -25}, {0.45f, 25}, {0.9f, -25}}));
    add(win);

    HeroClip lose(hero_st::kLose, 1.2f, false);
    // Plays once and its curves end in the slump instead of returning to rest, because no
    // transition leaves this state.
    lose.Eyes("Sad")
        .Offset(kHeroHead, ui::kOffsetY, HeroKeys({{0, 0}, {0.8f, -16}}))
        .Squash(HeroHold(1.05f), HeroKeys({{0, 1}, {0.8f, 0.88f}}))
        .Turn(kEarL, HeroKeys({{0, 0}, {0.6f, 45}}))
        .Turn(kEarR, HeroKeys({{0, 0}, {0.6f, -45}}))
        .Turn(kTail, HeroKeys({{0, 0}, {0.8f, -40}}));
    add(lose);
    return out;
}

// A clip with no motion: it only switches one part of the head on or off.
AnimClip HeroMark(const char* name, const char* part, bool shown) {
    AnimClip c;
    c.Name = name;
    c.Length = 0.1f;
    c.AddTrack(std::string(kHeroHead) + "/" + part, AnimProperty::Active, HeroHold(shown ? 1.0f : 0.0f));
    return c;
}

// A layer that shows one mark while a boolean holds.
void AddMarkLayer(engine::AnimatorController& c, const char* layerName, const char* part, const char* boolean,
                  const char* onState) {
    // The mark needs a clip for off as well as for on, since the off state has to write the part
    // inactive. With onState X, the states and their clips are X and XOff.
    const std::string off = std::string(onState) + "Off";
    c.AddClip(HeroMark(onState, part, true));
    c.AddClip(HeroMark(off.c_str(), part, false));
    engine::AnimLayer& layer = c.AddLayer(layerName);
    layer.AddState(off, off);
    layer.AddState(onState, onState);
    layer.AddTransition(off, onState).When(boolean);
    layer.AddTransition(onState, off).When(boolean, ConditionMode::IfNot);
    layer.DefaultState = off;
}

}  // namespace

// Every trigger, bool and float the transitions test is declared here under its PlayerAnimator
// name, so the code that sets a parameter and the condition that reads it share one string.
std::shared_ptr<const engine::AnimatorController> HeroController() {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* t : {HeroParams::kAttackedTrigger, HeroParams::kHp50PercentTrigger, HeroParams::kComboTrigger, HeroParams::kBombTrigger,
                          HeroParams::kWinTrigger, HeroParams::kLoseTrigger, HeroParams::kFeverTrigger})
        c->AddTrigger(t);
    for (const char* b : {HeroParams::kCanAttackBool, HeroParams::kAttackedBool, HeroParams::kHpLowBool}) c->AddBool(b);
    // Until another speed is set, the 1 s attack clip plays in half a second.
    c->AddFloat(HeroParams::kAttackSpeedFloat, 2.0f);
    // The starting value of 1 picks Combo1.
    c->AddFloat(HeroParams::kComboRandFloat, 1.0f);
    for (AnimClip& clip : HeroBaseClips()) c->AddClip(std::move(clip));

    engine::AnimLayer& base = c->AddLayer("Base");
    base.AddState(hero_st::kIdle, hero_st::kIdle);
    base.AddState(hero_st::kAttack, hero_st::kAttack, 1.0f, HeroParams::kAttackSpeedFloat);
    // States carry the names of their clips, so a new motion needs the same constant in
    // HeroBaseClips and here.
    for (const char* s : {hero_st::kCombo1, hero_st::kCombo2, hero_st::kCombo3, hero_st::kBomb, hero_st::kHurt, hero_st::kHpDown, hero_st::kFever,
                          HeroParams::kAttackFinishState, hero_st::kWin, hero_st::kLose})
        base.AddState(s, s);
    base.DefaultState = hero_st::kIdle;

    // Every state but the end ones reacts to the battle's moments, the weightiest first; the end ones
    // keep the battle's outcome on screen whatever comes after.
    const char* live[] = {hero_st::kIdle,  hero_st::kAttack, hero_st::kCombo1, hero_st::kCombo2, hero_st::kCombo3,
                          hero_st::kBomb,  hero_st::kHurt,   hero_st::kHpDown, hero_st::kFever,  HeroParams::kAttackFinishState};
    // The order of these calls is the priority: a hit and a combo in the same frame give Hurt.
    // Each reaction is also reachable from its own state, so a second hit during Hurt is answered
    // too. Win and Lose are left out as sources, which is what makes them final.
    for (const char* from : live) {
        base.AddTransition(from, hero_st::kLose).When(HeroParams::kLoseTrigger);
        base.AddTransition(from, hero_st::kWin).When(HeroParams::kWinTrigger);
        base.AddTransition(from, hero_st::kHurt).When(HeroParams::kAttackedTrigger);
        base.AddTransition(from, hero_st::kFever).When(HeroParams::kFeverTrigger);
        base.AddTransition(from, hero_st::kBomb).When(HeroParams::kBombTrigger);
        base.AddTransition(from, hero_st::kHpDown).When(HeroParams::kHp50PercentTrigger);
        // The combo float chooses the variant: 1 gives Combo1, 2 gives Combo2 and 3 gives Combo3.
        // The bounds lie at 1.5 and 2.5 so that a whole number never falls on one.
        base.AddTransition(from, hero_st::kCombo1)
            .When(HeroParams::kComboTrigger)
            .When(HeroParams::kComboRandFloat, ConditionMode::Less, 1.5f);
        base.AddTransition(from, hero_st::kCombo2)
            .When(HeroParams::kComboTrigger)
            .When(HeroParams::kComboRandFloat, ConditionMode::Greater, 1.5f)
            .When(HeroParams::kComboRandFloat, ConditionMode::Less, 2.5f);
        base.AddTransition(from, hero_st::kCombo3)
            .When(HeroParams::kComboTrigger)
            .When(HeroParams::kComboRandFloat, ConditionMode::Greater, 2.5f);
    }
    // Idle and Attack follow the bool with no exit time, so the hero starts or stops swinging at
    // once, even in mid-clip.
    base.AddTransition(hero_st::kIdle, hero_st::kAttack).When(HeroParams::kCanAttackBool);
    base.AddTransition(hero_st::kAttack, hero_st::kIdle).When(HeroParams::kCanAttackBool, ConditionMode::IfNot);
    for (const char* once : {hero_st::kCombo1, hero_st::kCombo2, hero_st::kCombo3, hero_st::kBomb, hero_st::kHurt, hero_st::kHpDown, hero_st::kFever,
                             HeroParams::kAttackFinishState}) {
        // A one-shot motion plays to its end, then goes back to Attack or Idle. Attack has to be
        // added first: the transition to Idle has no condition besides the exit time and would
        // otherwise always win.
        base.AddTransition(once, hero_st::kAttack).WithExitTime(1.0f).When(HeroParams::kCanAttackBool);
        base.AddTransition(once, hero_st::kIdle).WithExitTime(1.0f);
    }

    // The base clips have no track for the bandage or the sweat, so these layers never compete
    // with Base for a part.
    AddMarkLayer(*c, "Bruise", "Bandage", HeroParams::kAttackedBool, hero_st::kBruised);
    AddMarkLayer(*c, "Tired", "Sweat", HeroParams::kHpLowBool, hero_st::kTired);
    return c;
}

// No transition leads into the hurt state, so it has to be played by name; it returns to Idle by
// itself after 0.35 s.
std::shared_ptr<const engine::AnimatorController> HpBarController() {
    auto c = std::make_shared<engine::AnimatorController>();
    AnimClip hurt;
    hurt.Name = HeroParams::kHpBarHurtState;
    hurt.Length = 0.35f;
    // Both scales begin and end at 1, so the bar is back at its own size when Idle takes over. It
    // swells mostly in height, 1.35 against 1.04 in width.
    hurt.AddTrack("", AnimProperty::ScaleX, HeroKeys({{0, 1}, {0.08f, 1.04f}, {0.35f, 1}}));
    hurt.AddTrack("", AnimProperty::ScaleY, HeroKeys({{0, 1}, {0.08f, 1.35f}, {0.35f, 1}}));
    c->AddClip(std::move(hurt));
    engine::AnimLayer& layer = c->AddLayer("Base");
    layer.AddState(hero_st::kIdle, "");
    layer.AddState(HeroParams::kHpBarHurtState, HeroParams::kHpBarHurtState);
    layer.AddTransition(HeroParams::kHpBarHurtState, hero_st::kIdle).WithExitTime(1.0f);
    layer.DefaultState = hero_st::kIdle;
    return c;
}

}  // namespace game
