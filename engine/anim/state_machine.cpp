/*
 * Turns the controller's names into indices and pointers once, in the constructor, so that a step
 * compares numbers instead of strings. After that info_ holds the fixed description of the layers
 * and states, while params_ and layers_ hold what changes as the machine runs. Setters change
 * params_, and Advance walks the layers in order, reading those values for speeds and conditions
 * and sending samples and events to the target. Play, Reset and transitions all switch state
 * through Enter, whose entry counter tells a running step that an event handler has moved the
 * layer.
 */
#include "engine/anim/state_machine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// CurrentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;


// How many of the points ExitTime + k (k = 0, 1, ...) lie at or before / strictly before normalised time n.
double PointsUpTo(double exitTime, double n) {
    // With exitTime 0.75 and n 2.0 this is floor(1.25) + 1 = 2, for the points 0.75 and 1.75.
    return n < exitTime ? 0.0 : std::floor(n - exitTime) + 1;
}
double PointsBefore(double exitTime, double n) {
    // A point exactly at n is left out: exitTime 0.75 and n 1.75 give ceil(1.0) = 1, where
    // PointsUpTo gives 2.
    return n <= exitTime ? 0.0 : std::ceil(n - exitTime);
}

}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller,
                                           AnimationTarget* target)
    : controller_(std::move(controller)), target_(target) {
    // Both checks come before any binding, because the code below indexes with the results of
    // ParamIndex and StateIndex without testing for -1.
    if (!controller_) throw AnimDataError("animator: no controller");
    if (std::string problem = FindControllerProblem(*controller_); !problem.empty())
        throw AnimDataError("animator controller: " + problem);

    for (const AnimLayer& layer : controller_->Layers) {
        LayerInfo li;
        for (size_t s = 0; s < layer.States.size(); ++s) {
            const AnimState& st = layer.States[s];
            StateInfo si;
            si.state = &st;
            si.clip = st.Clip.empty() ? nullptr : controller_->FindClip(st.Clip);
            si.speedParam = st.SpeedParameter.empty() ? -1 : ParamIndex(st.SpeedParameter);
            if (si.clip) SortClipEvents(*si.clip, si.events);
            li.states.push_back(std::move(si));
            if (st.Name == layer.DefaultState) li.defaultState = static_cast<int>(s);
        }
        // The layer has to be in info_ before its transitions are bound: StateIndex searches
        // info_[l], and a transition may lead to a state listed after its own.
        info_.push_back(std::move(li));
        int l = static_cast<int>(info_.size()) - 1;
        for (const AnimTransition& t : layer.Transitions) {
            Link link = Bind(l, t);
            if (t.From == kAnyState) {
                info_[l].anyState.push_back(std::move(link));
            } else {
                info_[l].states[StateIndex(l, t.From)].links.push_back(std::move(link));
            }
        }
    }
    layers_.resize(info_.size());
    Reset();
}

void AnimatorStateMachine::SetTarget(AnimationTarget* target) {
    // A binding holds what the old target found for the clip's tracks, so it must not be used to
    // write through the new one.
    for (LayerInfo& li : info_)
        for (StateInfo& s : li.states)
            if (s.binding) s.binding->Reset();
    target_ = target;
}

// The link points into the controller's own transitions and conditions, which controller_ keeps
// alive as long as the machine.
AnimatorStateMachine::Link AnimatorStateMachine::Bind(int layer, const AnimTransition& t) const {
    // The controller has been checked, so every name here resolves.
    Link link{&t, StateIndex(layer, t.To), {}};
    for (const AnimCondition& c : t.Conditions) {
        int p = ParamIndex(c.Parameter);
        link.conditions.push_back({&c, p, controller_->Parameters[p].Type});
    }
    return link;
}

void AnimatorStateMachine::Reset() {
    // Values are rebuilt in the order of the controller's Parameters, so the indices stored in
    // links and speedParam stay right. Bindings and the set of names already logged are kept.
    params_.clear();
    for (const AnimParam& p : controller_->Parameters)
        params_.push_back({p.DefaultBool, p.DefaultFloat, p.DefaultInt});
    for (size_t l = 0; l < layers_.size(); ++l) Enter(static_cast<int>(l), info_[l].defaultState, 0.0);
}

