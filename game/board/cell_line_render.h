// The line drawn from a selected cell to the cell it was linked from.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class LineRenderer;
}

namespace game {

class CellLineRender : public engine::Component {
  public:
    engine::Vec2 startPos{};
    engine::Vec2 endPos{};

    void Set(engine::Vec2 start, engine::Vec2 end);

  protected:
    void Awake() override;

  private:
    engine::LineRenderer* line = nullptr;  // on this object, so it lives exactly as long
};

}  // namespace game
