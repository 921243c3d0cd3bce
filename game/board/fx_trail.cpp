/*
 * Flies a trail to its target and credits its count to the battle model on arrival. Update turns
 * the heading towards the target within a limit, then moves along it, using unscaled time and the
 * speeds of two curves. The destroyed and counted flags make each enabled trail leave
 * trailRemainCount once, whether it arrives or is disabled on the way.
 */
#include "game/board/fx_trail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/battle/battle_model.h"

namespace game {

void FxTrail::Init(CellColor c, int n) {
    color = c;
    count = n;
    time = 0.0f;
    curDir = engine::Vec2::Rotate({-1.0f, 0.0f}, engine::random::Range(-180.0f, 180.0f));
}

void FxTrail::OnEnable() {
    destroyed = false;
    counted = true;
    ++trailRemainCount;
}

void FxTrail::OnDisable() {
    if (counted && !destroyed) --trailRemainCount;
    counted = false;
}

void FxTrail::Update() {
    if (destroyed) return;
    engine::Engine& e = GetEngine();
    const float dt = e.GetTime().unscaledDeltaTime;
    time += dt;
    const float omega = AngleVelCurve.Evaluate(time);
    const float end = AngleVelCurve.LastKeyTime();
    const float v = VelocityCurve.Evaluate(time);

    engine::Object& self = GetObject();
    const engine::Object* target = Target.Get();
    const engine::Vec2 aim = target ? target->Position() : self.Position();
    const engine::Vec2 delta = aim - self.Position();
    const float dist = delta.Length();
    const engine::Vec2 dir = dist > 1e-5f ? delta / dist : engine::Vec2{};

    const float lengths = curDir.Length() * dir.Length();
    float angle = 0.0f;
    if (lengths >= 1e-15f) {
        angle =
            std::acos(std::clamp(engine::Vec2::Dot(curDir, dir) / lengths, -1.0f, 1.0f)) * engine::kRad2Deg;
        if (curDir.x * dir.y - curDir.y * dir.x < 0.0f) angle = -angle;
    }
    // At 360 degrees per second a frame of 0.02 seconds allows a turn of 7.2 degrees. Past the
    // curve's last key the limit is practically gone, so the trail heads straight for the target
    // instead of circling it.
    const float maxTurn = time < end ? dt * omega : dt * std::numeric_limits<float>::max();
    if (maxTurn > std::fabs(angle))
        curDir = dir;
    else
        curDir = engine::Vec2::Rotate(curDir, angle >= 0.0f ? maxTurn : -maxTurn);

    const float step = dt * v;
    // A trail without a target aims at its own position, so it arrives on its first step of
    // positive length.
    if (dist < step) {
        self.SetPosition(aim);
        StartRoutine(Arrive(kArrivalWait));
        return;
    }
    self.SetPosition(self.Position() + curDir * step);
}

// The count is credited before the wait, which only delays the object's removal.
engine::Routine FxTrail::Arrive(float wait) {
    destroyed = true;
    --trailRemainCount;
    if (BattleModel* model = BattleModel::Instance()) model->AddCount(color, count, GetObject().Position());
    co_await engine::WaitSeconds{wait};
    GetEngine().Destroy(&GetObject());
}

}  // namespace game
