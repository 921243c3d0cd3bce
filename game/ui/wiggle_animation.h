// A decoration that rocks about its z axis for one full swing, rests, and starts again, forever.
// The swing follows the game clock, so it does not start at phase 0. Hidden and shown again, it
// takes up the cycle afresh (a hidden object's timed sequences end). While the player asks for
// reduced motion it rests at its start rotation, and swings again once they no longer do.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

class GameSettings;

class WiggleAnimation : public engine::Component {
  public:
    float wiggleAmount = 5.0f;  // degrees
    float wiggleSpeed = 5.0f;   // radians per second
    float delay = 1.0f;         // seconds of rest after each swing

    bool IsWiggling() const { return isWiggling; }
    float StartRotation() const { return startRotation; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Routine Wiggle();
    bool Still() const;

    engine::RoutineHandle wiggle;
    bool started = false;
    float startRotation = 0.0f;
    bool isWiggling = false;
    const GameSettings* settings = nullptr;  // the engine's, which outlives every object
};

}  // namespace game
