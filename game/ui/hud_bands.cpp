// The top strip and the middle band of the battle HUD.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "game/battle/battle_scene_core.h"
#include "game/common/game_data.h"
#include "game/ui/attack_count_sum_ui.h"
#include "game/ui/basic_attack_count_ui.h"
#include "game/widgets/button_scale.h"
#include "game/ui/color_energy_slider_ui.h"
#include "game/ui/current_stage_ui.h"
#include "game/ui/hud_animations.h"
#include "game/widgets/hud_art.h"
#include "game/ui/hud_parts.h"
#include "game/ui/player_exp_ui.h"
#include "game/ui/player_hp_ui.h"
#include "game/ui/show_from_stage_number.h"
#include "game/ui/ui_anim_props.h"
#include "game/ui/ui_fever_gauge.h"
#include "game/ui/ui_fever_on_off.h"
#include "game/ui/ui_fever_time_bar.h"
#include "game/ui/ui_hold_interaction.h"
#include "game/ui/ui_monster_count.h"
#include "game/ui/ui_turn_count.h"
#include "game/ui/wiggle_animation.h"
#include "lib/ui/on_off_group.h"
#include "lib/ui/on_off_image_material.h"
#include "lib/ui/on_off_objects.h"
#include "lib/ui/ui_kit.h"

