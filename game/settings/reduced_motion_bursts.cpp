/*
 * Notes the counts the bursts were built with, then checks the setting every frame and, when it
 * changes, switches between those counts and a small cap.
 */
#include "game/settings/reduced_motion_bursts.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "game/settings/game_settings.h"

namespace game {

void ReducedMotionBursts::Awake() {
    particles = GetComponent<engine::ParticleSystem>();
    settings = GetEngine().GetModule<GameSettings>();
    if (!particles) return;
    kept = std::min(particles->Bursts.size(), kKeptBursts);
    for (size_t i = 0; i < kept; ++i) authored[i] = particles->Bursts[i].Count;
}

void ReducedMotionBursts::OnEnable() {
    Follow();
}

void ReducedMotionBursts::Update() {
    Follow();
}

void ReducedMotionBursts::Follow() {
    const bool reduce = settings && settings->ReducedMotion();
    if (!particles || reduce == trimmed) return;
    trimmed = reduce;
    // A burst of 12 drops to 3, while one of 2 stays at 2. Trimming starts from the noted counts,
    // so nothing is lost by switching back and forth.
    for (size_t i = 0; i < kept && i < particles->Bursts.size(); ++i)
        particles->Bursts[i].Count = reduce ? std::min(authored[i], kMaxBurstParticles) : authored[i];
}

}  // namespace game
