// The Animator component: plays an AnimatorController on its object. Tracks write into the object and
// its children, events call the operations of its object's AnimationEventReceiver components.
//
// It steps after every Update and the routines (in LateUpdate, before the other LateUpdate calls), so
// parameters set and states played during Update show in the same frame. Normal mode steps by the
// frame's game time, so a time scale of 0 freezes it; UnscaledTime steps by real time, for animation
// that must go on while the game is paused. A disabled animator (or one on an inactive object) stands
// still and keeps what it last wrote; enabled again it starts over from its default states and
// parameter values unless KeepStateOnDisable is set.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/controller.h"
#include "engine/anim/scene_binding.h"
#include "engine/anim/state_machine.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Animators step before the other LateUpdate calls; this is their execution order.
inline constexpr int kAnimatorExecutionOrder = -1000;

class Animator : public Component {
  public:
    Animator() = default;
    // Throws AnimDataError when the controller has a problem (see FindControllerProblem).
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        SetController(std::move(controller));
    }

    // Starts the controller from its defaults; nullptr leaves the animator without one. Throws
    // AnimDataError for a controller with a problem, std::logic_error from inside its own events.
    // The controller is shared, not copied, and must not change while it is played.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return machine_ ? &machine_->Controller() : nullptr; }
    std::shared_ptr<const AnimatorController> SharedController() const {
        return machine_ ? machine_->SharedController() : nullptr;
    }

    // Without a controller these log once and do nothing; see AnimatorStateMachine for the rest.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // With the default time a state already playing goes on and any other starts at 0; with a
    // normalised time the state (re)starts there: Play("Attack", 0, 0) restarts the attack.
    bool Play(const std::string& stateName, int layer = 0, float normalizedTime = kPlayWithoutRestart);
    // Back to the default states and parameter values.
    void Rebind();

    int LayerCount() const { return machine_ ? machine_->LayerCount() : 0; }
    // An empty Name when there is no controller or no such layer.
    AnimatorStateInfo CurrentStateInfo(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const;

    // Steps by dt seconds now, whether enabled or not: for code that drives an animator by hand.
    void Advance(float dt);

    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    bool KeepStateOnDisable = false;

    int ExecutionOrder() const override { return kAnimatorExecutionOrder; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    bool Ready(const char* what) const;

    SceneAnimationTarget target_{*this};
    std::unique_ptr<AnimatorStateMachine> machine_;
    bool enabledBefore_ = false;
    bool stepping_ = false;
    mutable bool reportedMissing_ = false;
};

}  // namespace engine
