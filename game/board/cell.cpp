/*
 * Cells enter the shared CellContainer in Awake and leave it in OnDestroy, which lets CellManager
 * walk them without searching the scene. A cell whose destruction has been requested stays listed
 * until OnDestroy, so loops over the list test Exists.
 */
#include "game/board/cell.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/cell_manager.h"

namespace game {

void Cell::Awake() {
    destroyReady = false;
    CellContainer.push_back(this);
    registered = true;
}

void Cell::OnDestroy() {
    if (!registered) return;
    registered = false;
    auto it = std::find(CellContainer.begin(), CellContainer.end(), this);
    // Erasing shifts later cells down and keeps their order, but it also invalidates iterators of
    // a loop over the list.
    if (it != CellContainer.end()) CellContainer.erase(it);
}

void Cell::DestroyFx() {
    if (destroyVfx.empty()) return;
    engine::Engine& e = GetEngine();
    e.Instantiate(destroyVfx, Position(), 0.0f);
}

void Cell::Upgrade() {
    if (type == CellType::bomb) return;
    CellManager* manager = CellManager::Instance();
    engine::SpriteRenderer* r = renderer.Get();
    if (!manager || !r) return;
    if (const engine::Sprite* sprite = manager->UpgradeSprite(color)) r->Sprite = *sprite;
}

engine::Vec2 Cell::Position() const {
    return GetObject().Position();
}

engine::Rigidbody2D* Cell::Body() const {
    return GetObject().GetComponent<engine::Rigidbody2D>();
}

bool Cell::Exists() const {
    return !IsDestroying() && !GetObject().IsDestroying() && GetObject().IsAlive();
}

}  // namespace game
