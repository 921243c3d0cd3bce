/*
 * Awake copies the particle system's authored speed, gravity and burst counts, and Follow writes
 * either calmed values or those copies back. OnEnable and Update both go through Follow, so a
 * changed setting is picked up on enabling and then each frame. The flag calm holds the state
 * applied last, which keeps an unchanged setting from rewriting anything.
 */
#include "game/presentation/reduced_scenery_motion.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "game/settings/game_settings.h"

namespace game {

void ReducedSceneryMotion::Awake() {
    particles = GetComponent<engine::ParticleSystem>();
    settings = GetEngine().GetModule<GameSettings>();
    if (!particles) return;
    speedMin = particles->StartSpeed.Min;
    speedMax = particles->StartSpeed.Max;
    gravity = particles->GravityModifier;
    burstCounts.reserve(particles->Bursts.size());
    for (const engine::ParticleBurst& b : particles->Bursts) burstCounts.push_back(b.Count);
}

void ReducedSceneryMotion::OnEnable() {
    Follow();
}

void ReducedSceneryMotion::Update() {
    Follow();
}

void ReducedSceneryMotion::Follow() {
    // Missing settings count as no wish for reduced motion, so the authored motion stays.
    const bool reduce = settings && settings->ReducedMotion();
    if (!particles || reduce == calm) return;
    calm = reduce;
    // Scaling starts from the saved speeds, not the current ones, so repeated switching cannot
    // shrink them further: 0.15 to 0.4 becomes 0.03 to 0.08 and then exactly 0.15 to 0.4 again.
    const float share = reduce ? kCalmSpeedShare : 1.0f;
    particles->StartSpeed = {speedMin * share, speedMax * share};
    particles->GravityModifier = reduce ? 0.0f : gravity;
    for (size_t i = 0; i < burstCounts.size() && i < particles->Bursts.size(); ++i)
        particles->Bursts[i].Count = reduce ? 0 : burstCounts[i];
}

}  // namespace game
