// What the scene offers animation, and the target that writes clips into it.
//   ColorTarget             a component that shows a colour; colour tracks write through it
//   AnimatedFloats          a component with float properties that Custom tracks set by name
//   AnimationEventReceiver  a component with operations that clip events call by name
//   SceneAnimationTarget    the AnimationTarget of an animator or clip player: tracks write into its
//                           object or a child found by path, events go to its object's receivers
#pragma once

#include "engine/core/color_target.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/math.h"

namespace engine {

class Component;
class Object;

// Renderers, UI graphics and labels implement this so clips can tint and fade them.

// A component exposes a float to clips by registering a setter, usually in its constructor:
//   Glow() { RegisterAnimatedFloat("intensity", [this](float v) { intensity = v; }); }
class AnimatedFloats {
  public:
    virtual ~AnimatedFloats() = default;
    // False when this component has no property by that name.
    bool SetAnimatedFloat(std::string_view name, float value);
    bool HasAnimatedFloat(std::string_view name) const;
    // Where the property by that name is kept, or -1: a binding finds it once and then sets it by
    // place. A place stays good for the component's life, since properties are never taken away.
    int AnimatedFloatIndex(std::string_view name) const;
    void SetAnimatedFloatAt(int index, float value) { floats_[size_t(index)].second(value); }

  protected:
    void RegisterAnimatedFloat(std::string name, std::function<void(float)> setter);

  private:
    std::vector<std::pair<std::string, std::function<void(float)>>> floats_;
};

// A component names the operations its clips may call, usually in its constructor:
//   Monster() { RegisterAnimationEvent("DoAttack", [this] { DoAttack(); }); }
// An event goes to every receiver on the animated object that has the operation, disabled ones too.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // False when this component has no operation by that name.
    bool ReceiveAnimationEvent(std::string_view function, const AnimEventArg& arg);
    bool HasAnimationEvent(std::string_view function) const;

  protected:
    void RegisterAnimationEvent(std::string function, std::function<void()> handler);
    void RegisterAnimationEvent(std::string function, std::function<void(const AnimEventArg&)> handler);

  private:
    std::vector<std::pair<std::string, std::function<void(const AnimEventArg&)>>> handlers_;
};

// Writes into the owner's object tree. A player's clip finds its tracks' targets once, when it is
// first written, and again whenever the owner's subtree has changed (Object::HierarchyVersion), so
// children created, renamed or destroyed later are found as they are, as a lookup on every write
// would find them; SetFloat and SetActive look their path up on each call. Events go to the
// receivers on the owner's object, looked up again likewise. A missing child, colour or property,
// and an event nobody takes, is logged once per name and otherwise skipped. An exception from an
// event handler is logged against the receiving component and goes no further.
class SceneAnimationTarget : public AnimationTarget {
  public:
    explicit SceneAnimationTarget(const Component& owner) : owner_(&owner) {}

    void SetFloat(const std::string& path, AnimProperty property, const std::string& name,
                  float value) override;
    void SetActive(const std::string& path, bool active) override;
    void FireEvent(const std::string& function, const AnimEventArg& arg) override;
    void WriteClip(const AnimClip& clip, float t, std::unique_ptr<ClipBinding>& binding) override;

  private:
    class TrackTargets;
    // A component offering floats, with the place of the track's property in it (-1: not there
    // when bound, so it is looked up by name on each write).
    struct BoundFloat {
        AnimatedFloats* floats;
        int index;
    };
    struct Receiver {
        AnimationEventReceiver* receiver;
        Component* component;
    };

    Object* Resolve(const std::string& path);
    void Bind(const AnimClip& clip, TrackTargets& targets);
    // One track's value into an object found for its path; colour and floats are what that object
    // offers (floats: count of them from first). reported says the track's failure was logged.
    void Write(Object& o, const std::string& path, AnimProperty property, const std::string& name,
               float value, ColorTarget* colour, const BoundFloat* floats, size_t count, bool& reported);
    void ReportMissingPath(const std::string& path);
    // True the first time for each key (built in key_): clips write every frame, and one line per
    // missing thing is enough to find the authoring mistake.
    bool FirstReport();

    const Component* owner_;
    std::set<std::string> reported_;
    std::string key_;
    std::vector<Receiver> receivers_;
    uint64_t receiversVersion_ = 0;
    bool receiversValid_ = false;
    bool writing_ = false;
};

}  // namespace engine
