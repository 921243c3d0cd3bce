/*
 * Runs a monster from its spawn through walking, attacking and being hit to its return to the
 * pool. Enabling and disabling keep the shared MonsterContainer list current, and Init resets the
 * state for each new use. Projectiles book damage ahead with ReserveAttack and give it back with
 * ReleaseReserve; a monster at zero hit points is released only when no live booking holder
 * remains. Release also advances a life counter, which lets a MonsterHandle notice that its pooled
 * object has been let go.
 */
#include "game/combat/monster.h"
#include "game/common/saturating.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/combat/battle_board.h"
#include "game/combat/hp_bar_fill.h"
#include "game/sound/sound_effects.h"

namespace game {

namespace {

void SpawnEffect(engine::Engine& engine, const std::string& templateName, engine::Vec2 position) {
    if (templateName.empty()) return;
    engine.Instantiate(templateName, position);
}

}  // namespace

// Damage to the player comes from this animation event, not from UpdateAttack, which only starts
// the clip.
Monster::Monster() {
    RegisterAnimationEvent("DoAttack", [this] { DoAttack(); });
}

void Monster::SetParts(engine::Weak<engine::Animator> animatorPart,
                       engine::Weak<engine::SpriteRenderer> rendererPart) {
    animator = std::move(animatorPart);
    renderer = std::move(rendererPart);
}

int Monster::MaxHp() const {
    return SaturatedInt(HpMultiplier * float(MaxHpBasic));
}

// Parts given through SetParts before this runs are kept; the search of the children only fills in
// those still unset.
void Monster::Awake() {
    engine::Object& self = GetObject();
    if (!animator) animator = engine::WeakOf(self.GetComponentInChildren<engine::Animator>(true));
    if (!renderer) renderer = engine::WeakOf(self.GetComponentInChildren<engine::SpriteRenderer>(true));
    if (engine::Object* bar = HpPrefab.Get()) {
        if (HPBarFill* fill = bar->GetComponentInChildren<HPBarFill>(true))
            hpBarFill = fill->GetObject().Handle();
    }
}

void Monster::OnEnable() {
    MonsterContainer.push_back(this);
}

void Monster::OnDisable() {
    auto it = std::find(MonsterContainer.begin(), MonsterContainer.end(), this);
    if (it != MonsterContainer.end()) MonsterContainer.erase(it);
}

bool Monster::IsTarget() const {
    return !released && IsActiveAndEnabled() && CurHp > 0;
}

// The life counter is deliberately left out of this reset: setting it back could make handles from
// an earlier use match again.
void Monster::Init() {
    CurHp = MaxHp();
    ReservedDamage = 0;
    ReservedObjs.clear();
    SlowTurn = 0;
    redTime = 0.0f;
    released = false;
    if (engine::Object* bar = HpPrefab.Get()) bar->SetActive(showHpBarOnSpawn);
    if (engine::Object* fill = hpBarFill.Get()) fill->SetLocalScale({1.0f, 1.0f});
}

// A monster already at zero may still be active, waiting for booked projectiles, and further hits
// on it change nothing.
void Monster::Hit(int damage) {
    if (CurHp == 0) return;
    engine::Object* bar = HpPrefab.Get();
    if (bar && !bar->ActiveSelf()) bar->SetActive(true);
    // The subtraction is done in 64 bits so that extreme damage cannot wrap. With 5 hit points
    // left, 8 damage gives 0, not -3; negative damage heals, up to MaxHp.
    CurHp = SaturatedInt(std::clamp(int64_t(CurHp) - damage, int64_t(0), int64_t(MaxHp())));
    PlaySound(Sfx::Hit);
    BattleModel* model = BattleModel::Instance();
    if (model && model->OnDamage.HasListeners()) {
        engine::Vec2 u = engine::random::InsideUnitCircle();
        model->OnDamage.Raise(damage, GetObject().Position() + engine::Vec2{u.x * 0.2f, u.y * 0.2f});
    }
    redTime = kHitFlashSeconds;
    if (engine::Object* fill = hpBarFill.Get()) {
        const int maxHp = MaxHp();
        // The fill shrinks by the share left, so 15 of 20 hit points give a width of 0.75; a
        // maximum of zero gives 0 instead of a division by zero.
        fill->SetLocalScale({maxHp > 0 ? float(CurHp) / float(maxHp) : 0.0f, 1.0f});
    }
    CheckRelease();
}

// Slows do not add up, the longer one wins: with 2 turns left, a slow of 3 gives 3 and a slow of 1
// leaves 2.
void Monster::Slow(int turn) {
    SlowTurn = std::max(SlowTurn, turn);
}

// The damage is added on every call, even without an object or for one already listed; only the
// holder entry is kept unique.
void Monster::ReserveAttack(int value, engine::Object* obj) {
    ReservedDamage += value;
    if (!obj) return;
    engine::Weak<engine::Object> handle = obj->Handle();
    if (std::find(ReservedObjs.begin(), ReservedObjs.end(), handle) == ReservedObjs.end())
        ReservedObjs.push_back(handle);
}

// The holder has to leave the list before CheckRelease runs, otherwise its own entry would still
// keep a dead monster from being released.
void Monster::ReleaseReserve(engine::Object* obj, int damage) {
    if (obj) {
        engine::Weak<engine::Object> handle = obj->Handle();
        auto it = std::find(ReservedObjs.begin(), ReservedObjs.end(), handle);
        if (it != ReservedObjs.end()) ReservedObjs.erase(it);
    }
    ReservedDamage -= damage;
    CheckRelease();
}

// Handles of destroyed objects test false, so a projectile that vanished without returning its
// booking does not count.
bool Monster::HasLiveHolder() const {
    return std::any_of(ReservedObjs.begin(), ReservedObjs.end(),
                       [](const engine::Weak<engine::Object>& h) { return bool(h); });
}

void Monster::CheckRelease() {
    if (CurHp <= 0 && !HasLiveHolder()) Release();
}

void Monster::Release() {
    // A monster in its pool is inactive; a second release would hand it out twice.
    if (released) return;
    // The flag is set before any effect or callback, so a nested call returns at once. Advancing
    // life makes existing handles stale before the pool can reuse the object.
    released = true;
    ++life;
    engine::Engine& engine = GetEngine();
    const engine::Vec2 position = GetObject().Position();
    SpawnEffect(engine, destroyVfx, position);
    if (BattleModel* model = BattleModel::Instance()) {
        model->ExpModel().GetExp(Exp);
        model->KillCount += 1;
    }
    GetObject().SetActive(false);
    if (auto pool = Pool.lock()) pool->Release(this);
}

void Monster::DoAttack() {
    BattleModel* model = BattleModel::Instance();
    if (!model) return;
    const int damage = AttackDamageBasic;
    model->Hurt(damage);
    engine::Vec2 u = engine::random::InsideUnitCircle();
    model->OnDamage.Raise(damage, GetObject().Position() + engine::Vec2{u.x * 0.2f, -0.2f + u.y * 0.2f});
    SpawnEffect(GetEngine(), attackVfx, GetObject().Position());
}

MonsterHandle::MonsterHandle(Monster* m) : monster(engine::WeakOf(m)), life(m ? m->PoolLife() : 0) {}

// A handle taken at life 3 gives null once the release has raised the count to 4, even though the
// object itself still exists.
Monster* MonsterHandle::Get() const {
    Monster* m = monster.Get();
    return m && m->PoolLife() == life ? m : nullptr;
}

Monster* MonsterHandle::Target() const {
    Monster* m = Get();
    return m && m->IsTarget() ? m : nullptr;
}

// The position is taken as the sprite's centre, and the rectangle starts at its lowest x and y. A
// size of 2 by 1 at scale 0.5 around (1, 2) gives corner (0.5, 1.75), width 1 and height 0.5. The
// absolute values keep a mirrored sprite's size positive.
engine::Rect Monster::DrawnRect() const {
    const engine::SpriteRenderer* body = renderer.Get();
    if (!body) {
        const engine::Vec2 at = GetObject().Position();
        return {at.x, at.y, 0.0f, 0.0f};
    }
    const engine::Object& o = body->GetObject();
    const engine::Vec2 at = o.Position(), scale = o.LossyScale();
    const float w = body->Size.x * std::fabs(scale.x), h = body->Size.y * std::fabs(scale.y);
    return {at.x - w * 0.5f, at.y - h * 0.5f, w, h};
}

int Monster::GetOrder() const {
    return int(GetObject().Position().y * -1000.0f);
}

void Monster::TurnStep() {
    if (SlowTurn > 0) --SlowTurn;
}

// Needs a BattleBoard instance, which Update has checked before calling. The clamp stops a long
// frame from carrying the monster below the board's lower edge.
void Monster::UpdateMove(float deltaTime) {
    if (engine::Animator* a = animator.Get()) a->Play("Walk");
    const float speed = SlowTurn > 0 ? MoveSpeed * 0.5f : MoveSpeed;
    engine::Object& self = GetObject();
    engine::Vec2 p = self.Position();
    p.y = std::max(p.y - speed * deltaTime, BattleBoard::Instance()->YMin());
    self.SetPosition(p);
}

void Monster::UpdateAttack(float deltaTime) {
    attackTime -= deltaTime;
    if (attackTime < 0.0f) {
        // Adding the period instead of assigning it carries the overshoot over, so the rhythm does
        // not drift: a timer at -0.02 with a period of 1 restarts at 0.98.
        attackTime += AttackPeriod;
        if (engine::Animator* a = animator.Get()) a->Play("Attack", 0, 0.0f);
    }
}

void Monster::Update() {
    TurnManager* turns = TurnManager::Instance();
    BattleBoard* board = BattleBoard::Instance();
    if (!turns || !board) return;
    const float dt = GetEngine().GetTime().deltaTime;
    const Turn turn = turns->CurrentTurn();
    if (turn == Turn::Enemy) {
        if (GetObject().Position().y < board->YMin() + kAttackZone)
            UpdateAttack(dt);
        else
            UpdateMove(dt);
        sortingOrder = GetOrder();
        if (engine::SpriteRenderer* r = renderer.Get()) r->SortingOrder = sortingOrder;
    } else if (engine::Animator* a = animator.Get()) {
        a->Play("Idle");
    }
    if (redTime > 0.0f) {
        tint = kHitColor;
        redTime -= dt;
    } else {
        tint = SlowTurn > 0 ? kSlowColor : engine::Color::White();
    }
    if (engine::SpriteRenderer* r = renderer.Get()) r->Color = tint;
    // Slow turns are counted on the first update after an enemy turn ends. A slow of 1 applied in
    // the player's turn therefore lasts through the whole next enemy turn. prevTurn must be
    // updated after this test, or the change would go unseen.
    if (turn != Turn::Enemy && prevTurn == Turn::Enemy) TurnStep();
    prevTurn = turn;
    // A holder destroyed without giving its booking back would otherwise keep a dead monster
    // listed for good, and the stage could never be won.
    if (CurHp <= 0) CheckRelease();
}

}  // namespace game
