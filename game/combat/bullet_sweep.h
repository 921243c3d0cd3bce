// The path sweep shared by the basic and the target-only attack: every live monster whose body the
// segment travelled this frame touches is marked as met; up to an allowance of them are hit, the
// ones met first when there are more.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace game {

class BulletBase;
class Monster;

// The squared distance from point to the segment start-end (a zero-length segment gives the
// squared distance to start).
float LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point);

struct SweepRequest {
    engine::Vec2 Start;
    engine::Vec2 End;
    int Damage = 0;
    int Allowance = 0;              // hits left; more monsters found than this ends the projectile
    int SlowTurn = 0;               // slow given with each hit; 0 gives none
    const Monster* Skip = nullptr;  // never found (a target already struck)
};

struct SweepResult {
    int Hits = 0;
    bool OverAllowance = false;  // more were found than allowed; the projectile has been despawned
};

// found: the caller's list, reused from frame to frame so the sweep allocates nothing once warm.
SweepResult Sweep(BulletBase& bullet, const SweepRequest& request, std::vector<Monster*>& found);

}  // namespace game