int AnimatorStateMachine::ParamIndex(const std::string& name) const {
    const auto& ps = controller_->Parameters;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The key is the name alone, so a second mistake with the same name is not logged, even when it
// comes from a different call.
void AnimatorStateMachine::Report(const std::string& name, const std::string& message) const {
    // Parameters are set every frame; one line per name is enough to find the typo.
    if (reported_.insert(name).second) log::Error("anim", message);
}

// The pointer leads into params_, which Reset rebuilds, so use it at once and don't keep it.
const AnimatorStateMachine::ParamValue* AnimatorStateMachine::Param(const std::string& name,
                                                                    AnimParamType type, const char* what,
                                                                    bool orTrigger) const {
    int i = ParamIndex(name);
    if (i < 0) {
        Report(name, fmt::format("{}: the animator has no parameter \"{}\"", what, name));
        return nullptr;
    }
    AnimParamType actual = controller_->Parameters[i].Type;
    bool fits = actual == type || (orTrigger && actual == AnimParamType::Trigger);
    if (!fits) {
        Report(name, fmt::format("{}: parameter \"{}\" is a {}", what, name, ParamTypeName(actual)));
        return nullptr;
    }
    return &params_[i];
}

AnimatorStateMachine::ParamValue* AnimatorStateMachine::Param(const std::string& name, AnimParamType type,
                                                              const char* what) {
    return const_cast<ParamValue*>(std::as_const(*this).Param(name, type, what, false));
}

bool AnimatorStateMachine::HasParameter(const std::string& name) const {
    return ParamIndex(name) >= 0;
}

void AnimatorStateMachine::SetTrigger(const std::string& name) {
    // The trigger stays set across steps until a transition that names it is taken, or
    // ResetTrigger or Reset clears it.
    if (ParamValue* p = Param(name, AnimParamType::Trigger, "SetTrigger")) p->b = true;
}
void AnimatorStateMachine::ResetTrigger(const std::string& name) {
    if (ParamValue* p = Param(name, AnimParamType::Trigger, "ResetTrigger")) p->b = false;
}
void AnimatorStateMachine::SetBool(const std::string& name, bool value) {
    if (ParamValue* p = Param(name, AnimParamType::Bool, "SetBool")) p->b = value;
}
bool AnimatorStateMachine::GetBool(const std::string& name) const {
    const ParamValue* p = Param(name, AnimParamType::Bool, "GetBool", true);
    return p && p->b;
}
void AnimatorStateMachine::SetFloat(const std::string& name, float value) {
    if (ParamValue* p = Param(name, AnimParamType::Float, "SetFloat")) p->f = value;
}
float AnimatorStateMachine::GetFloat(const std::string& name) const {
    const ParamValue* p = Param(name, AnimParamType::Float, "GetFloat", false);
    return p ? p->f : 0.0f;
}
void AnimatorStateMachine::SetInteger(const std::string& name, int value) {
    if (ParamValue* p = Param(name, AnimParamType::Int, "SetInteger")) p->i = value;
}
int AnimatorStateMachine::GetInteger(const std::string& name) const {
    const ParamValue* p = Param(name, AnimParamType::Int, "GetInteger", false);
    return p ? p->i : 0;
}

int AnimatorStateMachine::StateIndex(int layer, const std::string& name) const {
    const auto& states = info_[layer].states;
    for (size_t s = 0; s < states.size(); ++s)
        if (states[s].state->Name == name) return static_cast<int>(s);
    return -1;
}

// Nothing is sampled here. The counter goes up even when the state is the one already playing, so
// a restart from inside an event handler is noticed too.
void AnimatorStateMachine::Enter(int layer, int state, double time) {
    LayerRuntime& rt = layers_[layer];
    rt.state = state;
    rt.time = time;
    rt.fresh = true;
    ++rt.entries;
}

bool AnimatorStateMachine::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) {
        log::ErrorF("anim", "Play(\"{}\"): no layer {}", stateName, layer);
        return false;
    }
    int s = StateIndex(layer, stateName);
    if (s < 0) {
        log::ErrorF("anim", "Play: layer \"{}\" has no state \"{}\"", controller_->Layers[layer].Name,
                    stateName);
        return false;
    }
    // This test must come before the clean-up below, which would turn the infinite default into 0
    // and restart the state.
    if (normalizedTime == kPlayWithoutRestart && layers_[layer].state == s) return true;
    const AnimClip* clip = info_[layer].states[s].clip;
    // NaN, infinities and negative times start the state at 0. Otherwise 0.5 on a 2 second clip
    // enters at 1.0 second.
    double n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    Enter(layer, s, clip ? n * clip->Length : 0.0);
    return true;
}

