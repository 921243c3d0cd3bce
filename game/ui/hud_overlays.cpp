// The battle core's overlays, given their place and pictures: the red low-hit-point screen, the input
// blocker, the fever onboarding and reminder, the phase notices' parent and the stage banner.
#include "engine/core/engine.h"
#include "game/battle/battle_scene_core.h"
#include "game/battle/fever_notice.h"
#include "game/common/game_data.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "game/ui/hud_parts.h"
#include "game/ui/stage_start_notice_ui.h"
#include "game/ui/wiggle_animation.h"
#include "lib/ui/ui_kit.h"

namespace game::hud {

namespace {

namespace kit = Nadir::Lib::UI::Common::Kit;

using engine::Color;
using engine::Object;

void BuildOnboarding(Object& panel) {
    // Dims the board, which takes no touches meanwhile; the fever button stays above it, lit.
    kit::AddImage(panel, "Dim", kit::Anchor::Middle, {0, 1072, 1080, 900}, "", Color(0, 0, 0, 0.55f));
    Object& card = kit::AddImage(panel, "Card", kit::Anchor::Middle, {90, 1170, 900, 330}, art::kOnboardCard)
                       .GetObject();
    kit::AddLabel(card, "Title", kit::Anchor::Inside, {40, 28, 820, 80}, "FEVER IS READY!", 58,
                  Color::Hex(0xFFD34D));
    kit::AddLabel(card, "Text", kit::Anchor::Inside, {50, 116, 800, 190},
                  "Tap the FEVER button. For a few seconds your chains attack at once!", 40, Color::White(),
                  engine::ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);
    Object& arrow =
        kit::AddImage(panel, "Arrow", kit::Anchor::Middle, {932, 1082, 84, 84}, art::kArrow).GetObject();
    arrow.AddComponentWith<WiggleAnimation>([](WiggleAnimation& w) {
        w.wiggleAmount = 10;
        w.wiggleSpeed = 8;
        w.delay = 0.2f;
    });
}

void BuildReminder(Object& reminder) {
    // The core shows it when the gauge has sat full for a while; a tap on it puts it away.
    kit::Place(*reminder.GetComponent<engine::ui::RectTransform>(), kit::Anchor::Middle,
               {570, 838, 400, 100});
    engine::ui::Button& bubble = AddPressScale(kit::AddButton(
        reminder, "Bubble", kit::Anchor::Inside, {0, 0, 400, 100}, art::kBubble, "Tap FEVER!", 40));
    if (FeverNotice* notice = reminder.GetComponent<FeverNotice>())
        bubble.onClick.Subscribe(engine::BindWeak(notice, &FeverNotice::FeverNoticeReset));
}

engine::Weak<StageStartNoticeUI> BuildBanner(const BattleCore& core, Object& notices, const GameData& data) {
    engine::Weak<StageStartNoticeUI> banner =
        AddStageBanner(notices.GetEngine(), notices, data.Battle.StageStartNoticeSeconds, core.turns.Get());
    Object& o = banner->GetObject();
    auto& rect = *o.GetComponent<engine::ui::RectTransform>();
    kit::Repivot(kit::Place(rect, kit::Anchor::Middle, {0, 440, 1080, 240}), {0.5f, 0.5f});
    if (Object* text = o.Find("Text")) {
        kit::Fill(*text->GetComponent<engine::ui::RectTransform>());
        if (auto* label = text->GetComponent<engine::ui::Label>()) {
            label->fontSize = 110;
            label->color = Color::Hex(0xFFF3C4);
            label->wrap = false;
        }
    }
    return banner;
}

}  // namespace

void BuildOverlays(const HudLayers& layers, const BattleCore& core, const GameData& data, BattleHud& hud) {
    Object& red = Adopt(core.redScreen, *layers.redScreen);
    kit::AddFillImage(red, "Vignette", art::kRedVignette);

    Object& blocker = Adopt(core.inputBlocker, *layers.blocker);
    // Catches every touch on the UI and draws nothing.
    kit::Paint(blocker, "", Color::Clear(), kit::Touch::Catch);

    BuildOnboarding(Adopt(core.feverOnboardPanel, *layers.onboarding));
    BuildReminder(Adopt(core.feverNotice, *layers.notices));

    Object& phase = Adopt(core.turnCountPanel, *layers.notices);
    kit::Place(*phase.GetComponent<engine::ui::RectTransform>(), kit::Anchor::Middle, {90, 1150, 900, 170});

    hud.banner = BuildBanner(core, *layers.notices, data);
}

}  // namespace game::hud
