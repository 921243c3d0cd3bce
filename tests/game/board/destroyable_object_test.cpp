// Timed self-removal counts down in physics steps and removes its object at the first step that
// finds the life below zero.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/board/destroyable_object.h"

namespace {

// The physics step (1-based) at whose frame the object's removal took effect; 0 if it never did.
int RemovedAtStep(float lifeTime, bool unDestroy, int maxFrames = 120) {
    engine::Engine e;
    engine::Object& o = e.CreateObject("Effect");
    o.AddComponentWith<game::DestroyableObject>([&](game::DestroyableObject& d) {
        d.lifeTime = lifeTime;
        d.unDestroy = unDestroy;
    });
    const engine::Weak<engine::Object> handle = o.Handle();
    for (int f = 0; f < maxFrames; ++f) {
        e.Frame(1.0f / 60.0f);
        if (!handle) return int(std::lround(e.GetTime().fixedTime / e.GetTime().fixedDeltaTime));
    }
    return 0;
}

TEST(DestroyableObject, ALifeOfZeroSurvivesTheFirstStepAndGoesAtTheSecond) {
    EXPECT_EQ(RemovedAtStep(0.0f, false), 2);
}

TEST(DestroyableObject, GoesOneToTwoStepsAfterItsLifeRunsOut) {
    EXPECT_EQ(RemovedAtStep(0.05f, false), 4);  // 0.05, 0.03, 0.01, then below zero
    // Half a second is 25 steps; float rounding decides whether the 26th or the 27th sees it below zero.
    const int step = RemovedAtStep(0.5f, false);
    EXPECT_GE(step, 26);
    EXPECT_LE(step, 27);
}

TEST(DestroyableObject, NeverGoesWhenMarkedUnDestroy) {
    EXPECT_EQ(RemovedAtStep(0.0f, true, 300), 0);
}

}  // namespace
