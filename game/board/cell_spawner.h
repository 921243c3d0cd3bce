// A spawn point above the board. At every physics step it tests the 1 x 1 box around itself and,
// when no cell is in it, drops a new cell of a colour drawn by the shared spawn weights.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/state_facade.h"
#include "engine/physics/physics.h"
#include "game/common/cell_color.h"

namespace game {

class Cell;

class CellSpawner : public engine::Component {
  public:
    engine::Weak<engine::Object> pool;  // parent of the cells this spawner makes

    // Spawn weight of each colour in percent, shared by every spawner for the whole run of the
    // current engine.
    struct SpawnWeights {
        std::map<CellColor, float> weights;
    };
    static inline engine::EngineField<&SpawnWeights::weights> probabilities;

    // The colours this battle can spawn, in the order of the manager's templates.
    const std::vector<CellColor>& Colors() const { return colors; }

    Cell* RandomSpawn();
    CellColor SelectRandomColor();
    void UpdateProbabilities();

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    bool BoxHoldsCell();

    std::vector<CellColor> colors;
};

}  // namespace game
