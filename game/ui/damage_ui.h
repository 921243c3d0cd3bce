// One floating number: "-n" in red for damage dealt, "-n" in orange for damage the player takes,
// "+n" in green for healing. Its "Play" animation
// moves and fades it; when its time is up it goes back to the pool it came from (or is destroyed
// when it has none). Numbers from a spawner are animated by the spawner's shared stepping of their
// animators (see DamageUIAnimation); a number on its own steps its animator itself.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/pool/object_pool.h"
#include "engine/ui/graphic.h"
#include "game/ui/damage_ui_animation.h"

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

    // From now on the animator is stepped by animation, in slot.
    void ShareAnimation(const std::shared_ptr<DamageUIAnimation>& animation, int slot);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Show(engine::Vec2 world, int amount, const char* sign, engine::Color color);
    void Release();

    float time = 0.0f;
    // The engine's clock, kept at hand: thousands of numbers count down every frame, and reaching
    // it through the object costs each of them a trip to memory.
    const engine::Time* clock = nullptr;
    std::weak_ptr<DamageUIAnimation> sharedAnimation;
    int animationSlot = -1;
};

}  // namespace game
