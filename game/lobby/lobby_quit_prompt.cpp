/*
 * Opens a question panel on the first back press and quits on the next one while it is still open.
 * The panel's own active state is the only record of whether the question was asked, so Dismiss
 * also resets the sequence.
 */
#include "game/lobby/lobby_quit_prompt.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace game {

void LobbyQuitPrompt::Awake() {
    if (!panel) throw std::runtime_error(engine::DescribeComponent(*this) + ": no question panel (panel)");
    panel->SetActive(false);
}

bool LobbyQuitPrompt::Asking() const {
    const engine::Object* p = panel.Get();
    return p && p->ActiveSelf();
}

void LobbyQuitPrompt::Ask() {
    if (engine::Object* p = panel.Get()) p->SetActive(true);
}

void LobbyQuitPrompt::Dismiss() {
    if (engine::Object* p = panel.Get()) p->SetActive(false);
}

void LobbyQuitPrompt::QuitGame() {
    GetEngine().Quit();
}

void LobbyQuitPrompt::Update() {
    const engine::Input* input = GetEngine().GetModule<engine::Input>();
    if (!input || !input->BackPressed()) return;
    // Read before Ask changes it, so one press cannot both open the question and quit.
    if (Asking())
        QuitGame();
    else
        Ask();
}

}  // namespace game