namespace game::hud {

namespace {

namespace kit = Nadir::Lib::UI::Common::Kit;

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::ui::SliderDirection;
using engine::ui::TextAlign;

// Builds the top strip and the middle band as trees of UI objects at fixed places in a layout 1080
// units wide, then adds the display components that keep them current. Pictures and labels are
// made before the component that shows through them, because it takes weak references to them.
// BattleHud receives weak references and handles too, so ownership stays with the scene. Stage
// data is read only to find the stage from which a gauge or the fever block appears. Siblings draw
// in the order they are added, so backs come first.
constexpr Color kHpFill = Color::Hex(0xFF4D6D);
constexpr Color kExpFill = Color::Hex(0x4FD8FF);
constexpr Color kFeverFill = Color::Hex(0xFF5FA2);
constexpr Color kFeverTimeFill = Color::Hex(0xFFC83D);
constexpr Color kSumColor = Color::Hex(0xFFD34D);

// One row of the gauge table. `x` is the left edge of the hold area, not of the picture, which
// starts 17 units further in: blue's area begins at 228 and its picture at 245.
struct GaugeLook {
    CellColor color;
    const char* name;
    const char* symbol;
    Color fill;
    float x;
    const char* hint;
};
// A row's position is also its index in hud.energies and hud.energyWidgets, so reordering rows
// moves colours to other slots there. The hold areas are 120 wide: blue (228 to 348) meets purple
// (348 to 468), yellow (610 to 730) meets green (730 to 850), and the gap from 468 to 610 holds
// the attack count.
constexpr GaugeLook kGauges[4] = {
    {CellColor::Blue, "Blue", art::kSymbolBlue, Color::Hex(0x3D8BFF), 228, "BLUE\nArea blast"},
    {CellColor::Purple, "Purple", art::kSymbolPurple, Color::Hex(0x9B5CFF), 348, "PURPLE\nSplits, slows"},
    {CellColor::Yellow, "Yellow", art::kSymbolYellow, Color::Hex(0xFFC83D), 610, "YELLOW\nBounces on"},
    {CellColor::Green, "Green", art::kSymbolGreen, Color::Hex(0x35C46A), 730, "GREEN\nRebounds"},
};
// The gauges, turn indicator, hero slot and fever block are placed from kBandTop, but the attack
// count, its sum and the fever toasts have their y written out (1004, 942 and 852), so moving the
// band means moving those as well.
constexpr float kBandTop = 944, kGaugeW = 86, kGaugeH = 118;
// A gauge is held to learn what its colour does: the area that takes the finger is larger than the
// picture, which sits in its middle.
constexpr float kGaugeHoldW = 120, kGaugeHoldH = 122;
constexpr float kGaugeInsetX = (kGaugeHoldW - kGaugeW) / 2, kGaugeInsetY = (kGaugeHoldH - kGaugeH) / 2;
constexpr float kTurnW = 186;

// The first stage (counted from 1) that uses a colour, or that has a fever gauge: the pieces for it
// are hidden before then. 1 when no stage does, so a table that never uses it shows it anyway.
int FirstStageNumber(const GameData& data, auto uses) {
    const auto& stages = data.StageTable.Stages;
    for (size_t i = 0; i < stages.size(); ++i)
        if (uses(stages[i])) return int(i) + 1;
    return 1;
}

// Stage 1 gets no component at all, so a piece used from the start, or by no stage, is simply
// there. A colour first used by the third stage gets one with ShowStageNumber 3.
void ShowFrom(Object& o, int stageNumber) {
    if (stageNumber > 1)
        o.AddComponentWith<ShowFromStageNumber>(
            [&](ShowFromStageNumber& s) { s.ShowStageNumber = stageNumber; });
}

void BuildTurnIndicator(Object& layer, BattleHud& hud) {
    Object& root =
        kit::AddCentred(layer, "TurnCount", kit::Anchor::Middle, {40, kBandTop + 2, kTurnW, 122}).GetObject();
    auto& image = kit::AddImage(root, "Picture", kit::Anchor::Inside, {0, 0, kTurnW, 122}, art::kTurnPlayer3);
    auto& caption = kit::AddLabel(root, "Caption", kit::Anchor::Inside, {12, 84, kTurnW - 24, 36}, "YOUR TURN", 28);
    // Where the pictures of one to three touches draw their digit.
    auto& number = kit::AddLabel(root, "Touches", kit::Anchor::Inside, {8, 8, 84, 76}, "", 64);
    root.AddComponentWith<engine::Animator>(
        [](engine::Animator& a) { a.SetController(TurnIndicatorController()); });
    hud.turnCount = engine::WeakOf(&root.AddComponentWith<UITurnCount>([&](UITurnCount& t) {
        // Pictures and captions are paired by position, seven of each: 0 to 2 are three, two and
        // one touches, 3 the attack, 4 fever, 5 the enemy and 6 the player's turn again with
        // kTurnPlayerMany. An entry inserted in one list needs its partner at the same place in
        // the other.
        t.turnCountSprites = {art::kTurnPlayer3, art::kTurnPlayer2, art::kTurnPlayer1, art::kTurnAttack,
                              art::kTurnFever,   art::kTurnEnemy,   art::kTurnPlayerMany};
        t.turnCountCaptions = {"YOUR TURN", "YOUR TURN", "YOUR TURN", "ATTACK!",
                               "FEVER!",    "ENEMY",     "YOUR TURN"};
        t.turnCountImage = engine::WeakOf(&image);
        t.turnCountText = engine::WeakOf(&caption);
        t.turnCountNumber = engine::WeakOf(&number);
    }));
}

void BuildGauge(Object& layer, const GaugeLook& look, const GameData& data, size_t index, BattleHud& hud) {
    namespace common = Nadir::Lib::UI::Common;
    Object& root = kit::AddCentred(layer, std::string("Energy") + look.name, kit::Anchor::Middle,
                                   {look.x, kBandTop + 2, kGaugeHoldW, kGaugeHoldH})
                       .GetObject();
    // The whole area catches the pointer, so holding the gauge shows what the colour does.
    kit::AddImage(root, "Hold", kit::Anchor::Inside, {0, 0, kGaugeHoldW, kGaugeHoldH}, "", Color::Clear(),
                  kit::Touch::Catch);
    // The picture's pieces, in its own frame inside the hold area.
    const auto at = [](float x, float y, float w, float h) {
        return Rect{kGaugeInsetX + x, kGaugeInsetY + y, w, h};
    };
    auto& back = kit::AddImage(root, "Back", kit::Anchor::Inside, at(0, 0, kGaugeW, kGaugeH), art::kGaugeBack);
    // The bar gets no picture, and its background is made transparent below, so that Back, added
    // before it, shows behind the colour rising from the bottom. The frame follows the fill,
    // symbol and lock to lie over them, and the count comes last, on top of everything.
    kit::Bar bar = kit::AddBar(root, "Energy", kit::Anchor::Inside, at(0, 0, kGaugeW, kGaugeH), "", look.fill,
                               SliderDirection::BottomToTop, 8);
    bar.slider->GetObject().GetComponent<engine::ui::Image>()->color = Color::Clear();
    Object& symbol =
        kit::AddImage(root, "Symbol", kit::Anchor::Inside, at(15, 28, 56, 56), look.symbol).GetObject();
    Object& lock = kit::AddImage(root, "Lock", kit::Anchor::Inside, at(21, 32, 44, 48), art::kLock).GetObject();
    kit::AddImage(root, "Frame", kit::Anchor::Inside, at(0, 0, kGaugeW, kGaugeH), art::kGaugeFrame);
    auto& count = kit::AddLabel(root, "Count", kit::Anchor::Inside, at(0, 84, kGaugeW, 32), "", 28);
    count.GetObject().SetActive(false);

    // The locked and unlocked looks, switched as one: on shows the symbol and clears the back's
    // material, off shows the lock and gives the back the material "grey".
    auto& objects = root.AddComponent<common::OnOffObjects>();
    objects.SetOnObjs({&symbol});
    objects.SetOffObjs({&lock});
    auto& material = root.AddComponent<common::OnOffImageMaterial>();
    material.SetImage(&back);
    material.SetMaterialOn("");
    material.SetMaterialOff("grey");
    auto& unlock = root.AddComponent<common::OnOffGroup>();
    unlock.SetOnOffs({&objects, &material});
    // The gauge starts locked. This has to come after the setters above, since the group can only
    // pass the state on to members it already has.
    unlock.OnOff(false);

    // Tooltip above the gauge while it is held.
    constexpr float kTipW = 460, kTipH = 240;
    // Centred over the hold area, then kept between 40 and 580 so that the 460 wide tip ends at
    // 1040 at the latest. Blue comes to 228 + 60 - 230 = 58 and green to 730 + 60 - 230 = 560, so
    // both stay centred; a gauge nearer the edge would have its tip pushed inwards. The tip is a
    // child of the layer, not of the gauge, which is why it uses the layer's coordinates.
    Object& tip = kit::AddImage(layer, std::string("Hint") + look.name, kit::Anchor::Middle,
                                {std::clamp(look.x + kGaugeHoldW / 2 - kTipW / 2, 40.0f, 1040.0f - kTipW),
                                 kBandTop - kTipH - 4, kTipW, kTipH},
                                art::kBubble)
                      .GetObject();
    // The text keeps to the upper 80/92 of the bubble with 10 units free above and below: 240 * 80
    // / 92 - 20 is about 189, so it runs from 10 to about 199 of 240.
    kit::AddLabel(tip, "Text", kit::Anchor::Inside, {18, 10, kTipW - 36, kTipH * 80 / 92 - 20}, look.hint, 36,
                  Color::White(), TextAlign::MiddleCenter, kit::TextFit::Wrap);
    root.AddComponentWith<UIHoldInteraction>([&](UIHoldInteraction& h) {
        h.holdTime = 0.35f;
        h.target = tip.Handle();
    });

    root.AddComponentWith<engine::Animator>(
        [](engine::Animator& a) { a.SetController(EnergyGaugeController()); });
    hud.energies[index] =
        engine::WeakOf(&root.AddComponentWith<ColorEnergySliderUI>([&](ColorEnergySliderUI& g) {
            g.slider = engine::WeakOf(bar.slider);
            g.color = look.color;
            g.countText = engine::WeakOf(&count);
            g.onOffUnlock = engine::WeakOf<common::OnOffBase>(&unlock);
        }));
    hud.energyWidgets[index] = root.Handle();
    const CellColor color = look.color;
    ShowFrom(root, FirstStageNumber(
                       data, [color](const StageData& s) { return HasColor(s.StageCellType, color); }));
}

void BuildCounts(Object& layer, BattleHud& hud) {
    const kit::BadgeLook countLook{art::kCountBadge, {10, 9, 44, 44}, art::kPaw, {54, 0, 74, 62}, 44,
                                   Color::White(),   "Paw",           "Count"};
    // Fills the gap between the purple and yellow gauges, and shares its centre, x = 540, with the
    // sum above it (426 + 114) and with the hero slot.
    kit::Badge badge =
        kit::AddBadge(layer, "BasicAttack", kit::Anchor::Middle, {470, 1004, 140, 62}, countLook, "0");
    hud.basicAttack = engine::WeakOf(&badge.root->AddComponentWith<BasicAttackCountUI>(
        [&](BasicAttackCountUI& b) { b.text = engine::WeakOf(badge.text); }));

    Object& sum = kit::AddCentred(layer, "AttackSum", kit::Anchor::Middle, {426, 942, 228, 60}).GetObject();
    // Unseen until the first sum.
    auto& label = kit::Write(sum, "", 56, Color(kSumColor.r, kSumColor.g, kSumColor.b, 0.0f));
    // CountPopClip moves and fades the text through this component, and that fade is what lifts it
    // from alpha 0, so it has to sit on the same object as the clip player.
    sum.AddComponent<UiAnimProps>();
    auto& pop = sum.AddComponent<engine::ClipPlayer>();
    pop.AddClip(CountPopClip());
    hud.attackSum = engine::WeakOf(&sum.AddComponentWith<AttackCountSumUI>([&](AttackCountSumUI& a) {
        a.text = engine::WeakOf(&label);
        a.anim = engine::WeakOf(&pop);
    }));
}

// The tubes for charge and for fever time take the same place, and UIFeverOnOff chooses between
// them: the time tube when on, the gauge when off. Everything but the toasts hangs under one root,
// so ShowFrom covers the whole block at once. The toasts go to the notices layer, which lies in
// front of the band.
void BuildFever(Object& layer, Object& notices, const BattleCore& core, const GameData& data,
                BattleHud& hud) {
    Object& root = kit::AddRect(layer, "Fever", kit::Anchor::Middle, {846, kBandTop, 198, 126}).GetObject();
    ShowFrom(root, FirstStageNumber(data, [](const StageData& s) { return !s.NoFeverGauge; }));

    // The shine the core switches on while the gauge is full, behind the button.
    Object& shiny = Adopt(core.feverNoticeShiny, root);
    // Replaces the full stretch that Adopt gave it. The shine spans 50 to 208 across and the
    // button 66 to 190, so the ring shows 16 to 18 units beyond the button on every side.
    kit::Place(*shiny.GetComponent<engine::ui::RectTransform>(), kit::Anchor::Inside, {50, -16, 158, 158});
    Object& ring = kit::AddCentred(shiny, "Ring", kit::Anchor::Inside, {0, 0, 158, 158}).GetObject();
    kit::Paint(ring, art::kFeverRing);
    ring.AddComponentWith<WiggleAnimation>([](WiggleAnimation& w) {
        w.wiggleAmount = 12;
        w.wiggleSpeed = 6;
        w.delay = 0.4f;
    });

    kit::Bar gauge = kit::AddBar(root, "Gauge", kit::Anchor::Inside, {8, 4, 40, 118}, art::kTubeBack,
                                 kFeverFill, SliderDirection::BottomToTop, 6);
    // A child of the gauge tube, so it disappears with the tube when the time bar takes over. It
    // overhangs by 8 on each side: 40 + 16 = 56 wide and 118 + 16 = 134 high.
    Object& ready = kit::AddImage(gauge.slider->GetObject(), "Ready", kit::Anchor::Inside, {-8, -8, 56, 134},
                                  art::kTubeReady)
                        .GetObject();
    kit::Bar time = kit::AddBar(root, "FeverTime", kit::Anchor::Inside, {8, 4, 40, 118}, art::kTubeBack,
                                kFeverTimeFill, SliderDirection::BottomToTop, 6);

    engine::ui::Button& button = AddPressScale(kit::AddButton(root, "FeverButton", kit::Anchor::Inside,
                                                              {66, 2, 124, 124}, art::kFeverButton, "", 0));
    kit::AddLabel(*button.GetObject().Find("Face"), "Caption", kit::Anchor::Inside, {0, 80, 124, 34}, "FEVER",
                  28);
    hud.feverButton = engine::WeakOf(&button);

    // Where "not now" notices pop up: above the button, clear of the band.
    Object& toasts =
        kit::AddRect(notices, "FeverToasts", kit::Anchor::Middle, {560, 852, 480, 84}).GetObject();

    auto& fever = root.AddComponentWith<UIFeverGauge>([&](UIFeverGauge& g) {
        g.slider = engine::WeakOf(gauge.slider);
        g.OnObj = ready.Handle();
        g.noticeParent = toasts.Handle();
    });
    hud.feverGauge = engine::WeakOf(&fever);
    button.onClick.Subscribe(engine::BindWeak(&fever, &UIFeverGauge::OnClickFeverButton));

    hud.feverOnOff = engine::WeakOf(&root.AddComponentWith<UIFeverOnOff>([&](UIFeverOnOff& f) {
        f.OnObj = time.slider->GetObject().Handle();
        f.OffObj = gauge.slider->GetObject().Handle();
    }));
    // Matches the switch's off state, so the HUD starts with the charge tube alone and not with
    // both drawn over each other.
    time.slider->GetObject().SetActive(false);
    hud.feverTime = engine::WeakOf(&time.slider->GetObject().AddComponentWith<UIFeverTimeBar>(
        [&](UIFeverTimeBar& t) { t.slider = engine::WeakOf(time.slider); }));
}

}  // namespace

// Two rows at the left (stage, level and experience, monsters; hit points); the column at the right
// keeps room for the speed switch, so that nothing of the HUD reaches into the battle area below.
void BuildTopStrip(Object& layer, BattleHud& hud) {
    // The first row ends with the monster count at 762 + 140 = 902 and the second with the hit
    // points at 770 + 134 = 904. Only this back uses the space from there to 1080, so widening
    // either row eats into the room kept for the speed switch.
    kit::AddImage(layer, "Back", kit::Anchor::Top, {0, 0, 1080, 190}, art::kStripBack);

    auto& stage = kit::AddLabel(layer, "Stage", kit::Anchor::Top, {48, 40, 260, 64}, "STAGE", 46,
                                Color::White(), TextAlign::MiddleLeft);
    hud.stage = engine::WeakOf(&stage.GetObject().AddComponentWith<CurrentStageUI>(
        [&](CurrentStageUI& c) { c.currentStageText = engine::WeakOf(&stage); }));

    // The level leads the experience bar that fills towards the next one.
    auto& level = kit::AddLabel(layer, "Level", kit::Anchor::Top, {316, 40, 112, 64},
                                PlayerExpUI::LevelCaption(1), 40, kExpFill);
    kit::AddImage(layer, "ExpIcon", kit::Anchor::Top, {432, 46, 52, 52}, art::kExpStar);
    kit::Bar exp = kit::AddBar(layer, "Exp", kit::Anchor::Top, {490, 56, 190, 32}, art::kBarBack, kExpFill,
                               SliderDirection::LeftToRight, 5);
    hud.exp = engine::WeakOf(&exp.slider->GetObject().AddComponentWith<PlayerExpUI>([&](PlayerExpUI& p) {
        p.slider = engine::WeakOf(exp.slider);
        p.levelText = engine::WeakOf(&level);
    }));

    kit::AddImage(layer, "MonsterIcon", kit::Anchor::Top, {700, 44, 56, 56}, art::kMonster);
    auto& monsters = kit::AddLabel(layer, "Monsters", kit::Anchor::Top, {762, 40, 140, 64}, "0/0", 46,
                                   Color::White(), TextAlign::MiddleRight);
    hud.monsters = engine::WeakOf(&monsters.GetObject().AddComponentWith<UIMonsterCount>(
        [&](UIMonsterCount& m) { m.Text = engine::WeakOf(&monsters); }));

    kit::AddImage(layer, "HeartIcon", kit::Anchor::Top, {44, 108, 64, 64}, art::kHeart);
    kit::Bar hp = kit::AddBar(layer, "Hp", kit::Anchor::Top, {116, 114, 644, 52}, art::kBarBack, kHpFill,
                              SliderDirection::LeftToRight, 6);
    auto& hpText = kit::AddLabel(layer, "HpText", kit::Anchor::Top, {770, 104, 134, 72}, "0", 54,
                                 Color::White(), TextAlign::MiddleLeft);
    hud.hp = engine::WeakOf(&hp.slider->GetObject().AddComponentWith<PlayerHpUI>([&](PlayerHpUI& p) {
        p.slider = engine::WeakOf(hp.slider);
        p.text = engine::WeakOf(&hpText);
    }));
    // Heal numbers rise from just under the bar, short of its full end, so they pass over the bar
    // and not over the number beside it.
    hud.healAnchor =
        kit::AddRect(layer, "HealAnchor", kit::Anchor::Top, {644, 196, 0, 0}).GetObject().Handle();
}

// Adds the parts from back to front. The hero slot has to come before BuildCounts: it reaches down
// to y 948 while the sum starts at 942, and the later sibling is the one drawn over the other.
void BuildMiddleBand(Object& layer, Object& notices, const BattleCore& core, const GameData& data,
                     BattleHud& hud) {
    kit::AddImage(layer, "Back", kit::Anchor::Middle, {0, kBandTop - 6, 1080, 136}, art::kStripBack);
    BuildTurnIndicator(layer, hud);
    // The index is both the table row and the BattleHud slot, so the bound has to match the length
    // of kGauges.
    for (size_t i = 0; i < 4; ++i) BuildGauge(layer, kGauges[i], data, i, hud);
    // The hero stands on the band between the gauges, under the count pop.
    hud.heroSlot = kit::AddRect(layer, "HeroSlot", kit::Anchor::Middle, {426, kBandTop - 196, 228, 200}).GetObject().Handle();
    BuildCounts(layer, hud);
    BuildFever(layer, notices, core, data, hud);
}

}  // namespace game::hud
