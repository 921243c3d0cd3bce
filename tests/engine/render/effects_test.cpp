/*
 * Draws lines, trails and particles and judges them by reading back pixels, or by counting the
 * points and particles still alive. The fixture supplies the engine, the renderer and a way to
 * look up the pixel at a world position through the renderer's view. Time moves only when a test
 * runs a frame or calls Simulate with a chosen length, so the expected counts can be worked out
 * from rates and lifetimes. Tests that compare random launches seed the engine's global generator
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "render_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using render_test::Near;
using render_test::Rgb;

class Effects : public render_test::RenderFixture {};

TEST_F(Effects, ALineIsDrawnAlongItsPointsWithItsWidthAndGradient) {
    auto& line = eng.CreateObject("line").AddComponent<engine::LineRenderer>();
    // The two legs are 4 and 3 units long, 7 in all. The samples taken 0.1 from either end are
    // about 1.4 percent into the gradient, which is why 250 and 5 are expected and not pure red
    // and blue.
    line.Points = {{-2, 0}, {2, 0}, {2, 3}};
    line.SetWidth(0.5f);  // 20 px
    line.StartColor = Color::Hex(0xFF0000);
    line.EndColor = Color::Hex(0x0000FF);
    engine::Image img = Frame();
    const auto& v = renderer->WorldView();
    // Near the first point it is red, near the last blue, and the bend is covered.
    EXPECT_TRUE(Near(AtWorld(img, v, {-1.9f, 0}), Rgb(250, 0, 5), 12))
        << render_test::Describe(AtWorld(img, v, {-1.9f, 0}));
    EXPECT_TRUE(Near(AtWorld(img, v, {2, 2.9f}), Rgb(5, 0, 250), 12));
    // The corner where the legs meet must be filled, with no notch left between the two strips.
    EXPECT_EQ(AtWorld(img, v, {2, 0}).A, 255);
    EXPECT_FALSE(Near(AtWorld(img, v, {2, 0}), kBackground));
    // Width: inside at 0.2 units off the line, outside at 0.35.
    EXPECT_FALSE(Near(AtWorld(img, v, {0, 0.2f}), kBackground));
    // The line reaches 0.25 to each side of its path, so the two samples sit just inside and just
    // outside that edge.
    EXPECT_TRUE(Near(AtWorld(img, v, {0, 0.35f}), kBackground));
    EXPECT_TRUE(Near(AtWorld(img, v, {0, 2}), kBackground));
}

TEST_F(Effects, ALocalSpaceLineMovesWithItsObject) {
    auto& o = eng.CreateObject("line");
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.UseWorldSpace = false;
    line.Points = {{-0.5f, 0}, {0.5f, 0}};
    line.SetWidth(0.3f);
    o.SetPosition({1, 3});
    engine::Image img = Frame();
    EXPECT_TRUE(Near(AtWorld(img, renderer->WorldView(), {1, 3}), Rgb(255, 255, 255)));
    // The line would cross this point if its local points were taken as world positions.
    EXPECT_TRUE(Near(AtWorld(img, renderer->WorldView(), {0, 0}), kBackground));
}

TEST_F(Effects, ATrailFollowsItsObjectAndAgesAway) {
    auto& o = eng.CreateObject("mover");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.Time = 0.5f;
    trail.StartWidth = trail.EndWidth = 0.4f;
    trail.StartColor = trail.EndColor = Color::Hex(0x35C46A);
    trail.MinVertexDistance = 0.05f;
    // Move right 3 units over 30 frames (half a second).
    for (int i = 0; i <= 30; ++i) {
        o.SetPosition({-1.5f + 0.1f * i, 0});
        eng.Frame(1.0f / 60.0f);
    }
    // A lifetime of 0.5 s spans about 30 frames, so the oldest samples may already be gone; the
    // bound leaves room for that.
    EXPECT_GE(trail.PointCount(), 25u);
    engine::Image img = renderer->ReadPixels();
    const auto& v = renderer->WorldView();
    EXPECT_TRUE(Near(AtWorld(img, v, {1.0f, 0}), Rgb(0x35, 0xC4, 0x6A)));
    EXPECT_TRUE(Near(AtWorld(img, v, {-0.5f, 0}), Rgb(0x35, 0xC4, 0x6A)));
    EXPECT_TRUE(Near(AtWorld(img, v, {0, 1}), kBackground));

    // Standing still, every sample outlives its time and the ribbon is gone.
    for (int i = 0; i < 40; ++i) eng.Frame(1.0f / 60.0f);
    EXPECT_LE(trail.PointCount(), 1u);
    img = renderer->ReadPixels();
    EXPECT_TRUE(Near(AtWorld(img, v, {0, 0}), kBackground));
}

TEST_F(Effects, ATrailStopsSamplingWhenNotEmittingAndClearForgetsIt) {
    auto& o = eng.CreateObject("mover");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    // Long enough that no sample ages out during the test, so the count changes only through
    // sampling and Clear.
    trail.Time = 10.0f;
    for (int i = 0; i < 10; ++i) {
        o.SetPosition({0.2f * i, 0});
        eng.Frame(1.0f / 60.0f);
    }
    size_t n = trail.PointCount();
    EXPECT_EQ(n, 10u);
    trail.Emitting = false;
    for (int i = 10; i < 20; ++i) {
        o.SetPosition({0.2f * i, 0});
        eng.Frame(1.0f / 60.0f);
    }
    // The object went on moving for ten frames, so an equal count shows that no sample was added
    // and the old ones were kept.
    EXPECT_EQ(trail.PointCount(), n);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
}

TEST_F(Effects, TrailFadesByDefaultTowardItsTail) {
    auto& o = eng.CreateObject("mover");
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    // The run takes about 0.7 s, so the tail is still there and its dimness comes from the fade,
    // not from samples having expired.
    trail.Time = 5.0f;
    trail.StartWidth = trail.EndWidth = 0.5f;
    for (int i = 0; i <= 40; ++i) {
        o.SetPosition({-2.0f + 0.1f * i, 0});
        eng.Frame(1.0f / 60.0f);
    }
    engine::Image img = renderer->ReadPixels();
    const auto& v = renderer->WorldView();
    engine::Rgba8 head = AtWorld(img, v, {1.9f, 0}), tail = AtWorld(img, v, {-1.9f, 0});
    EXPECT_GT(head.R, 200);
    EXPECT_LT(tail.R, 40);
}

class Particles : public render_test::RenderFixture {
  protected:
    // Makes a system that emits nothing by itself and whose particles stay where they are born, so
    // each test adds just what it checks. The settings go in through a callback so that
    // PlayOnAwake is already set when the component wakes.
    engine::ParticleSystem& Add(bool playOnAwake = true) {
        auto& o = eng.CreateObject("fx");
        return o.AddComponentWith<engine::ParticleSystem>([playOnAwake](engine::ParticleSystem& p) {
            p.EmissionRate = 0;
            p.StartLifetime = 1.0f;
            p.StartSpeed = 0.0f;
            p.ShapeRadius = 0.0f;
            p.PlayOnAwake = playOnAwake;
        });
    }
};

TEST_F(Particles, BurstsFireOncePerCycleAndRateEmitsOverTime) {
    engine::random::InitState(7);
    auto& ps = Add();
    ps.Duration = 1.0f;
    ps.StartLifetime = 0.1f;
    ps.Bursts = {{0.0f, 12}, {0.5f, 3}};
    // Particles are not aged by the step that emits them: these live 0.1 s, yet all 12 are still
    // there after a single step of 0.25 s.
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 12u);
    ps.Simulate(0.5f);  // the first ones died; the half-way burst fired
    EXPECT_EQ(ps.ParticleCount(), 3u);
    // Time goes from 0.75 to 1.25, which passes the start of the next cycle but not its burst at
    // 0.5. The 3 older particles die, leaving 12.
    ps.Simulate(0.5f);  // across the wrap: the burst at 0 fires again
    EXPECT_EQ(ps.ParticleCount(), 12u);

    auto& rate = Add();
    rate.EmissionRate = 30;
    rate.StartLifetime = 100.0f;
    for (int i = 0; i < 60; ++i) rate.Simulate(1.0f / 60.0f);
    // One second at 30 per second, with lifetimes far too long for any to die. The tolerance
    // allows for rounding in the sixty summed steps.
    EXPECT_NEAR(double(rate.ParticleCount()), 30.0, 1.0);
}

TEST_F(Particles, ParticlesDieAfterTheirLifetimeAndMoveOutwardUnderGravity) {
    engine::random::InitState(11);
    auto& ps = Add();
    ps.Looping = false;
    ps.Duration = 0.1f;
    ps.Bursts = {{0.0f, 50}};
    ps.StartSpeed = 2.0f;
    ps.ShapeRadius = 0.5f;
    ps.GravityModifier = 1.0f;
    ps.Simulate(0.01f);
    ASSERT_EQ(ps.ParticleCount(), 50u);
    for (auto& p : ps.Particles()) {
        // In 0.01 s a particle at speed 2 travels 0.02 beyond the shape's radius, and gravity
        // changes its speed by about 0.1; both bounds leave a little more than that.
        EXPECT_LE(p.Position.Length(), 0.5f + 0.03f);
        EXPECT_NEAR(p.Velocity.Length(), 2.0f, 0.15f);
    }
    std::vector<engine::ParticleSystem::Particle> before = ps.Particles();
    ps.Simulate(0.5f);
    // Matching by index works because no particle dies in between: they are at most 0.51 s old and
    // live for 1 s.
    for (size_t i = 0; i < before.size(); ++i) {
        // Moving away from the centre, and pulled down by gravity relative to the launch.
        EXPECT_GT(ps.Particles()[i].Position.Length(), before[i].Position.Length() - 1e-4f);
        // Half a second of gravity takes off about 4.9, so a drop of at least 4 is asked for.
        EXPECT_LT(ps.Particles()[i].Velocity.y, before[i].Velocity.y - 4.0f);
    }
    // Duration ended at 0.1 s, but the system counts as playing while its particles live.
    EXPECT_TRUE(ps.IsPlaying());
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());  // a one-shot system ends when its last particle does
}

TEST_F(Particles, StopEndsEmissionButLetsLiveParticlesRunOut) {
    auto& ps = Add();
    ps.EmissionRate = 100;
    ps.StartLifetime = 0.5f;
    ps.Simulate(0.2f);
    size_t live = ps.ParticleCount();
    // 100 per second for 0.2 s is about 20 particles.
    EXPECT_GT(live, 15u);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    ps.Simulate(0.1f);
    // The oldest are now about 0.3 s old and live for 0.5 s, so an equal count means that none
    // died and none were added.
    EXPECT_EQ(ps.ParticleCount(), live);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_GT(ps.ParticleCount(), 5u);
}

TEST_F(Particles, PlayOnAwakeStartsWhenActivatedAndASeedRepeatsTheRun) {
    // Each run has its own engine, but the random generator is shared, so it is seeded again at
    // the start. The particles are returned by value, because the system is destroyed along with
    // the local engine.
    auto run = [&](uint64_t seed) {
        engine::random::InitState(seed);
        engine::Engine local;
        auto& o = local.CreateObject("fx");
        auto& ps = o.AddComponentWith<engine::ParticleSystem>([](engine::ParticleSystem& p) {
            p.StartSpeed = {1.0f, 3.0f};
            p.StartSize = {0.1f, 0.4f};
            p.EmissionRate = 60;
        });
        for (int i = 0; i < 10; ++i) local.Frame(1.0f / 60.0f);
        return ps.Particles();
    };
    auto a = run(3), b = run(3), c = run(4);
    // Ten frames at 60 particles per second make one particle per frame.
    ASSERT_EQ(a.size(), 10u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Position, b[i].Position);
        EXPECT_EQ(a[i].Size, b[i].Size);
    }
    EXPECT_NE(a[0].Position, c[0].Position);

    auto& off = Add(false);
    EXPECT_FALSE(off.IsPlaying());
    auto& on = Add(true);
    EXPECT_TRUE(on.IsPlaying());
    // Deactivating the object stops the system, and activating it again starts it anew, so
    // PlayOnAwake applies to each activation and not just the first.
    on.GetObject().SetActive(false);
    EXPECT_FALSE(on.IsPlaying());
    on.GetObject().SetActive(true);
    EXPECT_TRUE(on.IsPlaying());
}

TEST_F(Particles, ParticlesAreDrawnAsSoftDiscsInTheirColour) {
    auto& ps = Add();
    ps.StartSize = 1.0f;
    ps.StartColor = Color::Hex(0xFF6FA8);
    // With no speed and no shape radius, the single particle sits exactly at the object's
    // position, where the pixel is read.
    ps.Bursts = {{0.0f, 1}};
    ps.GetObject().SetPosition({1, -1});
    engine::Image img = Frame();
    ASSERT_EQ(ps.ParticleCount(), 1u);
    const auto& v = renderer->WorldView();
    EXPECT_TRUE(Near(AtWorld(img, v, {1, -1}), Rgb(0xFF, 0x6F, 0xA8), 12))
        << render_test::Describe(AtWorld(img, v, {1, -1}));
    // A size of 1 is the disc's diameter, so 0.6 from the centre is past its edge at 0.5.
    EXPECT_TRUE(Near(AtWorld(img, v, {1.6f, -1}), kBackground));
}

}  // namespace
