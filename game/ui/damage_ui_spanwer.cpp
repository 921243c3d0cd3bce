#include "game/ui/damage_ui_spanwer.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "game/battle/battle_model.h"
#include "game/ui/hud_animations.h"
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
    seenHurts = model->HurtCount();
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

static_assert(DamageUISpanwer::kSpreadSeconds == hud::kDamageNumberSeconds,
              "a number keeps others off its place for as long as it shows");

namespace {
// Where a crowded number may start instead, nearest first, in UI units (y up): above, then to either
// side half a row up, then further rows.
constexpr engine::Vec2 kDamageNumberSpots[] = {
    {0, 0},     {0, 60},   {-140, 30}, {140, 30}, {0, 120},  {-140, 90},  {140, 90},   {-140, -30},
    {140, -30}, {0, -60},  {0, 180},   {-140, 150}, {140, 150}, {-280, 60}, {280, 60}, {0, 240},
    // A salvo of a shot every few frames keeps a dozen and more numbers up at once.
    {-280, 0},  {280, 0},  {-140, 210}, {140, 210}, {-280, 120}, {280, 120}, {0, 300},  {-280, 180},
    {280, 180},
};
}  // namespace

engine::Vec2 DamageUISpanwer::FreeStart(engine::Vec2 ui) const {
    const double now = GetEngine().GetTime().time;
    // A number moved aside must stay on the screen: by a monster at the edge, a spot further out
    // would cut it in half.
    const float screenWidth = engine::ui::UiScreenSize(GetEngine()).x;
    const float half = kNumberGap.x * 0.5f;
    // When a burst takes every spot, the spot crowded by the fewest recent numbers is the most
    // readable; a number dropped back on the hit itself would pile onto the ones there.
    engine::Vec2 best = ui;
    int bestCrowd = INT_MAX;
    for (const engine::Vec2 spot : kDamageNumberSpots) {
        const engine::Vec2 at = ui + spot;
        if (spot.x != 0.0f && (at.x < half || at.x > screenWidth - half)) continue;
        // Every number rises at the same pace, so one that starts clear of where an earlier one has
        // risen to stays clear of it for the rest of its life.
        int crowd = 0;
        for (const RecentNumber& r : recent) {
            const double age = now - r.time;
            if (age >= kSpreadSeconds) continue;
            const float risenY = r.ui.y + float(age) * (hud::kDamageNumberRise / hud::kDamageNumberSeconds);
            if (std::abs(r.ui.x - at.x) < kNumberGap.x && std::abs(risenY - at.y) < kNumberGap.y) ++crowd;
        }
        if (crowd == 0) return at;
        if (crowd < bestCrowd) {
            bestCrowd = crowd;
            best = at;
        }
    }
    return best;
}

void DamageUISpanwer::Remember(engine::Vec2 ui) {
    recent[nextRecent] = {ui, GetEngine().GetTime().time};
    nextRecent = (nextRecent + 1) % recent.size();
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
    const engine::Engine& e = GetEngine();
    const engine::Vec2 ui = FreeStart(WorldToUiPoint(e, position));
    Remember(ui);
    const engine::Vec2 at = UiToWorldPoint(e, ui);
    // A monster's strike hurts the player right before it raises the damage event.
    const BattleModel* model = BattleModel::Instance();
    const int hurts = model ? model->HurtCount() : seenHurts;
    DamageUI* number = pool->Get();
    if (hurts != seenHurts)
        number->SetTaken(at, damage);
    else
        number->Set(at, damage);
    seenHurts = hurts;
}

void DamageUISpanwer::OnHeal(int value, engine::Vec2 position) {
    const engine::Object* anchor = healAnchor.Get();
    const engine::Vec2 at = anchor ? UiToWorldPoint(GetEngine(), UiPositionOf(*anchor)) : position;
    pool->Get()->SetHeal(at + engine::random::InsideUnitCircle() * kHealScatter, value);
}

}  // namespace game
