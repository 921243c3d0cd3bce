// One floating number: "-n" in red for damage dealt, "-n" in orange for damage the player takes,
// "+n" in green for healing. Its "Play" animation
// moves and fades it; when its time is up it goes back to the pool it came from (or is destroyed
// when it has none).
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/pool/object_pool.h"
#include "engine/ui/graphic.h"

namespace game {

class DamageUI;
using DamageUIPool = engine::ObjectPool<DamageUI*>;

class DamageUI : public engine::Component {
  public:
    static constexpr const char* kPlayState = "Play";
    static constexpr engine::Color kDamageColor{1, 0, 0, 1};
    static constexpr engine::Color kHealColor{0, 1, 0, 1};
    // Apart from the red of the hits the player lands, so a strike on the player reads at a glance.
    static constexpr engine::Color kTakenColor{1.0f, 0.62f, 0.1f, 1};

    // The pool the number belongs to, or none.
    std::weak_ptr<DamageUIPool> Pool;

    engine::Weak<engine::ui::Label> text;
    float duration = 1.0f;
    engine::Weak<engine::Animator> animator;

    // world: a point in the world (a monster's position), shown where it appears on screen.
    void Set(engine::Vec2 world, int damage);
    void SetHeal(engine::Vec2 world, int value);
    // A monster's strike on the player.
    void SetTaken(engine::Vec2 world, int damage);

    float TimeLeft() const { return time; }

  protected:
    void Update() override;

  private:
    void Show(engine::Vec2 world, int amount, const char* sign, engine::Color color);
    void Release();

    float time = 0.0f;
};

}  // namespace game
