/*
 * Assembles the perk choice and the perk tooltips from UI objects and joins them by weak handles.
 * BuildPerkPanel works from the inside out: slots first, then the list that shows them, then the
 * manager that asks the list for a choice, since each is handed the one before. BuildSlot wires a
 * card's button to its item component, and the cards share the one animator controller made by
 * SlotController. BuildPerkTooltips keeps to one colour order, Blue, Purple, Yellow, Green, so an
 * index means the same colour in the areas, the attacks and the tooltips.
 */
#include "game/perks/perk_panel_builder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/event.h"
#include "game/common/game_data.h"
#include "game/perks/perk_manager.h"
#include "game/perks/perk_select_item_ui.h"
#include "game/perks/perk_select_list_ui.h"
#include "game/perks/ui_perk_tooltip.h"
#include "game/perks/ui_perk_tooltip_manager.h"
#include "game/sound/sound_effects.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace {

namespace ui = engine::ui;
namespace kit = Nadir::Lib::UI::Common::Kit;

// Slot layout: three cards stacked in the lower half, where a thumb reaches them, the first on top.
constexpr int kSlotCount = 3;
constexpr engine::Vec2 kSlotSize{960, 300};
constexpr float kLowestSlotCentre = 380;  // from the canvas's bottom edge
// Centre to centre: with cards 300 tall this leaves a gap of 40 between neighbours.
constexpr float kSlotPitch = 340;
constexpr float kIconSize = 210;
constexpr float kPressedScale = 0.95f;

// Slots and titles keep their distance from the canvas's bottom edge, where the thumb is.
constexpr engine::Vec2 kPerkBottomCentre{0.5f, 0.0f};

// The slot shrinks a little while pressed. It runs on real time: the choice has stopped game time.
std::shared_ptr<const engine::AnimatorController> SlotController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool(PerkSelectItemUI::kSelectedParameter);
    // Builds a 0.08 second clip that eases both axes together, so the card keeps its proportions.
    auto scaleClip = [](const char* name, float from, float to) {
        engine::AnimClip clip;
        clip.Name = name;
        clip.Length = 0.08f;
        clip.AddTrack("", engine::AnimProperty::ScaleX,
                      engine::AnimationCurve::EaseInOut(0, from, 0.08f, to));
        clip.AddTrack("", engine::AnimProperty::ScaleY,
                      engine::AnimationCurve::EaseInOut(0, from, 0.08f, to));
        return clip;
    };
    c->AddClip(scaleClip("SlotIdle", kPressedScale, 1.0f));
    c->AddClip(scaleClip("SlotSelected", 1.0f, kPressedScale));
    auto& layer = c->AddLayer("Base");
    // Idle plays no clip, so a card that has not been pressed yet stays at its own scale; with
    // SlotIdle it would start at 0.95 and grow without having been touched. After the first press
    // the card only moves between Selected and Released.
    layer.AddState("Idle", "");
    layer.AddState("Released", "SlotIdle");
    layer.AddState("Selected", "SlotSelected");
    layer.AddTransition("Idle", "Selected").When(PerkSelectItemUI::kSelectedParameter);
    layer.AddTransition("Released", "Selected").When(PerkSelectItemUI::kSelectedParameter);
    layer.AddTransition("Selected", "Released")
        .When(PerkSelectItemUI::kSelectedParameter, engine::ConditionMode::IfNot);
    return c;
}

