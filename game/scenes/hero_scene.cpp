/*
 * Assembles the hero cat from nested UI pictures in the HUD's hero slot, gives it a rig, a fade
 * and animators, and connects the battle's hooks to them. AddHero does the work in dependency
 * order and throws std::logic_error when the battle scene lacks a piece it needs. Afterwards the
 * battle model, the turn manager and the board report through their Links to the TriggerMachine
 * singleton, which holds the PlayerAnimator, which in turn holds the animators. The returned
 * HeroPieces are weak handles, so they keep nothing alive.
 */
#include "game/scenes/hero_scene.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/combat/monster.h"
#include "game/board/cell_manager.h"
#include "game/presentation/hero_animations.h"
#include "game/presentation/hero_effects.h"
#include "game/presentation/hero_fade.h"
#include "game/presentation/hero_rig.h"
#include "game/presentation/player_animator.h"
#include "game/presentation/trigger_machine.h"
#include "game/scenes/battle_scene.h"
#include "game/ui/player_hp_ui.h"
#include "game/ui/ui_anim_props.h"

namespace game {

namespace {

using engine::Object;
using engine::ui::RectTransform;

// A part of the figure: its rectangle by its top-left corner inside the parent (y down, as an art
// sheet reads) and the point of itself it turns and scales about.
RectTransform& HeroPart(Object& parent, std::string name, engine::Rect area, engine::Vec2 pivot,
                        const char* sprite = nullptr) {
    RectTransform& r = engine::ui::CreateUiObject(parent, std::move(name));
    // Both anchors sit on the parent's top-left corner, so a part keeps its size and its distance
    // from that corner when the parent is resized.
    r.anchorMin = r.anchorMax = {0.0f, 1.0f};
    r.sizeDelta = {area.w, area.h};
    r.pivot = pivot;
    // The position is that of the pivot, with y up and pivot.y counted from the bottom edge, hence
    // 1 - pivot.y from the top. The tail, {148, 66, 60, 94} with pivot {0.2, 0.05}, lands at x =
    // 148 + 12 = 160 and y = -66 - 89.3 = -155.3.
    r.anchoredPosition = {area.x + area.w * pivot.x, -area.y - area.h * (1.0f - pivot.y)};
    // Without a sprite the part is a bare group for its children, as the figure and the head are.
    if (sprite) {
        auto& image = r.GetObject().AddComponent<engine::ui::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
    }
    return r;
}

// A part that clips move by offsets.
RectTransform& MovingPart(Object& parent, std::string name, engine::Rect area, engine::Vec2 pivot,
                          const char* sprite = nullptr) {
    RectTransform& r = HeroPart(parent, std::move(name), area, pivot, sprite);
    r.GetObject().AddComponent<UiAnimProps>();
    return r;
}

// The cat, 228 x 200 layout units, standing on the bottom edge of its slot.
Object& BuildFigure(Object& hero) {
    // The pivot is the middle of the bottom edge, so scaling or turning the figure keeps its feet
    // on the slot's floor. AddHero finds some of the parts below by name, so renaming one here
    // means changing its path there.
    Object& figure = HeroPart(hero, "Figure", {0, 0, 228, 200}, {0.5f, 0.0f}).GetObject();
    HeroPart(figure, "Tail", {148, 66, 60, 94}, {0.2f, 0.05f}, "hero/tail.svg");
    HeroPart(figure, "Body", {40, 98, 148, 118}, {0.5f, 0.5f}, "hero/body.svg");
    Object& head = MovingPart(figure, "Head", {34, 14, 160, 130}, {0.5f, 0.5f}).GetObject();
    HeroPart(head, "EarLeft", {14, -16, 52, 56}, {0.4f, 0.1f}, "hero/ear_left.svg");
    HeroPart(head, "EarRight", {94, -16, 52, 56}, {0.6f, 0.1f}, "hero/ear_right.svg");
    HeroPart(head, "Face", {0, 0, 160, 130}, {0.5f, 0.5f}, "hero/head.svg");
    // One picture for each look, all in the same place; only "Open" starts active.
    for (const char* look : kHeroEyeLooks) {
        std::string sprite = std::string("hero/eyes_") + look + ".svg";
        // The files are named in lower case while the objects keep the look's capital: "Open"
        // gives the object EyesOpen and the sprite hero/eyes_open.svg. The cast is needed because
        // tolower is undefined for negative char values.
        for (char& c : sprite) c = char(std::tolower(static_cast<unsigned char>(c)));
        Object& eyes =
            HeroPart(head, std::string("Eyes") + look, {20, 44, 120, 48}, {0.5f, 0.5f}, sprite.c_str()).GetObject();
        eyes.SetActive(std::string(look) == "Open");
    }
    HeroPart(head, "Bandage", {104, 74, 48, 32}, {0.5f, 0.5f}, "hero/bandage.svg").GetObject().SetActive(false);
    HeroPart(head, "Sweat", {128, 6, 24, 36}, {0.5f, 0.5f}, "hero/sweat.svg").GetObject().SetActive(false);
    MovingPart(figure, "PawLeft", {62, 168, 44, 36}, {0.5f, 0.5f}, "hero/paw.svg");
    MovingPart(figure, "PawRight", {122, 168, 44, 36}, {0.5f, 0.5f}, "hero/paw.svg");
    // The strike the paws throw at the monsters above; unseen until a clip shows it.
    RectTransform& slash = HeroPart(figure, "Slash", {110, -70, 150, 150}, {0.5f, 0.5f}, "hero/slash.svg");
    // Hidden by zero alpha while the object stays active, unlike the bandage and the sweat, which
    // start inactive.
    slash.GetObject().GetComponent<engine::ui::Image>()->color = engine::Color(1, 1, 1, 0);
    return figure;
}

// Turns a weak handle into a reference or throws; `what` ends the message, so it should name the
// piece.
template <class T>
T& HeroSceneRequired(const engine::Weak<T>& piece, const char* what) {
    T* p = piece.Get();
    if (!p) throw std::logic_error(std::string("the hero needs the battle scene's ") + what);
    return *p;
}

}  // namespace

void RegisterHeroTemplates(engine::Engine& e, engine::Vec2 shotOrigin) { RegisterHeroEffectTemplates(e, shotOrigin); }

// Does nothing when there is no trigger machine or its character is gone.
void HeroFinalAttack() {
    if (TriggerMachine* t = TriggerMachine::Instance())
        if (PlayerAnimator* c = t->PlayerAnimator.Get()) c->FinalAttack();
}

// These five pieces are resolved before anything is created, so if one is missing the call throws
// with the scene still untouched.
HeroPieces AddHero(engine::Engine& e, BattleScene& s, const BattleSceneData& data) {
    HeroPieces out;
    Object& root = HeroSceneRequired(s.root, "root");
    Object& slot = HeroSceneRequired(s.hud.heroSlot, "hero slot in the HUD");
    BattleModel& model = HeroSceneRequired(s.core.model, "battle model");
    TurnManager& turns = HeroSceneRequired(s.core.turns, "turn manager");
    CellManager& board = HeroSceneRequired(s.board.manager, "cell manager");

    Object& hero = HeroPart(slot, "Hero", {0, 0, 228, 200}, {0.5f, 0.0f}).GetObject();
    Object& figure = BuildFigure(hero);
    // Only the fur is collected for tinting; the eyes, bandage, sweat and slash keep their own
    // colours. A path that matches no picture throws, so a renamed part shows up at once.
    for (const char* part : {"Tail", "Body", "Head/EarLeft", "Head/EarRight", "Head/Face", "PawLeft", "PawRight"})
        if (Object* o = figure.Find(part); o && o->GetComponent<engine::ui::Image>())
            out.fur.push_back(engine::WeakOf<engine::ui::Graphic>(o->GetComponent<engine::ui::Image>()));
        else
            throw std::logic_error(std::string("the hero's figure has no picture \"") + part + "\"");
    out.rig = engine::WeakOf(&hero.AddComponentWith<HeroRig>([&](HeroRig& r) { r.figure = figure.Handle(); }));
    // A monster at the floor of the middle column stands behind the hero: the hero fades over it.
    out.fade = engine::WeakOf(&hero.AddComponentWith<HeroFade>([](HeroFade& f) {
        // A plain rectangle overlap with strict comparisons, so touching edges do not count: an
        // area from x = 100 to 150 and a monster starting at x = 150 do not overlap. It captures
        // nothing, so it can be called long after AddHero returns.
        f.AnyMonsterIn = [](engine::Rect area) {
            for (const Monster* m : Monster::MonsterContainer.Get()) {
                if (!m->IsTarget()) continue;
                const engine::Rect r = m->DrawnRect();
                if (r.x < area.x + area.w && area.x < r.x + r.w && r.y < area.y + area.h && area.y < r.y + r.h)
                    return true;
            }
            return false;
        };
    }));
    // Added before the PlayerAnimator, which is given this handle during its setup.
    auto& animator = hero.AddComponentWith<engine::Animator>([](engine::Animator& a) { a.SetController(HeroController()); });
    out.heroAnimator = engine::WeakOf(&animator);

    // The hit-point bar is optional: without it hpBarAnimator stays empty, and the PlayerAnimator
    // below receives that empty handle.
    if (PlayerHpUI* hp = s.hud.hp.Get()) {
        auto& bar = hp->GetObject().AddComponentWith<engine::Animator>(
            [](engine::Animator& a) { a.SetController(HpBarController()); });
        out.hpBarAnimator = engine::WeakOf(&bar);
    }
    out.character = engine::WeakOf(&hero.AddComponentWith<PlayerAnimator>([&](PlayerAnimator& p) {
        p.animator = out.heroAnimator;
        p.HPBarAnimator = out.hpBarAnimator;
        p.turnManager = s.core.turns;
    }));

    Object& machine = e.CreateObject("TriggerMachine", &root);
    out.triggers = engine::WeakOf(&machine.AddComponentWith<TriggerMachine>(
        [&](TriggerMachine& t) { t.PlayerAnimator = out.character; }));

    // The hooks go through the scene's trigger machine, which is gone only with the scene.
    model.Links.PlayerAttacked = [] {
        // The machine is looked up at each call instead of being captured, so a hook that runs
        // when there is none does nothing.
        if (TriggerMachine* t = TriggerMachine::Instance()) t->Attacked();
    };
    model.Links.BattleWon = [] {
        if (TriggerMachine* t = TriggerMachine::Instance()) t->Win();
    };
    model.Links.BattleLost = [] {
        if (TriggerMachine* t = TriggerMachine::Instance()) t->Lose();
    };
    // This hook calls the character directly, where the others call a method of the trigger
    // machine.
    turns.Links.CharacterFeverStart = [] {
        if (TriggerMachine* t = TriggerMachine::Instance())
            if (PlayerAnimator* c = t->PlayerAnimator.Get()) c->FeverStart();
    };
    // The board's hooks are plain assignments that drop any earlier listener. Code that wants to
    // listen too must run after AddHero and call the previous hook from its own, as FirstRunGuide
    // does for CellBreak and BombExplode.
    board.Links.CellBreak = [](int count) {
        if (TriggerMachine* t = TriggerMachine::Instance()) t->CellBreak(count);
    };
    board.Links.CellBreakSingle = [](int count) {
        if (TriggerMachine* t = TriggerMachine::Instance()) t->CellBreakSingle(count);
    };
    board.Links.BombExplode = [](int count) {
        if (TriggerMachine* t = TriggerMachine::Instance()) t->BombExplode(count);
    };

    const engine::Vec2 shotOrigin = data.Monsters.Area.PlayerAttackAnchor;
    DressFeverFire(e, HeroSceneRequired(s.core.feverFireVfx, "fever fire"), shotOrigin);
    DressFeverCellPanel(e, HeroSceneRequired(s.core.feverCellPanel, "fever cell panel"), data.Board.Layout);
    return out;
}

}  // namespace game
