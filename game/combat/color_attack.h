// One colour's attack: whenever the colour's energy holds the amount it needs (its nominal amount
// changed by the RequiredGaugePercent buff), it fires 1 + ShootCount projectiles 0.2 s apart at the
// lowest monsters not booked to die, cycling through them, and takes that amount from the energy;
// at most once per 0.35 s of attack or fever time.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/cell_color.h"
#include "game/combat/monster.h"

namespace engine {
class Animator;
}

namespace game {

class ColorAttack : public engine::Component {
  public:
    static constexpr float kCoolDown = 0.35f;
    static constexpr float kShotSpacing = 0.2f;

    struct Settings {
        engine::Weak<engine::Object> uiPrefab;     // the colour's HUD widget; its animator gets "Attack"
        engine::Weak<engine::Object> spawnAnchor;  // where projectiles are created
        std::string bulletPrefab;                  // the colour's projectile template
        CellColor color = CellColor::Blue;
    };
    void Configure(Settings s) { settings = std::move(s); }
    CellColor Color() const { return settings.color; }

    // The energy one firing takes: MaxValue x (100 + percent) / 100 in single precision, nearest,
    // halves to even.
    static int NeededAmount(int maxValue, int requiredGaugePercent);

    float CoolDown() const { return time; }

  protected:
    void Start() override;
    void Update() override;

  private:
    using Targets = std::deque<MonsterHandle>;
    static std::shared_ptr<Targets> GetTargets();
    bool Spawn(int count, const std::shared_ptr<Targets>& targets);
    engine::Routine SpawnAfter(float delay, int count, std::shared_ptr<Targets> targets);

    Settings settings;
    engine::Weak<engine::Animator> animator;
    float time = 0.0f;
    bool reportedNoEnergy = false;
};

}  // namespace game