PerkSelectItemUI& BuildSlot(engine::Object& parent, int index,
                            const std::shared_ptr<const engine::AnimatorController>& controller) {
    // Counts up from the lowest card, so index 0 ends on top: its centre is 380 + 340 * 2 = 1060,
    // and indices 1 and 2 get 720 and 380.
    const float centreY = kLowestSlotCentre + kSlotPitch * float(kSlotCount - 1 - index);
    ui::RectTransform& rect =
        kit::AddAtCentre(parent, "Slot" + std::to_string(index), kPerkBottomCentre, {0, centreY}, kSlotSize);
    engine::Object& slot = rect.GetObject();
    auto& card = kit::Paint(slot, kPerkSlotCardSprite, engine::Color::White(), kit::Touch::Catch);

    // Icon, caption and text get their content from PerkSelectItemUI::Init for each choice. The
    // icon's offset of (300 - 210) / 2 = 45 centres it vertically in the card.
    auto& icon = kit::AddImage(slot, "Icon", kit::Anchor::Inside,
                               {40, (kSlotSize.y - kIconSize) / 2, kIconSize, kIconSize}, "");
    icon.preserveAspect = true;
    // The text column starts after the icon and its margins, 40 + 210 + 40 = 290, and is 960 - 290
    // - 40 = 630 wide, which keeps 40 free at the right edge.
    const float textX = 40 + kIconSize + 40, textW = kSlotSize.x - textX - 40;
    auto& caption = kit::AddLabel(slot, "Caption", kit::Anchor::Inside, {textX, 34, textW, 56}, "", 40,
                                  engine::Color::White(), ui::TextAlign::MiddleLeft, kit::TextFit::Wrap);
    auto& text = kit::AddLabel(slot, "Text", kit::Anchor::Inside, {textX, 96, textW, 174}, "", 52,
                               engine::Color::White(), ui::TextAlign::UpperLeft, kit::TextFit::Wrap);

    auto& animator = slot.AddComponent<engine::Animator>();
    animator.UpdateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.SetController(controller);

    auto& item = slot.AddComponentWith<PerkSelectItemUI>([&](PerkSelectItemUI& i) {
        i.Image = engine::WeakOf(&icon);
        i.Text = engine::WeakOf(&text);
        i.Caption = engine::WeakOf(&caption);
    });
    // OnPress judges a press and OnClick reads that judgement, so the button's three events must
    // go to the same item.
    auto& button = slot.AddComponent<ui::Button>();
    button.targetGraphic = engine::WeakOf<ui::Graphic>(&card);
    button.onClick.Subscribe(engine::BindWeak(&item, &PerkSelectItemUI::OnClick));
    button.onPress.Subscribe(engine::BindWeak(&item, &PerkSelectItemUI::OnPress));
    button.onRelease.Subscribe(engine::BindWeak(&item, &PerkSelectItemUI::OnDepress));
    slot.AddComponent<UIClickSound>();
    return item;
}

}  // namespace

PerkPanel BuildPerkPanel(engine::Engine& e, engine::Object& canvasRoot, const GameData& data) {
    PerkPanel out;
    // The component lives on an object that stays active; only the panel below it is switched.
    ui::RectTransform& holder = kit::AddFill(canvasRoot, "PerkChoice");
    // The backdrop dims the battle and takes every touch, so the board refuses chains meanwhile.
    engine::Object& panel =
        kit::AddDim(holder.GetObject(), "PerkPanel", engine::Color(0.02f, 0.03f, 0.08f, 0.78f)).GetObject();

    // The top card reaches up to 1060 + 150 = 1210; the subtitle begins at 1290 - 35 = 1255 and
    // the title at 1400 - 65 = 1335. Moving the slots up means moving these two as well.
    kit::Write(kit::AddAtCentre(panel, "Title", kPerkBottomCentre, {0, 1400}, {1000, 130}).GetObject(),
               "LEVEL UP!", 110, engine::Color::Hex(0xFFD23F), ui::TextAlign::MiddleCenter,
               kit::TextFit::Wrap);
    kit::Write(kit::AddAtCentre(panel, "Subtitle", kPerkBottomCentre, {0, 1290}, {1000, 70}).GetObject(),
               "Choose a skill", 54, engine::Color::White(), ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);

    const auto controller = SlotController();
    std::vector<engine::Weak<PerkSelectItemUI>> items;
    // The order matters: SelectPerk puts candidate i into slot i, so the first candidate lands on
    // the top card.
    for (int i = 0; i < kSlotCount; ++i) items.push_back(engine::WeakOf(&BuildSlot(panel, i, controller)));
    // Starts hidden; SelectPerk shows it and Close hides it again.
    panel.SetActive(false);

    // Items has to be filled by the time the list's Awake runs, because that is where each slot's
    // OnSelect is hooked up.
    auto& list = holder.GetObject().AddComponentWith<PerkSelectListUI>([&](PerkSelectListUI& l) {
        l.Obj = panel.Handle();
        l.Items = items;
        l.OpenGuardSeconds = data.Battle.PerkChoiceOpenGuardSeconds;
    });

    engine::Object& managerObject = e.CreateObject("PerkManager");
    auto& manager = managerObject.AddComponentWith<PerkManager>([&](PerkManager& m) {
        // The manager counts gains by a perk's address, so it gets pointers to the entries of
        // data's own table; a reallocation of that table would leave them dangling.
        for (const PerkData& perk : data.PerkTable) m.PerkTable.push_back(&perk);
        m.PerkSelectListUI = engine::WeakOf(&list);
    });

    out.Manager = engine::WeakOf(&manager);
    out.List = engine::WeakOf(&list);
    out.Panel = panel.Handle();
    return out;
}

