/*
 * Runs the in-battle menu, which the back button opens and closes. BuildGameMenu creates the
 * pieces and gives a GameMenu component weak handles to them. Whether the menu is open is stored
 * only in the panel's active flag, and within the panel either the card or the settings panel is
 * meant to show.
 */
#include "game/lobby/game_menu.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "game/battle/battle_model.h"
#include "game/settings/settings_panel.h"
#include "game/widgets/button_scale.h"
#include "game/widgets/hud_art.h"
#include "lib/ui/ui_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
namespace kit = Nadir::Lib::UI::Common::Kit;

// The buttons are placed for this width: 100 + 600 + 100 = 800 keeps them centred, so a new width
// needs new button positions.
constexpr float kMenuCardWidth = 800.0f;

void SetMenuPieceActive(const engine::Weak<Object>& o, bool active) {
    if (Object* obj = o.Get()) obj->SetActive(active);
}

}  // namespace

// The button handles must be set before this runs; an empty one is skipped and its button does
// nothing.
void GameMenu::Awake() {
    if (auto* b = resumeButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &GameMenu::ExitStop));
    if (auto* b = settingsButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &GameMenu::OpenSettings));
    if (auto* b = exitButton.Get()) b->onClick.Subscribe(engine::BindWeak(this, &GameMenu::ExitGame));
}

// With the settings open the panel is still active, so a back press closes the whole menu and does
// not return to the card.
void GameMenu::Update() {
    const engine::Input* input = GetEngine().GetModule<engine::Input>();
    if (!input || !input->BackPressed()) return;
    if (IsStopped())
        ExitStop();
    else
        DoStop();
}

bool GameMenu::IsStopped() const {
    const Object* panel = stopPanel.Get();
    return panel && panel->ActiveSelf();
}

// Resets to the card first, so the menu never opens on the settings.
void GameMenu::DoStop() {
    if (auto* s = settingsPanel.Get()) s->Hide();
    SetMenuPieceActive(menuCard, true);
    SetMenuPieceActive(stopPanel, true);
}

void GameMenu::ExitStop() {
    if (auto* s = settingsPanel.Get()) s->Hide();
    SetMenuPieceActive(menuCard, true);
    SetMenuPieceActive(stopPanel, false);
}

// Does nothing without a settings panel, since hiding the card would then leave nothing to bring
// it back.
void GameMenu::OpenSettings() {
    UISettingsPanel* settings = settingsPanel.Get();
    if (!settings || !IsStopped()) return;
    SetMenuPieceActive(menuCard, false);
    // The callback holds its own weak handle, so it needs neither the menu nor the card to be
    // alive.
    engine::Weak<Object> card = menuCard;
    ShowSettingsPanel(*settings, [card] { SetMenuPieceActive(card, true); });
}

void GameMenu::ExitGame() {
    // A second press must not request the scene again.
    if (leaving) return;
    leaving = true;
    GetEngine().LoadScene(BattleModel::kLobbyScene);
}

GameMenu& BuildGameMenu(engine::Engine& e, Object& parent) {
    engine::ui::RectTransform::Require(parent);
    Object& panel = kit::AddFill(parent, "StopPanel").GetObject();
    kit::AddDim(panel, "Dim", Color(0.02f, 0.03f, 0.08f, 0.72f));

    Object& card = kit::AddImage(panel, "Card", kit::Anchor::Middle, {140, 560, kMenuCardWidth, 800},
                                 game::hud::art::kPanelCard)
                       .GetObject();
    kit::AddLabel(card, "Title", kit::Anchor::Inside, {0, 40, kMenuCardWidth, 110}, GameMenu::kTitleText, 84,
                  Color::Hex(0xFFD34D));
    kit::AddLabel(card, "Hint", kit::Anchor::Inside, {0, 152, kMenuCardWidth, 50}, GameMenu::kHintText, 32,
                  Color::Hex(0xB8C4E0));
    auto& resume = AddPressScale(kit::AddButton(card, "Resume", kit::Anchor::Inside, {100, 240, 600, 140},
                                                game::hud::art::kButtonPrimary, GameMenu::kResumeText, 54));
    auto& settings =
        AddPressScale(kit::AddButton(card, "Settings", kit::Anchor::Inside, {100, 420, 600, 140},
                                     game::hud::art::kButtonSecondary, GameMenu::kSettingsText, 54));
    auto& exit = AddPressScale(kit::AddButton(card, "Exit", kit::Anchor::Inside, {100, 600, 600, 140},
                                              game::hud::art::kButtonSecondary, GameMenu::kExitText, 50));

    // A child of the panel, not of the card, so it can show while the card is hidden.
    UISettingsPanel& settingsPanel = BuildSettingsPanel(e, panel);
    auto& menu = parent.AddComponentWith<GameMenu>([&](GameMenu& m) {
        m.stopPanel = panel.Handle();
        m.menuCard = card.Handle();
        m.settingsPanel = engine::WeakOf(&settingsPanel);
        m.resumeButton = engine::WeakOf(&resume);
        m.settingsButton = engine::WeakOf(&settings);
        m.exitButton = engine::WeakOf(&exit);
    });
    // The menu starts closed, and the first back press opens it.
    panel.SetActive(false);
    return menu;
}

}  // namespace game
