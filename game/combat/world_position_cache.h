// The world position of one object, kept until the object or one of its parents changes its
// transform. Every projectile's sweep reads every monster's position each frame, while a monster
// moves at most a few times a frame; checking the ancestry and transform versions costs far less
// than walking the parents' rotations again, and gives back exactly the value Position() would.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class WorldPositionCache {
  public:
    engine::Vec2 Get(const engine::Object& o) {
        if (Fresh(o)) return position;
        return Refill(o);
    }

  private:
    // Deeper hierarchies are read afresh each time.
    static constexpr int kDepth = 8;

    // The same objects, up to the root, each at the transform version it had.
    bool Fresh(const engine::Object& o) const {
        if (depth == 0) return false;
        const engine::Object* p = &o;
        for (int i = 0; i < depth; ++i, p = p->Parent())
            if (p != chain[i] || p->TransformVersion() != versions[i]) return false;
        return p == nullptr;
    }

    engine::Vec2 Refill(const engine::Object& o) {
        depth = 0;
        int n = 0;
        const engine::Object* p = &o;
        for (; p && n < kDepth; ++n, p = p->Parent()) {
            chain[n] = p;
            versions[n] = p->TransformVersion();
        }
        position = o.Position();
        if (!p) depth = n;
        return position;
    }

    const engine::Object* chain[kDepth] = {};
    uint64_t versions[kDepth] = {};
    int depth = 0;  // of the chain kept; 0 when nothing is kept
    engine::Vec2 position{};
};

}  // namespace game
