// The battle's music: the main theme loops from the first frame; a fever hands over to the fever
// theme and back. The hand-over moves both volumes a fixed amount at each physics step, so it takes
// the same number of steps at any frame rate and stands still while game time does (a perk choice).
//
// StartFever (the turn cycle calls it when the player starts a fever) restarts the fever theme and
// fades it in while the main theme fades out, for the fever's length plus the blocked start before
// it; then fades back for a second, stops the fever theme and leaves the main theme at kVolumeAfterFever.
// Fades are never cancelled: a second fever started meanwhile fades alongside the first.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "lib/engine/singleton_behaviour_on_scene.h"

namespace game {

class MusicManager : public TesselLib::Engine::SingletonBehaviourOnScene<MusicManager> {
  public:
    static constexpr float kFeverFadeInStep = 0.02f;   // per physics step: main down, fever up
    static constexpr float kFeverFadeOutStep = 0.01f;  // per physics step: main up, fever down
    static constexpr float kFeverFadeOutTime = 1.0f;   // seconds
    static constexpr float kVolumeAfterFever = 0.8f;

    engine::Weak<engine::AudioSource> audioSource;  // the main music
    std::shared_ptr<const engine::AudioClip> mainBGM;
    engine::Weak<engine::AudioSource> feverMusicSource;

    void StartFever();
    // Fades still running (each fever start adds one until its fade back is over).
    int RunningFades() const { return int(fades.size()); }

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    struct Fade {
        bool fadingBack = false;
        float timer = 0.0f;
    };
    // True while the fade goes on.
    bool StepFade(Fade& fade, float dt);

    std::vector<Fade> fades;
};

}  // namespace game
