#include "game/board/fx_trail_pool.h"

#include "engine/core/engine.h"
#include "game/board/fx_trail.h"

namespace game {

FxTrail* FxTrailPool::Spawn(engine::Vec2 position, CellColor color, int count) {
    engine::Engine& e = GetEngine();
    if (TrailPrefab.empty()) return nullptr;
    engine::Object& o = e.Instantiate(TrailPrefab, position, 0.0f, &GetObject());
    FxTrail* trail = o.GetComponent<FxTrail>();
    if (!trail) {
        e.Destroy(&o);
        return nullptr;
    }
    // The copy is built inactive, so it is counted in flight once, when it is switched on below with
    // its colour and count already set.
    o.SetActive(false);
    trail->Init(color, count);
    o.SetActive(true);
    return trail;
}

}  // namespace game
