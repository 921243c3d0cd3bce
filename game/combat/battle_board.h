// The rectangle of the battle area in world units. Monsters walk down to its bottom edge;
// direction projectiles bounce off all four edges. One per battle scene, reached through Instance
// while it exists.
#pragma once

#include "engine/core/component.h"

namespace game {

class BattleBoard : public engine::Component {
  public:
    static BattleBoard* Instance() { return instance; }

    float XMin() const { return xMin; }
    float XMax() const { return xMax; }
    float YMin() const { return yMin; }
    float YMax() const { return yMax; }
    // The scene sets the area once while it is built.
    void SetArea(float xMinValue, float xMaxValue, float yMinValue, float yMaxValue);

  protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

  private:
    static inline BattleBoard* instance = nullptr;
    float xMin = -2.5f;
    float xMax = 2.5f;
    float yMin = 0.0f;
    float yMax = 4.0f;
};

}  // namespace game
