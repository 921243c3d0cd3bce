// Tints the battle's scenery from the current stage once, before the first frame: the background
// and the hero take the stage's light colour, the fish and the first sound particles its light
// colour, the second sound particles its dark colour; then the four particle systems start.
#pragma once

#include "engine/core/component.h"
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"

namespace game {

class StageColor : public engine::Component {
  public:
    engine::Weak<engine::SpriteRenderer> BGSprite;
    // The hero is a figure of layered pictures in the HUD, so its sprite is the pictures of its fur.
    std::vector<engine::Weak<engine::ui::Graphic>> CatSprite;
    engine::Weak<engine::ParticleSystem> FishParticle1;
    engine::Weak<engine::ParticleSystem> FishParticle2;
    engine::Weak<engine::ParticleSystem> SoundParticle1;
    engine::Weak<engine::ParticleSystem> SoundParticle2;

  protected:
    void Start() override;
};

}  // namespace game
