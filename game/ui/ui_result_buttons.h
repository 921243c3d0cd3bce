// The buttons of a result panel: back to the lobby, play the stage again, and the next stage where
// the table has one (the button is hidden on the last stage). The lobby button loads the lobby,
// "OutGame"; an engine with the battle scene alone and no lobby starts the first stage instead.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace game {

struct StageTable;

class UIResultButtons : public engine::Component {
  public:
    engine::Weak<engine::ui::Button> lobbyButton;
    engine::Weak<engine::ui::Button> replayButton;
    engine::Weak<engine::ui::Button> nextButton;  // may be empty (the lose panel has none)
    const game::StageTable* stageTable = nullptr;

    // Whether the stage being played has a next one in the table (the test stage's is stage 1).
    bool HasNextStage() const;

    void ToLobby();
    void Replay();
    void NextStage();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool leaving = false;  // one scene change per panel: a second tap in the same frame is ignored
};

}  // namespace game
