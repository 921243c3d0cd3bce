// The win panel's three stars: for 30, 50 and 100 per cent of the hit points left, shown one after
// another, and then moved up to make room for the buttons.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"

namespace game {

class UIResultWin : public engine::Component {
  public:
    static constexpr int kStarThresholds[3] = {30, 50, 100};

    // All start disabled; enabling one plays its motion.
    engine::Weak<engine::Animator> StarHolder;
    engine::Weak<engine::Animator> Star1;
    engine::Weak<engine::Animator> Star2;
    engine::Weak<engine::Animator> Star3;
    float NextStarShowDelay = 0.5f;
    // Says the percentage the stars went by ("60% HP left"), so the count of stars explains itself.
    engine::Weak<engine::ui::Label> hpText;
    // Shown only when this battle's clear could not be stored, so the player knows the lobby will
    // not count it; the log keeps the reason.
    engine::Weak<engine::ui::Label> progressNotSavedText;

    // Shows the panel, with the unsaved-progress notice exactly when this battle's clear could not
    // be stored, and starts the stars.
    void Init();
    void MoveStarsUp();

    bool IsShowingStars() const { return starSequence.IsRunning(); }
    // The percentage the running or last star sequence went by.
    int HpPercent() const { return hpPercent; }

    // This battle's own remaining hit points in per cent, as the win stores them; without a battle,
    // the last stored clear.
    static int CurrentHpPercent();

  private:
    engine::Routine StarSequence();

    engine::RoutineHandle starSequence;
    int hpPercent = 0;
};

}  // namespace game
