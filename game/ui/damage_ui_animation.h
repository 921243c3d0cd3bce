// The damage numbers' one animation, stepped for all of them at once. Every number carries an
// animator with the same controller, which plays a single state; thousands are alive in a busy
// battle, and stepping each animator on its own walks a dozen scattered blocks per number per frame.
// This keeps what each number needs (its clip time and the objects its tracks write) side by side
// and writes the clip into them as the number's animator would have, frame by frame: the same
// values through the same components, standing still while the number is inactive, starting over
// when it is shown again, and not stepping a number before its first frame has begun.
// The numbers' animators stay on their objects, switched off while this steps them.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/anim/scene_binding.h"

namespace engine {
class Object;
}

namespace game {

class DamageUIAnimation {
  public:
    // For the animators that play controller's only layer and only state, stateName, with a clip
    // and nothing else to decide (no transitions, events, speed parameter or activation tracks).
    // Null when the controller asks for more: its animators then step themselves.
    static std::unique_ptr<DamageUIAnimation> For(std::shared_ptr<const engine::AnimatorController> controller,
                                                  const std::string& stateName);

    // True when this can step animator in its place: the same controller, on game time.
    bool Fits(const engine::Animator& animator) const;

    // Takes over animator (which Fits): switches it off and steps its object from now on, its state
    // playing from its start as the animator's default state would. Returns the number's slot.
    int Add(engine::Animator& animator);
    void Remove(int slot);
    // The state (re)starts from its start: Play(state, 0, 0), or the object shown again.
    void Restart(int slot);
    // Whether the number is active and enabled, as its animator would be: it stands still when not.
    void SetActive(int slot, bool active);
    // The animator's first step may run: the frame after it was made has begun.
    void MarkStarted(int slot);

    // One frame of dt seconds of game time for every number.
    void Step(float dt);

    size_t Count() const { return entries_.size() - free_.size(); }

  private:
    struct BoundTrack {
        engine::Object* object = nullptr;
        engine::ColorTarget* colour = nullptr;
        engine::AnimatedFloats* floats = nullptr;  // the first on the object, for Custom tracks
        int index = -1;                            // the property's place in floats, or -1
        bool moreFloats = false;                   // more than one component offers floats
    };
    struct Entry {
        engine::Object* root = nullptr;
        uint64_t version = 0;
        double time = 0.0;
        bool live = false;
        bool active = false;
        bool started = false;
    };

    DamageUIAnimation(std::shared_ptr<const engine::AnimatorController> controller, const engine::AnimClip& clip,
                      double speed);
    void Bind(size_t slot);
    void Write(size_t slot, float t);
    void WriteTrack(const engine::AnimTrack& track, BoundTrack& bound, float value);
    void ReportOnce(const std::string& key, const std::string& message);

    std::shared_ptr<const engine::AnimatorController> controller_;
    const engine::AnimClip* clip_;
    double speed_;
    size_t trackCount_;
    std::vector<Entry> entries_;
    std::vector<BoundTrack> tracks_;  // trackCount_ per entry, in the entry's order
    std::vector<int> free_;
    std::set<std::string> reported_;
};

}  // namespace game
