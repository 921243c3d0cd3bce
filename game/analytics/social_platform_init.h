// Starts the social platform's SDK when the game starts and reports the app's activation to it;
// while the SDK covers the screen the game's time stands still.
#pragma once

#include "engine/core/component.h"

namespace game {

class SocialPlatformInit : public engine::Component {
  public:
    void InitCallback();
    void OnHideGame(bool isGameShown);

  protected:
    void Awake() override;
};

}  // namespace game
