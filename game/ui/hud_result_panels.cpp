// The win and lose panels with their stars and buttons, on the core's result objects: the panel
// shows first; its buttons (a separate object the core shows a little later) follow.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/battle/battle_scene_core.h"
#include "game/common/game_data.h"
#include "game/widgets/button_scale.h"
#include "game/ui/hud_animations.h"
#include "game/widgets/hud_art.h"
#include "game/ui/hud_parts.h"
#include "game/ui/ui_anim_props.h"
#include "game/ui/ui_result_buttons.h"
#include "game/ui/ui_result_stats.h"
#include "game/ui/ui_result_win.h"
#include "lib/ui/ui_kit.h"

namespace game::hud {

namespace {

namespace kit = Nadir::Lib::UI::Common::Kit;

using engine::Color;
using engine::Object;

// Fills the battle core's win and lose panels with a dim, a card and labels, and its two separate
// button objects with their buttons. The panels are adopted first and the button rows after them:
// later children of a layer lie in front, so a panel's dim, which stops touches, does not cover
// the buttons. AddResultStats looks its labels up by path and therefore runs once both panels are
// built. The star animators start disabled and are handed to UIResultWin.
constexpr Color kGold = Color::Hex(0xFFD34D);
constexpr Color kDefeat = Color::Hex(0xFF6B6B);

// Dims everything behind a panel and keeps touches from reaching it.
void Dim(Object& panel) {
    kit::AddDim(panel, "Dim", Color(0.02f, 0.03f, 0.08f, 0.72f));
}

// Returns the animator of the full star, which lies over an empty one that stays visible. In the
// 600 wide holder the slots run from 20 to 190, 200 to 400 and 410 to 580, which gives gaps of 10
// and margins of 20.
engine::Weak<engine::Animator> AddStar(Object& holder, int i) {
    // The middle star sits higher and larger, as result screens tend to show them.
    const float size = i == 1 ? 200.0f : 170.0f;
    const float x = i == 0 ? 20.0f : i == 1 ? 200.0f : 410.0f;
    const float y = i == 1 ? 0.0f : 40.0f;
    Object& slot = kit::AddImage(holder, "Slot" + std::to_string(i + 1), kit::Anchor::Inside,
                                 {x, y, size, size}, art::kStarEmpty)
                       .GetObject();
    Object& star = kit::AddFillImage(slot, "Star", art::kStarFull).GetObject();
    star.SetLocalScale({0, 0});  // unseen until its animator plays it in
    // Kept disabled so that the pop does not play on its own; until the animator is enabled the
    // star stays at the scale of 0 set above.
    auto& animator = star.AddComponentWith<engine::Animator>([](engine::Animator& a) {
        a.SetController(StarController());
        a.SetEnabled(false);
    });
    return engine::WeakOf(&animator);
}

// Without Next, Lobby and Replay sit at y 1170. With it they move down by 180 to 1350, 30 below
// Next, which ends at 1320. The pair is centred in 1080: 150 free, 370, a gap of 40, 370, and 150
// free. On the lose side nextButton is left unset.
UIResultButtons& AddButtons(Object& row, const GameData& data, bool withNext) {
    Object* next = nullptr;
    float y = 1170;
    if (withNext) {
        next = &AddPressScale(kit::AddButton(row, "Next", kit::Anchor::Middle, {240, y, 600, 150},
                                             art::kButtonNext, "NEXT STAGE", 54))
                    .GetObject();
        y += 180;
    }
    auto& lobby = AddPressScale(kit::AddButton(row, "Lobby", kit::Anchor::Middle, {150, y, 370, 140},
                                               art::kButtonSecondary, "LOBBY", 48));
    auto& replay = AddPressScale(kit::AddButton(row, "Replay", kit::Anchor::Middle, {560, y, 370, 140},
                                                art::kButtonPrimary, "RETRY", 48));
    return row.AddComponentWith<UIResultButtons>([&](UIResultButtons& b) {
        b.lobbyButton = engine::WeakOf(&lobby);
        b.replayButton = engine::WeakOf(&replay);
        if (next) b.nextButton = engine::WeakOf(next->GetComponent<engine::ui::Button>());
        // Points into the caller's GameData and copies nothing, so that data has to outlive the
        // buttons.
        b.stageTable = &data.StageTable;
    });
}

void BuildWin(Object& panel, BattleHud& hud) {
    Dim(panel);
    Object& card =
        kit::AddImage(panel, "Card", kit::Anchor::Middle, {110, 440, 860, 660}, art::kPanelCard).GetObject();
    kit::AddLabel(card, "Title", kit::Anchor::Inside, {0, 40, 860, 110}, "STAGE CLEAR!", 92, kGold);

    Object& holder = kit::AddRect(card, "StarHolder", kit::Anchor::Inside, {130, 190, 600, 220}).GetObject();
    // The rise from StarHolderController goes through this component's offset, so it has to be on
    // the animated object itself.
    holder.AddComponent<UiAnimProps>();
    auto& move = holder.AddComponentWith<engine::Animator>([](engine::Animator& a) {
        a.SetController(StarHolderController(kStarRise));
        a.SetEnabled(false);
    });
    engine::Weak<engine::Animator> stars[3];
    for (int i = 0; i < 3; ++i) stars[i] = AddStar(holder, i);

    auto& hpText = kit::AddLabel(card, "HpLeft", kit::Anchor::Inside, {0, 414, 860, 60}, "", 48);
    // AddResultStats finds this label by the path "Card/Stats", so both names have to stay as they
    // are, here and in BuildLose. After a rename the reference would be empty and the text would
    // stay blank.
    kit::AddLabel(card, "Stats", kit::Anchor::Inside, {60, 476, 740, 96}, "", 38, Color::White(),
                  engine::ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);
    // The percentages are plain text and are not read from any data, so a change to the star rule
    // has to be repeated here.
    kit::AddLabel(card, "Hint", kit::Anchor::Inside, {0, 574, 860, 40}, "Stars at 30%, 50% and 100% HP", 32,
                  Color::Hex(0xB8C4E0));
    // Hidden unless the win could not be stored; the panel shows it when it opens.
    auto& notSaved = kit::AddLabel(card, "ProgressNotSaved", kit::Anchor::Inside, {0, 612, 860, 40},
                                   "Progress could not be saved", 32, kDefeat);
    notSaved.GetObject().SetActive(false);
    hud.resultWin = engine::WeakOf(&panel.AddComponentWith<UIResultWin>([&](UIResultWin& w) {
        w.hpText = engine::WeakOf(&hpText);
        w.progressNotSavedText = engine::WeakOf(&notSaved);
        w.StarHolder = engine::WeakOf(&move);
        // The stars go from left to right, so Star2 is the larger one in the middle.
        w.Star1 = stars[0];
        w.Star2 = stars[1];
        w.Star3 = stars[2];
    }));
}

void BuildLose(Object& panel) {
    Dim(panel);
    Object& card =
        kit::AddImage(panel, "Card", kit::Anchor::Middle, {110, 520, 860, 520}, art::kPanelCard).GetObject();
    kit::AddLabel(card, "Title", kit::Anchor::Inside, {0, 70, 860, 120}, "DEFEATED", 100, kDefeat);
    kit::AddLabel(card, "Text", kit::Anchor::Inside, {0, 230, 860, 60}, "The monsters broke through.", 42);
    kit::AddLabel(card, "Hint", kit::Anchor::Inside, {0, 310, 860, 60}, "Chain more cells to hit harder!", 36,
                  Color::Hex(0xB8C4E0));
    kit::AddLabel(card, "Stats", kit::Anchor::Inside, {60, 390, 740, 96}, "", 38, Color::White(),
                  engine::ui::TextAlign::MiddleCenter, kit::TextFit::Wrap);
}

// One component on the layer serves both panels, so it does not depend on either of them being
// active. A label that is not found gives an empty reference and does not stop the build.
UIResultStats& AddResultStats(Object& layer, Object& winPanel, Object& losePanel) {
    auto label = [](Object& panel) {
        Object* o = panel.Find("Card/Stats");
        return engine::WeakOf(o ? o->GetComponent<engine::ui::Label>() : nullptr);
    };
    return layer.AddComponentWith<UIResultStats>([&](UIResultStats& s) {
        s.winText = label(winPanel);
        s.loseText = label(losePanel);
    });
}

}  // namespace

void BuildResultPanels(Object& layer, const BattleCore& core, const GameData& data, BattleHud& hud) {
    Object& lose = Adopt(core.losePanel, layer);
    BuildLose(lose);
    Object& win = Adopt(core.winPanel, layer);
    BuildWin(win, hud);
    hud.resultStats = engine::WeakOf(&AddResultStats(layer, win, lose));
    hud.loseButtons = engine::WeakOf(&AddButtons(Adopt(core.replayLose, layer), data, false));
    hud.winButtons = engine::WeakOf(&AddButtons(Adopt(core.replayWin, layer), data, true));
}

}  // namespace game::hud
