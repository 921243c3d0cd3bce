// One cell of the board, normal or bomb: a physics body of one colour. Every live cell is listed in
// CellContainer, in creation order, from its creation to the moment its destruction takes effect.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/state_facade.h"
#include "game/common/cell_color.h"
#include "game/board/cell_type.h"

namespace engine {
class SpriteRenderer;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Cell : public engine::Component {
  public:
    // The picture, on a child object so that the selection pulse scales it and not the collider.
    engine::Weak<engine::SpriteRenderer> renderer;
    CellColor color = CellColor::Heart;
    CellType type = CellType::normal;
    // Bombs only, set when the bomb is made: blast radius and the count its own trail carries.
    float destroyRange = 0.0f;
    float destroyBombToSkillGauge = 0.0f;
    // Bombs only: caught in another blast and waiting for its turn to explode.
    bool destroyReady = false;
    // Template of the effect shown where the cell is destroyed; empty shows none.
    std::string destroyVfx;

    // The live cells of the current engine's scene; the list starts empty with each scene.
    static inline engine::SceneList<Cell*> CellContainer;
    static const std::vector<Cell*>& GetCellContainer() { return CellContainer.Get(); }

    void DestroyFx();
    // The colour's upgraded picture; bombs keep theirs.
    void Upgrade();

    engine::Vec2 Position() const;
    engine::Rigidbody2D* Body() const;
    // False once the cell's destruction has been asked for, even before it takes effect.
    bool Exists() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool registered = false;
};

}  // namespace game
