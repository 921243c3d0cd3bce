// The running state machine of one animator, free of the scene: it plays an AnimatorController's
// layers, switches states on its parameters, and writes the current clips' values and events into an
// AnimationTarget. The Animator component drives one with the frame's time.
//
// One Advance per layer: move the current state on by dt * speed, sample its clip, fire the events it
// crossed, then take at most one transition (Any State transitions first, then the state's own, each
// in the order written). A transition consumes the triggers in its conditions. The state it enters
// starts at 0: it is sampled at once and its events at exactly 0 fire at once. A state entered through
// Play is sampled on the next Advance, whose events include those at the start time.
// Event handlers may call back into the machine (set parameters, Play); once a handler has switched a
// layer's state, the rest of that layer's step is dropped.
#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace engine {

// Play's default time: a state that is already playing goes on undisturbed, any other starts at 0.
inline constexpr float kPlayWithoutRestart = -std::numeric_limits<float>::infinity();

struct AnimatorStateInfo {
    std::string Name;
    // Not wrapped: 2.25 is a quarter into the third loop. Clipless or zero-length states report 1.
    float NormalizedTime = 0.0f;
    float Length = 0.0f;  // the clip's length in seconds, 0 for a clipless state
    bool Loop = false;

    bool IsName(std::string_view name) const { return Name == name; }
};

class AnimatorStateMachine {
  public:
    // Throws AnimDataError when the controller has a problem (see FindControllerProblem).
    explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller,
                                  AnimationTarget* target = nullptr);

    // The target is not owned; nullptr keeps time running without writing anything.
    void SetTarget(AnimationTarget* target);
    const AnimatorController& Controller() const { return *controller_; }
    const std::shared_ptr<const AnimatorController>& SharedController() const { return controller_; }

    // Unknown names and type mismatches are logged once per name and otherwise ignored.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // also reads whether a trigger is set
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Plays a state now. With the default time a state that is already playing goes on; with a
    // normalised time (0 = start, 0.5 = halfway) the state (re)starts there, so Play("Attack", 0, 0)
    // restarts an attack. False, with a logged error, when the layer or state does not exist.
    bool Play(const std::string& stateName, int layer = 0, float normalizedTime = kPlayWithoutRestart);
    // Back to default parameter values and every layer's default state.
    void Reset();

    // Negative or non-finite steps count as 0.
    void Advance(float dt);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // "" for a layer that does not exist.
    const std::string& CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    AnimatorStateInfo CurrentStateInfo(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const;

  private:
    struct ParamValue {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    struct LayerRuntime {
        int state = 0;
        double time = 0.0;     // seconds in the state, not wrapped
        bool fresh = true;     // not yet sampled since entering the state
        unsigned entries = 0;  // counts state entries so callbacks that switch state can be noticed
    };
    struct BoundCondition {
        const AnimCondition* condition = nullptr;
        int param = 0;
        AnimParamType type = AnimParamType::Float;
    };
    struct Link {
        const AnimTransition* transition = nullptr;
        int to = 0;
        std::vector<BoundCondition> conditions;
    };
    struct StateInfo {
        const AnimState* state = nullptr;
        const AnimClip* clip = nullptr;  // nullptr for a clipless state
        int speedParam = -1;
        std::vector<Link> links;
        std::vector<const AnimEvent*> events;  // the clip's events in playback order
        std::unique_ptr<ClipBinding> binding;  // the clip's tracks as the target found them
    };
    struct LayerInfo {
        std::vector<StateInfo> states;
        std::vector<Link> anyState;
        int defaultState = 0;
    };

    int ParamIndex(const std::string& name) const;
    ParamValue* Param(const std::string& name, AnimParamType type, const char* what);
    const ParamValue* Param(const std::string& name, AnimParamType type, const char* what,
                            bool orTrigger) const;
    void Report(const std::string& name, const std::string& message) const;
    int StateIndex(int layer, const std::string& name) const;
    Link Bind(int layer, const AnimTransition& t) const;
    void Enter(int layer, int state, double time);
    void AdvanceLayer(int layer, double dt);
    void Sample(StateInfo& s, double time);
    bool ConditionsHold(const Link& link) const;
    bool ExitTimeReached(const AnimTransition& t, const StateInfo& s, double from, double to,
                         bool fresh) const;
    const Link* FindTransition(int layer, double from, double to, bool fresh) const;
    // Fires events while the layer stays in the state it had; false once a handler switched it.
    bool FireEvents(int layer, const std::vector<const AnimEvent*>& events);
    bool FireCrossed(int layer, const StateInfo& s, double from, double to, bool fresh);

    std::shared_ptr<const AnimatorController> controller_;
    AnimationTarget* target_ = nullptr;
    std::vector<ParamValue> params_;
    std::vector<LayerInfo> info_;
    std::vector<LayerRuntime> layers_;
    std::vector<const AnimEvent*> crossed_;  // kept between steps so stepping does not allocate
    mutable std::set<std::string> reported_;
};

}  // namespace engine
