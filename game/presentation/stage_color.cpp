/*
 * Start reads the current stage from StageDataHolder and hands its colours to each target through
 * a weak handle, so a target that is gone is skipped and the others are still tinted. Without a
 * stage it returns at once, and then it starts none of the particle systems either.
 */
#include "game/presentation/stage_color.h"

#include "game/common/stage_data.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

void TintStageSprite(const engine::Weak<engine::SpriteRenderer>& sprite, engine::Color color) {
    if (engine::SpriteRenderer* s = sprite.Get()) s->Color = color;
}

void StartStageParticles(const engine::Weak<engine::ParticleSystem>& particles, engine::Color color) {
    engine::ParticleSystem* p = particles.Get();
    if (!p) return;
    // The colour is set before Play, so the first particles already carry it.
    p->StartColor = color;
    p->Play();
}

}  // namespace

void StageColor::Start() {
    const StageData* stage = StageDataHolder::StageData;
    if (!stage) return;
    TintStageSprite(BGSprite, stage->LightColor);
    for (const auto& part : CatSprite)
        if (engine::ui::Graphic* g = part.Get()) g->color = stage->LightColor;
    StartStageParticles(FishParticle1, stage->LightColor);
    StartStageParticles(FishParticle2, stage->LightColor);
    StartStageParticles(SoundParticle1, stage->LightColor);
    StartStageParticles(SoundParticle2, stage->DarkColor);
}

}  // namespace game
