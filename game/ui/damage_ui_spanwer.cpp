#include "game/ui/damage_ui_spanwer.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/battle/battle_model.h"
#include "game/ui/ui_space.h"

namespace game {

void DamageUISpanwer::Awake() {
    engine::ObjectPoolSettings<DamageUI*> settings;
    settings.Create = [this] { return Create(); };
    settings.CollectionCheck = true;
    settings.DefaultCapacity = kDefaultCapacity;
    settings.MaxSize = kMaxSize;
    pool = std::make_shared<DamageUIPool>(std::move(settings));
}

void DamageUISpanwer::Start() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;
    damageToken = model->OnDamage.Subscribe([this](int d, engine::Vec2 p) { OnDamage(d, p); });
    healToken = model->OnHeal.Subscribe([this](int v, engine::Vec2 p) { OnHeal(v, p); });
    subscribed = true;
}

void DamageUISpanwer::OnDestroy() {
    if (!subscribed) return;
    if (BattleModel* model = BattleModel::Instance()) {
        model->OnDamage.Unsubscribe(damageToken);
        model->OnHeal.Unsubscribe(healToken);
    }
    subscribed = false;
}

DamageUI* DamageUISpanwer::Create() {
    engine::Object& copy = GetEngine().Instantiate(prefab, {}, 0.0f, &GetObject());
    auto* number = copy.GetComponent<DamageUI>();
    if (!number) {
        GetEngine().Destroy(&copy);
        throw std::runtime_error("the damage number template \"" + prefab + "\" has no DamageUI");
    }
    number->Pool = pool;
    ShareAnimation(*number);
    return number;
}

void DamageUISpanwer::ShareAnimation(DamageUI& number) {
    engine::Animator* animator = number.animator.Get();
    if (!animator) return;
    if (!animationTried) {
        animationTried = true;
        animation = DamageUIAnimation::For(animator->SharedController(), DamageUI::kPlayState);
    }
    if (animation && animation->Fits(*animator)) number.ShareAnimation(animation, animation->Add(*animator));
}

// Where the numbers' own animators stepped: after every Update and the routines.
void DamageUISpanwer::LateUpdate() {
    if (animation) animation->Step(GetEngine().GetTime().deltaTime);
}

void DamageUISpanwer::OnDamage(int damage, engine::Vec2 position) {
    pool->Get()->Set(position, damage);
}

void DamageUISpanwer::OnHeal(int value, engine::Vec2 position) {
    const engine::Object* anchor = healAnchor.Get();
    const engine::Vec2 at = anchor ? UiToWorldPoint(GetEngine(), UiPositionOf(*anchor)) : position;
    pool->Get()->SetHeal(at + engine::random::InsideUnitCircle() * kHealScatter, value);
}

}  // namespace game
