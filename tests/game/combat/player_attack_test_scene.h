// The combat scene with the player's attacks: projectiles are a bare template (a BulletBase with its
// visual and nothing else), so each stays where it was made and remembers its target.
#pragma once

#include <string>
#include <vector>

#include "game/combat/bullet_base.h"
#include "game/combat/color_attack.h"
#include "game/combat/player_basic_attack.h"
#include "tests/game/combat/monster_test_scene.h"

namespace combat_test {

inline constexpr const char* kShot = "shot";

inline void RegisterShot(engine::Engine& e, const std::string& id = kShot) {
    e.RegisterTemplate(id, [](engine::Object& root) {
        engine::Object& visual = root.GetEngine().CreateObject("Renderer", &root);
        root.AddComponentWith<game::BulletBase>([&](game::BulletBase& b) { b.Renderer = visual.Handle(); });
    });
}

// Every projectile made so far, in creation order, with the game time it was first seen at.
struct ShotLog {
    struct Shot {
        engine::Weak<game::BulletBase> bullet;
        double at;
        game::Monster* target;
    };
    std::vector<Shot> shots;
    std::vector<uint64_t> seen;

    void Collect(engine::Engine& e, double now) {
        for (engine::Object* root : e.RootObjects()) {
            auto* b = root->GetComponent<game::BulletBase>();
            if (!b || std::find(seen.begin(), seen.end(), root->Id()) != seen.end()) continue;
            seen.push_back(root->Id());
            shots.push_back({engine::WeakOf(b), now, b->Target()});
        }
    }
    void Run(CombatScene& c, int frames) {
        for (int i = 0; i < frames; ++i) {
            c.Run(1);
            Collect(c.E(), c.Now());
        }
    }
};

// Drives the turn cycle to its attack phase with this basic-attack stack.
inline void ToAttackPhaseWithStack(CombatScene& c, int stack) {
    if (c.RunUntil([&] { return c.Turn() == game::Turn::Player; }) < 0)
        throw std::runtime_error("no player phase");
    c.Model()->basicAttackStack = stack;
    for (int i = 0; i < c.scene.Turns()->PlayerTurnCount; ++i) c.scene.Turns()->PlayerTouch();
    if (c.RunUntil([&] { return c.Turn() == game::Turn::PlayerAttack; }) < 0)
        throw std::runtime_error("no attack phase");
}

}  // namespace combat_test

namespace combat_test {

// Drives the turn cycle into a fever from the player phase.
inline void ToFeverPhase(CombatScene& c) {
    if (c.RunUntil([&] { return c.Turn() == game::Turn::Player; }) < 0)
        throw std::runtime_error("no player phase");
    c.scene.Turns()->Fever();
    if (c.RunUntil([&] { return c.Turn() == game::Turn::Fever; }) < 0)
        throw std::runtime_error("no fever phase");
}

}  // namespace combat_test
