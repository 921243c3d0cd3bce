// Stepping an engine frame by frame at the headless delta, for tests that wait on game state.
#pragma once

#include <functional>

#include "engine/core/engine.h"
#include "engine/platform/drivers.h"

namespace testing_support {

inline void RunFrames(engine::Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(engine::kHeadlessFrameDelta);
}

// Runs frames until pred holds (checked after each frame); returns the frames run, or -1 when it
// never did within maxFrames.
inline int RunFramesUntil(engine::Engine& e, const std::function<bool()>& pred, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        e.Frame(engine::kHeadlessFrameDelta);
        if (pred()) return i;
    }
    return -1;
}

}  // namespace testing_support
