// The lobby's answer to the device's back key: the first press asks whether to quit, a second press
// (or "yes") closes the game, "no" puts the question away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

class LobbyQuitPrompt : public engine::Component {
  public:
    engine::Weak<engine::Object> panel;  // the question with its two buttons; hidden until asked

    void Ask();
    void Dismiss();
    void QuitGame();
    bool Asking() const;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
