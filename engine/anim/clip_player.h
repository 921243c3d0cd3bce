// The ClipPlayer component: plays named clips on its object without a state machine, for one-off
// motions such as a banner sliding in or a label popping. Tracks and events work as in the Animator,
// and it steps at the same point of the frame, by game time or (UnscaledTime) real time.
//
// Play(name) starts a clip from its beginning, or lets it go on when that clip is already playing.
// A clip that does not loop stops by itself after its last frame. Stop, disabling the player or
// deactivating its object stops playback where it is (the values last written stay); the next Play
// starts from the beginning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_playback.h"
#include "engine/anim/scene_binding.h"
#include "engine/core/component.h"

namespace engine {

class ClipPlayer : public Component {
  public:
    // Clips the player knows by name; a clip with the name of one it has replaces it. The first clip
    // added becomes DefaultClip when that is empty. A clip with a problem is logged and not added.
    void AddClip(std::shared_ptr<const AnimClip> clip);
    const std::vector<std::shared_ptr<const AnimClip>>& Clips() const { return clips_; }
    const AnimClip* FindClip(const std::string& name) const;

    // Plays DefaultClip. False, with a logged error, when there is no clip by that name.
    bool Play();
    bool Play(const std::string& clipName);
    void Stop();
    bool IsPlaying() const { return playback_.IsPlaying(); }
    bool IsPlaying(const std::string& clipName) const;
    // The clip last played, also after it stopped; nullptr before any.
    const AnimClip* CurrentClip() const { return playback_.Clip(); }

    // Steps by dt seconds now, whether enabled or not: for code that drives a player by hand.
    void Advance(float dt) { playback_.Advance(dt); }

    std::string DefaultClip;
    bool PlayAutomatically = false;  // plays DefaultClip each time the player is enabled
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;

    int ExecutionOrder() const override { return kAnimatorExecutionOrder; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::shared_ptr<const AnimClip> Shared(const std::string& name) const;

    SceneAnimationTarget target_{*this};
    ClipPlayback playback_{&target_};
    std::vector<std::shared_ptr<const AnimClip>> clips_;
};

}  // namespace engine
