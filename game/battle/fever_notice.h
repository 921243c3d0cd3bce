// The fever reminder's dismiss action, bound to the reminder in the scene.
#pragma once

#include "engine/core/component.h"

namespace game {

class FeverNotice : public engine::Component {
  public:
    void FeverNoticeReset();
};

}  // namespace game
