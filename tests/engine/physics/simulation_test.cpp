/*
 * Steps small physics scenes frame by frame and compares bodies and their objects with motion
 * worked out by hand. Each test builds its own Scene, so gravity, simulation mode and time scale
 * set in one test do not reach the next. Frames(n) with no second argument gives one 0.02 s world
 * step per frame, which makes exact formulas usable. With kFrame the frames and the steps do not
 * line up, so those tests compare directions, rest states or step counts before and after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"

using namespace physics_test;
using engine::BodyType2D;
using engine::SimulationMode;

namespace {

// Box2D integrates velocity before position, so after n steps of dt from rest a body has fallen
// g dt^2 n (n + 1) / 2.
float FallAfter(int steps, float g, float dt = 0.02f) {
    // The sum 1 + 2 + ... + n comes from speed growing by g dt before each move. Ten steps at 9.81
    // give 9.81 * 0.0004 * 10 * 11 / 2 = 0.2158, while the continuous g t^2 / 2 would give 0.1962,
    // far outside the tolerances used here.
    return g * dt * dt * steps * (steps + 1) * 0.5f;
}

TEST(Simulation, BodiesFallUnderGravityOneWorldStepPerPhysicsStep) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 10.0f});
    s.Frames(10);
    EXPECT_EQ(s.physics.StepCount(), 10);
    EXPECT_NEAR(ball.Position().y, 10.0f - FallAfter(10, 9.81f), 1e-4f);
    // Ten steps of 0.02 s make 0.2 s of pull, so the speed is 1.962 downwards.
    EXPECT_NEAR(Body(ball).Velocity().y, -9.81f * 0.2f, 1e-4f);
    EXPECT_EQ(ball.Position().x, 0.0f);
}

TEST(Simulation, GravityIsConfigurable) {
    engine::PhysicsSettings settings;
    settings.Gravity = {2.0f, 0.0f};
    Scene s(settings);
    Object& ball = s.Ball("Ball", {0.0f, 0.0f});
    s.Frames(5);
    // Sideways gravity of 2 moves the ball 2 * 0.0004 * 5 * 6 / 2 = 0.012, and y must stay exactly
    // 0 because nothing pulls that way.
    EXPECT_NEAR(ball.Position().x, FallAfter(5, 2.0f), 1e-5f);
    EXPECT_EQ(ball.Position().y, 0.0f);
    s.physics.SetGravity({0.0f, 0.0f});
    // Read after gravity is switched off, so the five frames that follow are compared with the
    // speed the ball already had.
    Vec2 v = Body(ball).Velocity();
    s.Frames(5);
    EXPECT_NEAR(Body(ball).Velocity().x, v.x, 1e-6f);  // no more pull, speed kept
}

TEST(Simulation, FallingBodyComesToRestOnAStaticFloor) {
    Scene s;
    s.Floor();
    Object& ball = s.Ball("Ball", {0.3f, 3.0f}, 0.5f);
    s.Frames(200, kFrame);  // 3.3 s
    // The ball's radius is 0.5, so resting at y = 0.5 puts the floor's top at y = 0. The tolerance
    // covers the small overlap or gap that Box2D leaves in a resting contact.
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 0.01f);
    // Resting bodies go to sleep, and a sleeping body's object stays put.
    s.Frames(60, kFrame);
    EXPECT_FALSE(Body(ball).IsAwake());
    // Taken only once the ball is asleep, since steps before that may still nudge it.
    uint64_t version = ball.TransformVersion();
    s.Frames(10, kFrame);
    EXPECT_EQ(ball.TransformVersion(), version);
}

TEST(Simulation, GravityScaleZeroFloatsAndBodyTypesBehave) {
    Scene s;
    Object& floating = s.Ball("Floating", {0.0f, 0.0f});
    Body(floating).SetGravityScale(0.0f);
    Object& kinematic = s.Ball("Kinematic", {5.0f, 0.0f});
    // A Box2D kinematic body moves by its own velocity and ignores gravity. At 1 unit per second
    // for 50 * 0.02 = 1 s it goes from x = 5 to x = 6 with y untouched.
    Body(kinematic).SetBodyType(BodyType2D::Kinematic);
    Body(kinematic).SetVelocity({1.0f, 0.0f});
    Object& fixed = s.Ball("Static", {-5.0f, 0.0f});
    Body(fixed).SetBodyType(BodyType2D::Static);
    s.Frames(50);  // one second
    // Compared exactly: with no gravity and no velocity there is nothing to add to the position,
    // so even a rounding-sized drift is an error.
    EXPECT_EQ(floating.Position(), Vec2(0.0f, 0.0f));
    EXPECT_NEAR(kinematic.Position().x, 6.0f, 1e-4f);
    EXPECT_EQ(kinematic.Position().y, 0.0f);
    EXPECT_EQ(fixed.Position(), Vec2(-5.0f, 0.0f));
}

// A body's mass and the impulse it gets; the expected velocity is worked out from these two in the
// test.
struct ImpulseCase {
    float mass;
    Vec2 impulse;
};

class Impulses : public testing::TestWithParam<ImpulseCase> {};

TEST_P(Impulses, ChangeVelocityByImpulseOverMassAtOnce) {
    const ImpulseCase& c = GetParam();
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 0.0f});
    Body(ball).SetGravityScale(0.0f);
    Body(ball).SetMass(c.mass);
    // A starting speed shows that the impulse is added to the velocity and does not replace it.
    // With mass 2 and impulse (3, -4) the result is (1 + 1.5, -2) = (2.5, -2).
    Body(ball).SetVelocity({1.0f, 0.0f});
    Body(ball).AddImpulse(c.impulse);
    // Read before any frame runs, because an impulse must act at once, unlike a force.
    EXPECT_NEAR(Body(ball).Velocity().x, 1.0f + c.impulse.x / c.mass, 1e-5f);
    EXPECT_NEAR(Body(ball).Velocity().y, c.impulse.y / c.mass, 1e-5f);
    s.Frames(1);
    // One step carries the new speed into the position: 2.5 * 0.02 = 0.05 in the mass 2 case.
    EXPECT_NEAR(ball.Position().x, (1.0f + c.impulse.x / c.mass) * 0.02f, 1e-5f);
}

// The last case has a mass below 1 and a push against the motion: -0.5 / 0.25 = -2 turns the speed
// of 1 into -1.
INSTANTIATE_TEST_SUITE_P(Cases, Impulses,
                         testing::Values(ImpulseCase{1.0f, {3.0f, 0.0f}}, ImpulseCase{2.0f, {3.0f, -4.0f}},
                                         ImpulseCase{0.25f, {-0.5f, 1.0f}}));

TEST(Simulation, MassIsTheSetMassUnlessAutomatic) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 0.0f}, 0.5f);
    EXPECT_FLOAT_EQ(Body(ball).Mass(), 1.0f);  // whatever the size
    // Density is stored but must not touch the mass while automatic mass is off.
    ball.GetComponent<engine::CircleCollider2D>()->SetDensity(2.0f);
    EXPECT_FLOAT_EQ(Body(ball).Mass(), 1.0f);
    Body(ball).SetUseAutoMass(true);
    // Automatic mass is density times area: 2 * pi * 0.5^2, about 1.571. It uses the density set
    // earlier, before the mode was switched on.
    EXPECT_NEAR(Body(ball).Mass(), 2.0f * engine::kPi * 0.25f, 1e-5f);
    // Setting a mass by hand also ends automatic mode; otherwise the collider's area would win
    // again.
    Body(ball).SetMass(3.0f);
    EXPECT_FALSE(Body(ball).UseAutoMass());
    EXPECT_FLOAT_EQ(Body(ball).Mass(), 3.0f);
    Body(ball).SetFixedRotation(true);  // Box2D recomputes the mass here; the set mass must stay
    EXPECT_FLOAT_EQ(Body(ball).Mass(), 3.0f);
}

TEST(Simulation, ForceActsOverOneStepAndOffCentreImpulsesSpinUnlessRotationIsFixed) {
    Scene s;
    s.physics.SetGravity({0.0f, 0.0f});
    Object& pushed = s.Ball("Pushed", {0.0f, 0.0f});
    Body(pushed).SetMass(2.0f);
    Body(pushed).AddForce({10.0f, 0.0f});
    EXPECT_EQ(Body(pushed).Velocity().x, 0.0f);  // a force waits for the step
    s.Frames(1);
    // Force over mass times the step: 10 / 2 * 0.02 = 0.1.
    EXPECT_NEAR(Body(pushed).Velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
    s.Frames(1);
    // A force that stayed on would have brought the speed to 0.2 by now.
    EXPECT_NEAR(Body(pushed).Velocity().x, 0.1f, 1e-5f);  // and is spent by it

    Object& spun = s.Ball("Spun", {5.0f, 0.0f});
    Object& held = s.Ball("Held", {-5.0f, 0.0f});
    Body(held).SetFixedRotation(true);
    // Both impulses point up and land 0.5 to the right of their ball's centre, so the two bodies
    // get the same twist and differ only in fixed rotation. The positive result is a
    // counterclockwise turn.
    Body(spun).AddImpulseAtPosition({0.0f, 1.0f}, {5.5f, 0.0f});
    Body(held).AddImpulseAtPosition({0.0f, 1.0f}, {-4.5f, 0.0f});
    EXPECT_GT(Body(spun).AngularVelocity(), 0.0f);
    EXPECT_EQ(Body(held).AngularVelocity(), 0.0f);
    s.Frames(5);
    EXPECT_GT(spun.Rotation(), 1.0f);  // the body's turn reaches the object, in degrees
    EXPECT_NEAR(spun.Rotation(), Body(spun).Rotation(), 1e-3f);
    EXPECT_EQ(held.Rotation(), 0.0f);
}

TEST(Simulation, ManualModeFreezesTheWorldAndAutomaticResumesIt) {
    Scene s;
    s.Floor();
    Object& ball = s.Ball("Ball", {0.0f, 5.0f});
    s.Frames(10, kFrame);
    // Position, velocity and step count are recorded together, since the frozen world has to keep
    // all three. The assertion below makes sure there is a fall to freeze.
    Vec2 frozenAt = ball.Position();
    Vec2 frozenVelocity = Body(ball).Velocity();
    long steps = s.physics.StepCount();
    ASSERT_LT(frozenVelocity.y, 0.0f);

    s.physics.SetSimulationMode(SimulationMode::Script);
    s.Frames(30, kFrame);
    EXPECT_EQ(ball.Position(), frozenAt);
    EXPECT_EQ(Body(ball).Velocity(), frozenVelocity);  // frozen, not stopped
    EXPECT_EQ(s.physics.StepCount(), steps);
    // An impulse while frozen is kept for when the world moves again.
    Body(ball).AddImpulse({1.0f, 0.0f});
    s.Frames(5, kFrame);
    EXPECT_EQ(ball.Position(), frozenAt);

    s.physics.Simulate(0.02f);  // a manual step still works
    EXPECT_EQ(s.physics.StepCount(), steps + 1);
    EXPECT_LT(ball.Position().y, frozenAt.y);
    // The sideways move can only come from the impulse given while frozen, as the ball had no
    // horizontal push before it.
    EXPECT_GT(ball.Position().x, frozenAt.x);

    s.physics.SetSimulationMode(SimulationMode::Automatic);
    Vec2 before = ball.Position();
    s.Frames(3, kFrame);
    // Only a lower bound: frames of kFrame length are shorter than a step, so the number of steps
    // in three of them is not three.
    EXPECT_GT(s.physics.StepCount(), steps + 1);
    EXPECT_LT(ball.Position().y, before.y);
}

TEST(Simulation, TimeScaleZeroStopsPhysicsSteps) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 5.0f});
    s.Frames(3, kFrame);
    long steps = s.physics.StepCount();
    Vec2 at = ball.Position();
    // Scaled time stands still although frames keep running, so no step may fall due. The
    // simulation mode is left alone, which separates this from the manual freeze.
    s.e.GetTime().timeScale = 0.0f;
    s.Frames(30, kFrame);
    EXPECT_EQ(s.physics.StepCount(), steps);
    EXPECT_EQ(ball.Position(), at);
    s.e.GetTime().timeScale = 1.0f;
    s.Frames(3, kFrame);
    EXPECT_GT(s.physics.StepCount(), steps);
    EXPECT_LT(ball.Position().y, at.y);
}

TEST(Simulation, ObjectsMovedByCodeCarryTheirBodiesAlong) {
    Scene s;
    Object& floor = s.Floor();
    Object& ball = s.Ball("Ball", {0.0f, 0.5f});
    // Lets the ball settle on the floor, so that it has next to no speed when it is teleported.
    s.Frames(50);
    ASSERT_NEAR(ball.Position().y, 0.5f, 0.02f);
    // Teleport the ball up: it falls again from there, keeping its (zero) speed.
    ball.SetPosition({2.0f, 4.0f});
    s.Frames(1);
    EXPECT_NEAR(ball.Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(ball.Position().y, 4.0f - FallAfter(1, 9.81f), 0.01f);
    // Moving the static floor away lets the ball fall through where it was.
    floor.SetPosition({0.0f, -100.0f});
    s.Frames(100);
    // Two seconds of free fall cover about 19.8 units, taking the ball from near 4 to about -15.8.
    // If the floor's body had stayed behind, the ball would have stopped near 0.5.
    EXPECT_LT(ball.Position().y, -5.0f);
}

TEST(Simulation, BodyUnderAParentWorksInWorldSpace) {
    Scene s;
    Object& pool = s.e.CreateObject("Pool");
    pool.SetPosition({10.0f, 0.0f});
    pool.SetRotation(90.0f);
    // The position is meant in world space. Read as local to a parent at (10, 0) turned by 90
    // degrees, the point (10, 5) would land at (5, 10), and the check on the body's y would fail.
    Object& ball = s.Ball("Ball", {10.0f, 5.0f}, 0.5f, &pool);
    EXPECT_NEAR(Body(ball).Position().y, 5.0f, 1e-5f);
    s.Frames(10);
    // It falls straight down in the world, whatever the parent's turn.
    EXPECT_NEAR(ball.Position().x, 10.0f, 1e-4f);
    // A fall written into the local y of the turned parent would show up as a move along world x
    // instead, so x and y are both checked.
    EXPECT_NEAR(ball.Position().y, 5.0f - FallAfter(10, 9.81f), 1e-4f);
    EXPECT_NEAR(ball.Position().y, Body(ball).Position().y, 1e-5f);
}

TEST(Simulation, UnsimulatedBodyNeitherMovesNorAnswersQueries) {
    Scene s;
    Object& ball = s.Ball("Ball", {0.0f, 0.0f});
    Body(ball).SetSimulated(false);
    s.Frames(10);
    EXPECT_EQ(ball.Position(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(s.physics.OverlapPoint({0.0f, 0.0f}), nullptr);
    Body(ball).SetSimulated(true);
    // The query must find the body as soon as it is simulated again, with no step in between.
    EXPECT_NE(s.physics.OverlapPoint({0.0f, 0.0f}), nullptr);
    s.Frames(10);
    EXPECT_LT(ball.Position().y, 0.0f);
}

}  // namespace