const std::string& AnimatorStateMachine::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return kNoState;
    return info_[layer].states[layers_[layer].state].state->Name;
}

float AnimatorStateMachine::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const StateInfo& s = info_[layer].states[layers_[layer].state];
    return s.clip ? static_cast<float>(ClipNormalizedTime(*s.clip, layers_[layer].time)) : 1.0f;
}

AnimatorStateInfo AnimatorStateMachine::CurrentStateInfo(int layer) const {
    AnimatorStateInfo out;
    if (layer < 0 || layer >= LayerCount()) return out;
    const StateInfo& s = info_[layer].states[layers_[layer].state];
    out.Name = s.state->Name;
    out.NormalizedTime = NormalizedTime(layer);
    out.Length = s.clip ? s.clip->Length : 0.0f;
    out.Loop = s.clip && s.clip->Loop;
    return out;
}

bool AnimatorStateMachine::IsInState(const std::string& stateName, int layer) const {
    return layer >= 0 && layer < LayerCount() && CurrentStateName(layer) == stateName;
}

// All conditions must hold, so a link without conditions passes. Triggers are kept in b like
// bools, and If and IfNot read them there.
bool AnimatorStateMachine::ConditionsHold(const Link& link) const {
    for (const BoundCondition& bc : link.conditions) {
        const ParamValue& v = params_[bc.param];
        const AnimCondition& c = *bc.condition;
        double x = bc.type == AnimParamType::Int ? v.i : v.f;
        bool ok = false;
        switch (c.Mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = x > c.Threshold;
                break;
            case ConditionMode::Less:
                ok = x < c.Threshold;
                break;
            case ConditionMode::Equals:
                ok = x == c.Threshold;
                break;
            case ConditionMode::NotEqual:
                ok = x != c.Threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// A looping clip with ExitTime below 1 gives one chance per loop; in the other cases the test
// stays true once the time is past ExitTime.
bool AnimatorStateMachine::ExitTimeReached(const AnimTransition& t, const StateInfo& s, double from,
                                           double to, bool fresh) const {
    if (!t.HasExitTime) return true;
    if (!s.clip) return true;  // nothing to wait for
    double n0 = ClipNormalizedTime(*s.clip, from), n1 = ClipNormalizedTime(*s.clip, to);
    bool repeats = s.clip->Loop && s.clip->Length > 0 && t.ExitTime < 1.0f;
    if (!repeats) return n1 >= t.ExitTime;
    // Once per loop: only in the step that crosses ExitTime + k.
    double before = fresh ? PointsBefore(t.ExitTime, n0) : PointsUpTo(t.ExitTime, n0);
    return PointsUpTo(t.ExitTime, n1) > before;
}

// The first link that passes wins. Nothing is changed here; the caller consumes the triggers. If
// the conditions fail in the step that crosses a looping clip's exit point, the link has to wait
// for the next loop.
const AnimatorStateMachine::Link* AnimatorStateMachine::FindTransition(int layer, double from, double to,
                                                                       bool fresh) const {
    const LayerInfo& li = info_[layer];
    int current = layers_[layer].state;
    const StateInfo& s = li.states[current];
    for (const Link& link : li.anyState) {
        // Without this, an Any State link whose conditions keep holding would restart its own
        // state on each step.
        if (link.to == current && !link.transition->CanTransitionToSelf) continue;
        if (ConditionsHold(link) && ExitTimeReached(*link.transition, s, from, to, fresh)) return &link;
    }
    for (const Link& link : s.links)
        if (ConditionsHold(link) && ExitTimeReached(*link.transition, s, from, to, fresh)) return &link;
    return nullptr;
}

bool AnimatorStateMachine::FireEvents(int layer, const std::vector<const AnimEvent*>& events) {
    // Comparing entry counts rather than states also catches a handler that replays the same
    // state.
    unsigned entries = layers_[layer].entries;
    for (const AnimEvent* e : events) {
        // Read again for each event, since a handler may take the target away. The layer has not
        // moved then, so the step goes on to its transitions.
        if (!target_) break;
        target_->FireEvent(e->Function, e->Arg);
        if (layers_[layer].entries != entries) return false;
    }
    return true;
}

bool AnimatorStateMachine::FireCrossed(int layer, const StateInfo& s, double from, double to, bool fresh) {
    // Taken out while handlers run, which may step this machine again.
    std::vector<const AnimEvent*> events = std::move(crossed_);
    // A moved-from vector has no promised contents, so the list is cleared before use. A nested
    // step finds crossed_ taken and fills a list of its own.
    events.clear();
    CollectClipEvents(*s.clip, s.events, from, to, fresh, events);
    bool stayed = FireEvents(layer, events);
    crossed_ = std::move(events);
    return stayed;
}

void AnimatorStateMachine::Sample(StateInfo& s, double time) {
    if (target_) SampleClip(*s.clip, time, *target_, s.binding);
}

// The references stay good while handlers run, because info_ and layers_ are not resized after
// construction.
void AnimatorStateMachine::AdvanceLayer(int layer, double dt) {
    LayerRuntime& rt = layers_[layer];
    StateInfo& s = info_[layer].states[rt.state];
    double speed = s.state->Speed;
    // A negative or NaN parameter counts as 0. With Speed 1.5, a parameter of 2 and dt 0.1, the
    // state moves on by 0.3 seconds.
    if (s.speedParam >= 0) speed *= std::max(0.0f, params_[s.speedParam].f);
    // An infinite or NaN speed would get into rt.time and stay there for the following steps.
    if (!std::isfinite(speed)) speed = 0.0;
    double from = rt.time, to = rt.time + dt * speed;
    bool fresh = rt.fresh;
    // Stored before any handler runs: a handler's Play sets time and fresh itself, and writing
    // them later would undo it.
    rt.time = to;
    rt.fresh = false;

    if (s.clip) {
        Sample(s, to);
        if (!FireCrossed(layer, s, from, to, fresh)) return;
    }

    const Link* link = FindTransition(layer, from, to, fresh);
    if (!link) return;
    // Triggers are cleared when the link is taken, so those of a link that failed stay set.
    // Parameters are shared, so layers stepped later in the same Advance no longer see these.
    for (const BoundCondition& c : link->conditions)
        if (c.type == AnimParamType::Trigger) params_[c.param].b = false;
    Enter(layer, link->to, 0.0);
    // The new state is sampled right here, so the next step must not count as its first, or its
    // events at 0 would fire twice.
    rt.fresh = false;
    StateInfo& next = info_[layer].states[rt.state];
    if (!next.clip) return;
    Sample(next, 0.0);
    // An empty step marked fresh picks out the events at exactly 0. The result is not needed, as
    // nothing follows in this step.
    FireCrossed(layer, next, 0.0, 0.0, true);
}

void AnimatorStateMachine::Advance(float dt) {
    double step = std::isfinite(dt) && dt > 0 ? dt : 0.0;
    // Layers run in order, so where two write the same property through the target, the later
    // layer's value is written last.
    for (int l = 0; l < LayerCount(); ++l) AdvanceLayer(l, step);
}

}  // namespace engine