// For a bubble of 200 x 92 the body is 80 high and the words get {18, 10, 164, 60}: 18 clear at
// each side, 10 above and below. A bubble too small for these margins gives a width or height of
// 0, not a negative one.
engine::Rect PerkTooltipTextArea(engine::Vec2 bubble) {
    // The bubble's picture gives its lowest eighth to the tail.
    const float body = bubble.y * (80.0f / 92.0f);
    return {18, 10, std::max(0.0f, bubble.x - 36), std::max(0.0f, body - 20)};
}

engine::Weak<UIPerkTooltipManager> BuildPerkTooltips(engine::Engine& e, engine::Object& parent,
                                                     const std::array<engine::Object*, 4>& areas,
                                                     const GameData& data, const BulletTemplateSet& bullets) {
    // The tooltip manager reads its attacks by the same slot numbers, so this order must match the
    // one in its Update and RefreshOffers.
    constexpr CellColor kTooltipColours[] = {CellColor::Blue, CellColor::Purple, CellColor::Yellow,
                                             CellColor::Green};
    // Read first, so that a missing projectile fails the scene before any tooltip is half made.
    std::array<PerkTooltipAttack, 4> attacks{};
    // Null areas are skipped here too, so a colour without a tooltip needs no projectile.
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i]) attacks[i] = ReadPerkTooltipAttack(e, bullets, kTooltipColours[i]);
    std::array<engine::Weak<UIPerkTooltip>, 4> tooltips;
    for (size_t i = 0; i < areas.size(); ++i) {
        engine::Object* area = areas[i];
        if (!area) continue;
        ui::RectTransform& root = kit::AddFill(*area, "PerkTooltip");
        // The words sit in the bubble's rounded body, clear of its rim and of the tail below it.
        const engine::Vec2 bubble = area->GetComponent<ui::RectTransform>()->Size();
        const engine::Rect words = PerkTooltipTextArea(bubble);
        // Each label gets a parent of its own, because SetTooltip shows and hides the label's
        // parent; with a shared parent, hiding one text would hide the other.
        auto group = [&](const char* name, engine::Color ink) {
            engine::Object& g = kit::AddFill(root.GetObject(), name).GetObject();
            auto& label = kit::AddLabel(g, "Text", kit::Anchor::Inside, words, "", kPerkTooltipFontSize, ink,
                                        ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);
            return engine::WeakOf(&label);
        };
        // The bubble is the tooltip's back: nothing is drawn over its rounded corners.
        auto locked = group("Locked", engine::Color(0.86f, 0.87f, 0.93f, 1));
        auto unlocked = group("Unlocked", engine::Color::White());
        tooltips[i] = engine::WeakOf(&root.GetObject().AddComponentWith<UIPerkTooltip>(
            [&](UIPerkTooltip& t) { t.SetLabels(locked, unlocked); }));
    }
    ui::RectTransform& holder = ui::CreateUiObject(parent, "PerkTooltips");
    return engine::WeakOf(
        &holder.GetObject().AddComponentWith<UIPerkTooltipManager>([&](UIPerkTooltipManager& m) {
            // The entry of a null area is still an unset handle, which the manager's Show passes
            // over.
            m.BluePerkTooltip = tooltips[0];
            m.PurplePerkTooltip = tooltips[1];
            m.YellowPerkTooltip = tooltips[2];
            m.GreenPerkTooltip = tooltips[3];
            m.Stages = &data.StageTable;
            m.Attacks = attacks;
        }));
}

}  // namespace game
