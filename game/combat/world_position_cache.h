// The world position of one object, kept until the object or one of its parents changes its
// transform. Every projectile's sweep reads every monster's position each frame, while a monster
// moves at most a few times a frame. While the engine has seen no transform change at all since the
// last read, the position kept is good as it is; otherwise the object's ancestry and transform
// versions are checked, which still costs far less than walking the parents' rotations again. Either
// way the value is exactly the one Position() would give.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

// One per object, for its whole life. On a cache line of its own: a sweep reads one of these per
// monster.
class alignas(64) WorldPositionCache {
  public:
    engine::Vec2 Get(const engine::Object& o) {
        if (depth != 0 && objectEngine->TransformChanges() == checkedAt) return position;
        return Check(o);
    }

  private:
    static constexpr int kDepth = 8;
    struct Level {
        const engine::Object* object = nullptr;
        uint64_t version = 0;
    };

    engine::Vec2 Check(const engine::Object& o) {
        if (!Fresh(o)) Refill(o);
        checkedAt = o.GetEngine().TransformChanges();
        return position;
    }

    // The same objects up to the root, each at the transform version it had.
    bool Fresh(const engine::Object& o) const {
        if (depth == 0) return false;
        const engine::Object* p = &o;
        for (int i = 0; i < depth; ++i, p = p->Parent())
            if (p != chain[i].object || p->TransformVersion() != chain[i].version) return false;
        return p == nullptr;
    }

    void Refill(const engine::Object& o) {
        objectEngine = &o.GetEngine();
        depth = 0;
        int n = 0;
        const engine::Object* p = &o;
        for (; p && n < kDepth; ++n, p = p->Parent()) chain[n] = {p, p->TransformVersion()};
        position = o.Position();
        if (!p) depth = n;  // deeper hierarchies are read afresh each time
    }

    const engine::Engine* objectEngine = nullptr;
    uint64_t checkedAt = 0;  // the engine's count of transform changes when last found good
    int depth = 0;           // of the chain kept; 0 when nothing is kept
    engine::Vec2 position{};
    Level chain[kDepth];
};

}  // namespace game
