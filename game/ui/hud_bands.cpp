// The top strip and the middle band of the battle HUD.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/engine.h"
#include "game/battle/battle_scene_core.h"
#include "game/data/game_data.h"
#include "game/ui/attack_count_sum_ui.h"
#include "game/ui/basic_attack_count_ui.h"
#include "game/ui/color_energy_slider_ui.h"
#include "game/ui/current_stage_ui.h"
#include "game/ui/hud_animations.h"
#include "game/ui/hud_art.h"
#include "game/ui/hud_parts.h"
#include "game/ui/hud_widgets.h"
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

namespace game::hud {

namespace {

using engine::Color;
using engine::Object;
using engine::Rect;
using engine::ui::SliderDirection;
using engine::ui::TextAlign;

constexpr Color kHpFill = Color::Hex(0xFF4D6D);
constexpr Color kExpFill = Color::Hex(0x4FD8FF);
constexpr Color kFeverFill = Color::Hex(0xFF5FA2);
constexpr Color kFeverTimeFill = Color::Hex(0xFFC83D);
constexpr Color kSumColor = Color::Hex(0xFFD34D);

struct GaugeLook {
    CellColor color;
    const char* name;
    const char* symbol;
    Color fill;
    float x;
    const char* hint;
};
constexpr GaugeLook kGauges[4] = {
    {CellColor::Blue, "Blue", art::kSymbolBlue, Color::Hex(0x3D8BFF), 246, "BLUE\nArea blast"},
    {CellColor::Purple, "Purple", art::kSymbolPurple, Color::Hex(0x9B5CFF), 338, "PURPLE\nSplits, slows"},
    {CellColor::Yellow, "Yellow", art::kSymbolYellow, Color::Hex(0xFFC83D), 656, "YELLOW\nBounces on"},
    {CellColor::Green, "Green", art::kSymbolGreen, Color::Hex(0x35C46A), 750, "GREEN\nRebounds"},
};
constexpr float kBandTop = 944, kGaugeW = 86, kGaugeH = 118;

// A rectangle placed in the band whose pivot sits at its centre, so bumps and pulses grow in place.
engine::ui::RectTransform& Centred(Object& parent, std::string name, Band band, Rect area) {
    auto& r = AddRect(parent, std::move(name), band, area);
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition += {area.w * 0.5f, -area.h * 0.5f};
    return r;
}

// The first stage (counted from 1) that uses a colour, or that has a fever gauge: the pieces for it
// are hidden before then. 1 when no stage does, so a table that never uses it shows it anyway.
int FirstStageNumber(const GameData& data, auto uses) {
    const auto& stages = data.StageTable.Stages;
    for (size_t i = 0; i < stages.size(); ++i)
        if (uses(stages[i])) return int(i) + 1;
    return 1;
}

void ShowFrom(Object& o, int stageNumber) {
    if (stageNumber > 1)
        o.AddComponentWith<ShowFromStageNumber>(
            [&](ShowFromStageNumber& s) { s.ShowStageNumber = stageNumber; });
}

void BuildTurnIndicator(Object& layer, BattleHud& hud) {
    Object& root = Centred(layer, "TurnCount", Band::Middle, {40, kBandTop + 2, 198, 122}).GetObject();
    auto& image = AddImage(root, "Picture", Band::Inside, {0, 0, 198, 122}, art::kTurnPlayer3);
    auto& caption = AddLabel(root, "Caption", Band::Inside, {0, 84, 198, 36}, "YOUR TURN", 28);
    // Where the pictures of one to three touches draw their digit.
    auto& number = AddLabel(root, "Touches", Band::Inside, {8, 8, 84, 76}, "", 64);
    root.AddComponentWith<engine::Animator>(
        [](engine::Animator& a) { a.SetController(TurnIndicatorController()); });
    hud.turnCount = engine::WeakOf(&root.AddComponentWith<UITurnCount>([&](UITurnCount& t) {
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
    Object& root = Centred(layer, std::string("Energy") + look.name, Band::Middle,
                           {look.x, kBandTop + 2, kGaugeW, kGaugeH})
                       .GetObject();
    // The back catches the pointer, so holding the gauge shows what the colour does.
    auto& back = AddImage(root, "Back", Band::Inside, {0, 0, kGaugeW, kGaugeH}, art::kGaugeBack);
    back.raycastTarget = true;
    Bar bar = AddBar(root, "Energy", Band::Inside, {0, 0, kGaugeW, kGaugeH}, "", look.fill,
                     SliderDirection::BottomToTop, 8);
    bar.slider->GetObject().GetComponent<engine::ui::Image>()->color = Color::Clear();
    Object& symbol = AddImage(root, "Symbol", Band::Inside, {15, 28, 56, 56}, look.symbol).GetObject();
    Object& lock = AddImage(root, "Lock", Band::Inside, {21, 32, 44, 48}, art::kLock).GetObject();
    AddImage(root, "Frame", Band::Inside, {0, 0, kGaugeW, kGaugeH}, art::kGaugeFrame);
    auto& count = AddLabel(root, "Count", Band::Inside, {0, 84, kGaugeW, 32}, "", 28);
    count.GetObject().SetActive(false);

    auto& objects = root.AddComponent<common::OnOffObjects>();
    objects.SetOnObjs({&symbol});
    objects.SetOffObjs({&lock});
    auto& material = root.AddComponent<common::OnOffImageMaterial>();
    material.SetImage(&back);
    material.SetMaterialOn("");
    material.SetMaterialOff("grey");
    auto& unlock = root.AddComponent<common::OnOffGroup>();
    unlock.SetOnOffs({&objects, &material});
    unlock.OnOff(false);

    // Tooltip above the gauge while it is held.
    Object& tip = AddImage(layer, std::string("Hint") + look.name, Band::Middle,
                           {std::clamp(look.x - 107, 40.0f, 740.0f), kBandTop - 150, 300, 130}, art::kBubble)
                      .GetObject();
    AddLabel(tip, "Text", Band::Inside, {12, 8, 276, 104}, look.hint, 32);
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
    Object& badge =
        AddImage(layer, "BasicAttack", Band::Middle, {470, 1004, 140, 62}, art::kCountBadge).GetObject();
    AddImage(badge, "Paw", Band::Inside, {10, 9, 44, 44}, art::kPaw);
    auto& count = AddLabel(badge, "Count", Band::Inside, {56, 0, 78, 62}, "0", 44);
    hud.basicAttack = engine::WeakOf(&badge.AddComponentWith<BasicAttackCountUI>(
        [&](BasicAttackCountUI& b) { b.text = engine::WeakOf(&count); }));

    Object& sum = Centred(layer, "AttackSum", Band::Middle, {426, 934, 228, 70}).GetObject();
    auto& label = sum.AddComponent<engine::ui::Label>();
    label.fontSize = 56;
    label.color = Color(kSumColor.r, kSumColor.g, kSumColor.b, 0.0f);  // unseen until the first sum
    label.wrap = false;
    sum.AddComponent<UiAnimProps>();
    auto& pop = sum.AddComponent<engine::ClipPlayer>();
    pop.AddClip(CountPopClip());
    hud.attackSum = engine::WeakOf(&sum.AddComponentWith<AttackCountSumUI>([&](AttackCountSumUI& a) {
        a.text = engine::WeakOf(&label);
        a.anim = engine::WeakOf(&pop);
    }));
}

void BuildFever(Object& layer, Object& notices, const BattleCore& core, const GameData& data,
                BattleHud& hud) {
    Object& root = AddRect(layer, "Fever", Band::Middle, {846, kBandTop, 198, 126}).GetObject();
    ShowFrom(root, FirstStageNumber(data, [](const StageData& s) { return !s.NoFeverGauge; }));

    // The shine the core switches on while the gauge is full, behind the button.
    Object& shiny = Adopt(core.feverNoticeShiny, root);
    Place(*shiny.GetComponent<engine::ui::RectTransform>(), Band::Inside, {50, -16, 158, 158});
    Object& ring = Centred(shiny, "Ring", Band::Inside, {0, 0, 158, 158}).GetObject();
    ring.AddComponent<engine::ui::Image>().sprite = art::kFeverRing;
    ring.GetComponent<engine::ui::Image>()->raycastTarget = false;
    ring.AddComponentWith<WiggleAnimation>([](WiggleAnimation& w) {
        w.wiggleAmount = 12;
        w.wiggleSpeed = 6;
        w.delay = 0.4f;
    });

    Bar gauge = AddBar(root, "Gauge", Band::Inside, {8, 4, 40, 118}, art::kTubeBack, kFeverFill,
                       SliderDirection::BottomToTop, 6);
    Object& ready =
        AddImage(gauge.slider->GetObject(), "Ready", Band::Inside, {-8, -8, 56, 134}, art::kTubeReady)
            .GetObject();
    Bar time = AddBar(root, "FeverTime", Band::Inside, {8, 4, 40, 118}, art::kTubeBack, kFeverTimeFill,
                      SliderDirection::BottomToTop, 6);

    engine::ui::Button& button =
        AddButton(root, "FeverButton", Band::Inside, {66, 2, 124, 124}, art::kFeverButton, "", 0);
    AddLabel(*button.GetObject().Find("Face"), "Caption", Band::Inside, {0, 80, 124, 34}, "FEVER", 28);
    hud.feverButton = engine::WeakOf(&button);

    // Where "not now" notices pop up: above the button, clear of the band.
    Object& toasts = AddRect(notices, "FeverToasts", Band::Middle, {560, 852, 480, 84}).GetObject();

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
    time.slider->GetObject().SetActive(false);
    hud.feverTime = engine::WeakOf(&time.slider->GetObject().AddComponentWith<UIFeverTimeBar>(
        [&](UIFeverTimeBar& t) { t.slider = engine::WeakOf(time.slider); }));
}

}  // namespace

void BuildTopStrip(Object& layer, BattleHud& hud) {
    AddImage(layer, "Back", Band::Top, {0, 0, 1080, 190}, art::kStripBack);

    auto& stage = AddLabel(layer, "Stage", Band::Top, {48, 40, 320, 64}, "STAGE", 46, Color::White(),
                           TextAlign::MiddleLeft);
    hud.stage = engine::WeakOf(&stage.GetObject().AddComponentWith<CurrentStageUI>(
        [&](CurrentStageUI& c) { c.currentStageText = engine::WeakOf(&stage); }));

    AddImage(layer, "ExpIcon", Band::Top, {384, 46, 52, 52}, art::kExpStar);
    Bar exp = AddBar(layer, "Exp", Band::Top, {442, 56, 296, 32}, art::kBarBack, kExpFill,
                     SliderDirection::LeftToRight, 5);
    hud.exp = engine::WeakOf(&exp.slider->GetObject().AddComponentWith<PlayerExpUI>(
        [&](PlayerExpUI& p) { p.slider = engine::WeakOf(exp.slider); }));

    AddImage(layer, "MonsterIcon", Band::Top, {770, 44, 56, 56}, art::kMonster);
    auto& monsters = AddLabel(layer, "Monsters", Band::Top, {832, 40, 200, 64}, "0/0", 46, Color::White(),
                              TextAlign::MiddleRight);
    hud.monsters = engine::WeakOf(&monsters.GetObject().AddComponentWith<UIMonsterCount>(
        [&](UIMonsterCount& m) { m.Text = engine::WeakOf(&monsters); }));

    AddImage(layer, "HeartIcon", Band::Top, {44, 108, 64, 64}, art::kHeart);
    Bar hp = AddBar(layer, "Hp", Band::Top, {116, 114, 760, 52}, art::kBarBack, kHpFill,
                    SliderDirection::LeftToRight, 6);
    auto& hpText = AddLabel(layer, "HpText", Band::Top, {888, 104, 150, 72}, "0", 54, Color::White(),
                            TextAlign::MiddleLeft);
    hud.hp = engine::WeakOf(&hp.slider->GetObject().AddComponentWith<PlayerHpUI>([&](PlayerHpUI& p) {
        p.slider = engine::WeakOf(hp.slider);
        p.text = engine::WeakOf(&hpText);
    }));
    // Heal numbers rise just under the bar's full end.
    hud.healAnchor = AddRect(layer, "HealAnchor", Band::Top, {760, 196, 0, 0}).GetObject().Handle();
}

void BuildMiddleBand(Object& layer, Object& notices, const BattleCore& core, const GameData& data,
                     BattleHud& hud) {
    AddImage(layer, "Back", Band::Middle, {0, kBandTop - 6, 1080, 136}, art::kStripBack);
    BuildTurnIndicator(layer, hud);
    for (size_t i = 0; i < 4; ++i) BuildGauge(layer, kGauges[i], data, i, hud);
    // The hero stands on the band between the gauges, under the count pop.
    hud.heroSlot = AddRect(layer, "HeroSlot", Band::Middle, {426, kBandTop - 196, 228, 200}).GetObject().Handle();
    BuildCounts(layer, hud);
    BuildFever(layer, notices, core, data, hud);
}

}  // namespace game::hud
