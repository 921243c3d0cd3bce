/*
 * One endless routine turns the object around the rotation recorded in Start, checking the reduced
 * motion setting before and during each swing. OnEnable starts the routine again if hiding the
 * object ended it.
 */
#include "game/ui/wiggle_animation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/settings/game_settings.h"

namespace game {

void WiggleAnimation::Start() {
    settings = GetEngine().GetModule<GameSettings>();
    startRotation = GetObject().LocalRotation();
    started = true;
    wiggle = StartRoutine(Wiggle());
}

void WiggleAnimation::OnEnable() {
    // Before Start has run there is no recorded rotation to return to, and a running routine must
    // not get a second one beside it.
    if (!started || wiggle.IsRunning()) return;
    GetObject().SetLocalRotation(startRotation);
    // A routine cut off in mid-swing leaves this true, and a new one would then wait in its first
    // branch forever.
    isWiggling = false;
    wiggle = StartRoutine(Wiggle());
}

bool WiggleAnimation::Still() const {
    return settings && settings->ReducedMotion();
}

engine::Routine WiggleAnimation::Wiggle() {
    const engine::Time& clock = GetEngine().GetTime();
    for (;;) {
        if (isWiggling) {
            co_await engine::NextFrame{};
            continue;
        }
        if (Still()) {
            GetObject().SetLocalRotation(startRotation);
            co_await engine::NextFrame{};
            continue;
        }
        isWiggling = true;
        // One full period: at a speed of 5 this is 2 * pi / 5, about 1.26 seconds.
        const double end = clock.time + 2.0 * engine::kPi / double(wiggleSpeed);
        while (clock.time < end) {
            if (Still()) {
                GetObject().SetLocalRotation(startRotation);
                break;
            }
            const float angle = wiggleAmount * float(std::sin(clock.time * double(wiggleSpeed)));
            GetObject().SetLocalRotation(startRotation + angle);
            co_await engine::NextFrame{};
        }
        isWiggling = false;
        co_await engine::WaitSeconds{delay};
    }
}

}  // namespace game
