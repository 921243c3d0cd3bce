// Floating damage and heal numbers for the battle: listens to the battle's damage and heal events
// and shows a pooled number for each, so hits reuse hidden numbers instead of creating objects.
// Heal numbers appear by the heal anchor (next to the hit-point bar) wherever the hearts were.
// A damage number that would start on top of another one started a moment ago (hits landing on one
// monster together) starts beside or above it instead, so each stays readable.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/ui/damage_ui.h"

namespace game {

class DamageUISpanwer : public engine::Component {
  public:
    static constexpr int kDefaultCapacity = 10;
    static constexpr int kMaxSize = 10000;
    static constexpr float kHealScatter = 0.5f;  // world units around the anchor
    // Two numbers closer than this on both axes (UI units) overlap.
    static constexpr engine::Vec2 kNumberGap{140.0f, 60.0f};
    // For how long (game seconds) a started number keeps the next ones off the place it has risen to:
    // as long as it shows.
    static constexpr float kSpreadSeconds = 0.8f;

    std::string prefab;  // the number's template; its root carries a DamageUI
    engine::Weak<engine::Object> healAnchor;

    // The pool's creation function: a copy of the template under this object.
    DamageUI* Create();
    void OnDamage(int damage, engine::Vec2 position);
    // position is where the hearts were; the number shows by the anchor instead.
    void OnHeal(int value, engine::Vec2 position);

    const DamageUIPool* Pool() const { return pool.get(); }
    // The numbers' animators stepped together, or null while none is (the template's animator asks
    // for more than it offers, or no number was made yet).
    const DamageUIAnimation* SharedAnimation() const { return animation.get(); }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct RecentNumber {
        engine::Vec2 ui;
        double time = -1.0e9;
    };
    // The start nearest to ui, in UI units, that no recent number's start is too close to.
    engine::Vec2 FreeStart(engine::Vec2 ui) const;
    void Remember(engine::Vec2 ui);

    std::array<RecentNumber, 64> recent{};  // more than a final salvo shows at once
    size_t nextRecent = 0;
    int seenHurts = 0;

    void ShareAnimation(DamageUI& number);

    std::shared_ptr<DamageUIPool> pool;
    std::shared_ptr<DamageUIAnimation> animation;
    bool animationTried = false;
    int damageToken = 0, healToken = 0;
    bool subscribed = false;
};

}  // namespace game
