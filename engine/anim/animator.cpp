/*
 * Puts a frame-driven component around an AnimatorStateMachine, which exists only while a
 * controller is set. Parameter and state calls are forwarded to that machine, and LateUpdate steps
 * it through Advance with the delta time the update mode selects. Advance raises stepping_ for as
 * long as the machine runs, and SetController refuses to swap the machine during that time.
 */
#include "engine/anim/animator.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // An event fired from Advance runs while machine_ is still executing, so replacing it here
    // would destroy the object under its own call.
    if (stepping_)
        throw std::logic_error("Animator::SetController was called from one of its own animation events");
    if (!controller) {
        machine_.reset();
        return;
    }
    // Built before the old one goes, so a bad controller leaves the animator as it was.
    auto machine = std::make_unique<AnimatorStateMachine>(std::move(controller), &target_);
    machine_ = std::move(machine);
    // Rearms the log, so losing this controller later is reported once more.
    reportedMissing_ = false;
}

bool Animator::Ready(const char* what) const {
    if (machine_) return true;
    if (!reportedMissing_) {
        reportedMissing_ = true;
        log::ErrorF("anim", "{}: {} has no controller", what, DescribeComponent(*this));
    }
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    if (Ready("SetTrigger")) machine_->SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (Ready("ResetTrigger")) machine_->ResetTrigger(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Ready("SetBool")) machine_->SetBool(name, value);
}
bool Animator::GetBool(const std::string& name) const {
    return Ready("GetBool") && machine_->GetBool(name);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Ready("SetFloat")) machine_->SetFloat(name, value);
}
float Animator::GetFloat(const std::string& name) const {
    return Ready("GetFloat") ? machine_->GetFloat(name) : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Ready("SetInteger")) machine_->SetInteger(name, value);
}
int Animator::GetInteger(const std::string& name) const {
    return Ready("GetInteger") ? machine_->GetInteger(name) : 0;
}
// Skips Ready, so asking without a controller gives false and logs nothing.
bool Animator::HasParameter(const std::string& name) const {
    return machine_ && machine_->HasParameter(name);
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    return Ready("Play") && machine_->Play(stateName, layer, normalizedTime);
}

void Animator::Rebind() {
    if (machine_) machine_->Reset();
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
    return machine_ ? machine_->CurrentStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInState(const std::string& stateName, int layer) const {
    return machine_ && machine_->IsInState(stateName, layer);
}

void Animator::Advance(float dt) {
    if (!machine_) return;
    stepping_ = true;
    try {
        machine_->Advance(dt);
    } catch (...) {
        // Without this, one throwing event would leave the flag set and every later SetController
        // call would throw.
        stepping_ = false;
        throw;
    }
    stepping_ = false;
}

void Animator::OnEnable() {
    // A pooled object comes back as new: its animator starts over, as it did when first enabled.
    if (enabledBefore_ && !KeepStateOnDisable) Rebind();
    // The first enable does not rebind, so parameters set or states played before it survive.
    enabledBefore_ = true;
}

void Animator::LateUpdate() {
    const Time& time = GetEngine().GetTime();
    Advance(UpdateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace engine
