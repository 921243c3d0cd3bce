#include "game/presentation/music_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"

namespace game {

namespace {

void NudgeMusicVolume(engine::AudioSource* source, float by) {
    if (source) source->SetVolume(source->Volume() + by);  // the source keeps it within 0..1
}

}  // namespace

void MusicManager::Start() {
    // Fevers are rare; room for two running at once keeps the physics steps free of allocation.
    fades.reserve(2);
    if (engine::AudioSource* main = audioSource.Get()) {
        main->SetClip(mainBGM);
        main->SetLoop(true);
        main->Play();
    }
}

void MusicManager::StartFever() {
    const BattleModel* model = BattleModel::Instance();
    const float feverTime = model ? model->GameConstants.FeverTime : 0.0f;
    // The turn cycle blocks input this long before the fever phase itself begins.
    fades.push_back({false, feverTime + TurnManager::kFeverStartBlock});
    if (engine::AudioSource* fever = feverMusicSource.Get()) {
        fever->Stop();
        fever->Play();
    }
}

void MusicManager::FixedUpdate() {
    const float dt = GetEngine().GetTime().fixedDeltaTime;
    size_t kept = 0;
    for (Fade& f : fades)
        if (StepFade(f, dt)) fades[kept++] = f;
    fades.resize(kept);
}

bool MusicManager::StepFade(Fade& fade, float dt) {
    engine::AudioSource* main = audioSource.Get();
    engine::AudioSource* fever = feverMusicSource.Get();
    if (!fade.fadingBack && fade.timer <= 0.0f) {
        fade.fadingBack = true;
        fade.timer = kFeverFadeOutTime;
    }
    if (fade.fadingBack && fade.timer <= 0.0f) {
        if (fever) fever->Stop();
        if (main) main->SetVolume(kVolumeAfterFever);
        return false;
    }
    const float step = fade.fadingBack ? kFeverFadeOutStep : -kFeverFadeInStep;
    NudgeMusicVolume(main, step);
    NudgeMusicVolume(fever, -step);
    fade.timer -= dt;
    return true;
}

}  // namespace game
