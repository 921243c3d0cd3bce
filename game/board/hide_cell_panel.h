// Covers the board whenever the player cannot chain: in every phase but the player's and the fever.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

class HideCellPanel : public engine::Component {
  public:
    engine::Weak<engine::Object> Obj;

  protected:
    void Update() override;
};

}  // namespace game
