// Plays one clip straight into an AnimationTarget, without a state machine, free of the scene; the
// ClipPlayer component drives one with the frame's time. Looping clips play until stopped; others stop
// by themselves after writing their last frame and firing their last events. Event handlers may Play
// or Stop; the rest of that step is then dropped.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

class ClipPlayback {
  public:
    explicit ClipPlayback(AnimationTarget* target = nullptr) : target_(target) {}
    void SetTarget(AnimationTarget* target);

    // Starts (or restarts) a clip at startTime seconds. The clip is sampled on the next Advance, whose
    // events include any at startTime. A clip with a problem (FindClipProblem) is logged and not played.
    void Play(std::shared_ptr<const AnimClip> clip, float startTime = 0.0f);
    // Stops where it is; the values last written stay.
    void Stop();
    bool IsPlaying() const { return playing_; }
    // The clip last played, also after it stopped; nullptr before any.
    const AnimClip* Clip() const { return clip_.get(); }
    // Seconds since the clip started, not wrapped for loops.
    double Time() const { return time_; }

    // Does nothing while stopped; negative or non-finite steps count as 0.
    void Advance(float dt);

  private:
    AnimationTarget* target_ = nullptr;
    std::shared_ptr<const AnimClip> clip_;
    std::unique_ptr<ClipBinding> binding_;       // the clip's tracks as the target found them
    std::vector<const AnimEvent*> sortedEvents_;  // the clip's events in playback order
    std::vector<const AnimEvent*> crossed_;       // kept between steps so stepping does not allocate
    double time_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;
    unsigned starts_ = 0;  // counts Play and Stop calls so handlers that call them can be noticed
};

}  // namespace engine
