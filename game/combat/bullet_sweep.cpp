#include "game/combat/bullet_sweep.h"

#include <algorithm>

#include "engine/core/object.h"
#include "game/combat/bullet_base.h"
#include "game/combat/monster.h"

namespace game {

float LineToPointSquare(engine::Vec2 start, engine::Vec2 end, engine::Vec2 point) {
    engine::Vec2 d = end - start;
    engine::Vec2 v = point - start;
    float t = engine::Vec2::Dot(v, d);
    if (t <= 0.0f) return v.SqrLength();
    float lengthSquared = d.SqrLength();
    if (t >= lengthSquared) return (point - end).SqrLength();
    return (v - d * (t / lengthSquared)).SqrLength();
}

namespace {

void HitOne(BulletBase& bullet, Monster& monster, const SweepRequest& request) {
    monster.Hit(request.Damage);
    // A killing hit slows too; the slow simply dies with the monster.
    if (request.SlowTurn != 0) monster.Slow(request.SlowTurn);
    if (bullet.onHit.HasListeners()) bullet.onHit.Raise();
}

}  // namespace

SweepResult Sweep(BulletBase& bullet, const SweepRequest& request, std::vector<Monster*>& found) {
    found.clear();
    const float reachBase = bullet.FinalSize();
    for (Monster* monster : Monster::MonsterContainer) {
        float reach = reachBase + monster->size;
        if (LineToPointSquare(request.Start, request.End, monster->WorldPosition()) > reach * reach) continue;
        // Most monsters are out of reach; the ones already met are looked up among those alone.
        if (monster == request.Skip || bullet.AttackedMonsters.Contains(*monster)) continue;
        found.push_back(monster);
        // Met is met: a monster found beyond the allowance is not hit but is not found again either.
        bullet.AttackedMonsters.Add(*monster);
    }

    SweepResult result;
    if (int(found.size()) > request.Allowance) {
        const engine::Vec2 start = request.Start;
        std::stable_sort(found.begin(), found.end(), [start](const Monster* a, const Monster* b) {
            return (a->WorldPosition() - start).SqrLength() < (b->WorldPosition() - start).SqrLength();
        });
        for (int i = 0; i < request.Allowance; ++i) HitOne(bullet, *found[size_t(i)], request);
        result.Hits = std::max(request.Allowance, 0);
        result.OverAllowance = true;
        bullet.Despawn();
        return result;
    }
    for (Monster* monster : found) HitOne(bullet, *monster, request);
    result.Hits = int(found.size());
    return result;
}

}  // namespace game
