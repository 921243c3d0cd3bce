// An energy trail: leaves a destroyed cell's place in a random direction, turns toward the battle
// display at a rate that grows with its age, and there hands its colour and count to the battle.
// Steering runs on real time, so trails keep flying while the game is paused.
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/state_facade.h"
#include "game/common/cell_color.h"

namespace game {

class FxTrail : public engine::Component {
  public:
    static constexpr float kArrivalWait = 0.5f;  // game seconds between arrival and removal

    engine::Weak<engine::Object> Target;
    engine::AnimationCurve AngleVelCurve;  // degrees per second by age
    engine::AnimationCurve VelocityCurve;  // world units per second by age

    // Trails that have become active and not yet arrived, across the whole run of the current engine.
    static int TrailRemainCount() { return trailRemainCount; }
    CellColor Color() const { return color; }
    int Count() const { return count; }
    bool Arrived() const { return destroyed; }
    engine::Vec2 Heading() const { return curDir; }
    float Age() const { return time; }

    void Init(CellColor color, int count);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Routine Arrive(float wait);

    struct TrailsInFlight {
        int count = 0;
    };
    static inline engine::EngineField<&TrailsInFlight::count> trailRemainCount;
    CellColor color = CellColor::Normal;
    int count = 0;
    float time = 0.0f;
    engine::Vec2 curDir{};
    bool destroyed = false;
    bool counted = false;
};

}  // namespace game
