// A small battle for projectile tests: a battle model (for the buffs and the basic attack value), a
// battle board, monsters placed by hand and projectiles built by hand or from templates. Runs
// headless at a fixed frame time with the engine's random generator seeded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/battle/battle_model.h"
#include "game/combat/battle_board.h"
#include "game/combat/bullet_base.h"
#include "game/combat/monster.h"
#include "game/battle/buff_model.h"

namespace bullet_test {

constexpr float kDt = 1.0f / 60.0f;
// A frame time that adds up exactly in floats: 16 frames make 1 second.
constexpr float kExactDt = 1.0f / 16.0f;

class World {
  public:
    engine::Engine e;
    game::BattleModel* model = nullptr;
    game::BattleBoard* board = nullptr;

    explicit World(uint64_t seed = 7) {
        engine::random::InitState(seed);
        model = &e.CreateObject("Battle").AddComponent<game::BattleModel>();
        board = &e.CreateObject("Board").AddComponent<game::BattleBoard>();
        board->SetArea(-3.0f, 3.0f, 0.0f, 8.0f);
    }

    game::BuffModel& Buffs() { return model->BuffModel(); }

    game::Monster& AddMonster(engine::Vec2 at, int hp = 100, float size = 0.25f) {
        engine::Object& o = e.CreateObject("Monster");
        o.SetPosition(at);
        auto& m = o.AddComponentWith<game::Monster>([&](game::Monster& mon) {
            mon.MaxHpBasic = hp;
            mon.size = size;
        });
        m.Init();
        return m;
    }

    // A projectile object with its visual child and a BulletBase; add components through `build`
    // (they wake as they are added, after the base). The caller calls Init.
    game::BulletBase& MakeBullet(engine::Vec2 at, const std::function<void(engine::Object&)>& build = {},
                                 float speed = 6.0f, float size = 0.2f) {
        engine::Object& o = e.CreateObject("Bullet");
        o.SetPosition(at);
        engine::Object& visual = e.CreateObject("Renderer", &o);
        auto& b = o.AddComponent<game::BulletBase>();
        b.Renderer = visual.Handle();
        b.Speed = speed;
        b.Size = size;
        if (build) build(o);
        return b;
    }

    // A template of an empty object, so the copies made of it can be counted and found.
    void MarkerTemplate(const std::string& name) {
        e.RegisterTemplate(name, [](engine::Object&) {});
    }
    std::vector<engine::Object*> Copies(const std::string& templateName) const {
        std::vector<engine::Object*> out;
        const std::string clone = templateName + "(Clone)";
        for (engine::Object* r : e.RootObjects())
            if (r->Name() == clone && !r->IsDestroying()) out.push_back(r);
        return out;
    }
    int CountCopies(const std::string& templateName) const { return int(Copies(templateName).size()); }
    std::vector<game::BulletBase*> LiveBullets() const {
        std::vector<game::BulletBase*> out;
        for (engine::Object* r : e.RootObjects())
            if (auto* b = r->GetComponent<game::BulletBase>(); b && !r->IsDestroying()) out.push_back(b);
        return out;
    }

    void Frame(float dt = kDt) { e.Frame(dt); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }
};

// Counts the raises of a projectile's events while alive.
struct EventCounts {
    int init = 0, despawn = 0, hit = 0;
    std::vector<engine::Vec2> reflects;

    explicit EventCounts(game::BulletBase& b) : bullet(engine::WeakOf(&b)) {
        tokens[0] = b.onInit.Subscribe([this] { ++init; });
        tokens[1] = b.onDespawn.Subscribe([this] { ++despawn; });
        tokens[2] = b.onHit.Subscribe([this] { ++hit; });
        tokens[3] = b.onReflect.Subscribe([this](engine::Vec2 p) { reflects.push_back(p); });
    }
    ~EventCounts() {
        if (game::BulletBase* b = bullet.Get()) {
            b->onInit.Unsubscribe(tokens[0]);
            b->onDespawn.Unsubscribe(tokens[1]);
            b->onHit.Unsubscribe(tokens[2]);
            b->onReflect.Unsubscribe(tokens[3]);
        }
    }
    EventCounts(const EventCounts&) = delete;
    EventCounts& operator=(const EventCounts&) = delete;

  private:
    engine::Weak<game::BulletBase> bullet;
    int tokens[4] = {};
};

}  // namespace bullet_test
