#include "game/ui/wiggle_animation.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

void WiggleAnimation::Start() {
    startRotation = GetObject().LocalRotation();
    started = true;
    wiggle = StartRoutine(Wiggle());
}

void WiggleAnimation::OnEnable() {
    if (!started || wiggle.IsRunning()) return;
    GetObject().SetLocalRotation(startRotation);
    isWiggling = false;
    wiggle = StartRoutine(Wiggle());
}

engine::Routine WiggleAnimation::Wiggle() {
    const engine::Time& clock = GetEngine().GetTime();
    for (;;) {
        if (isWiggling) {
            co_await engine::NextFrame{};
            continue;
        }
        isWiggling = true;
        const double end = clock.time + 2.0 * engine::kPi / double(wiggleSpeed);
        while (clock.time < end) {
            const float angle = wiggleAmount * float(std::sin(clock.time * double(wiggleSpeed)));
            GetObject().SetLocalRotation(startRotation + angle);
            co_await engine::NextFrame{};
        }
        isWiggling = false;
        co_await engine::WaitSeconds{delay};
    }
}

}  // namespace game
