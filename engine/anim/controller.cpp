/*
 * Builds animator controllers through chained calls and checks a finished one for mistakes. The
 * Add methods append without checking anything, so a controller may be inconsistent while it is
 * put together; FindControllerProblem then goes through parameters, clips and layers in that order
 * and returns the first problem as text. States, clips and parameters are tied together by name,
 * and lookups are linear searches that return the first match, so a duplicate name would hide the
 * later entry.
 */
#include "engine/anim/controller.h"

#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>

namespace engine {

const char* ParamTypeName(AnimParamType type) {
    switch (type) {
        case AnimParamType::Trigger:
            return "trigger";
        case AnimParamType::Bool:
            return "bool";
        case AnimParamType::Float:
            return "float";
        case AnimParamType::Int:
            return "int";
    }
    // Reached only by a value outside the enum.
    return "?";
}

AnimTransition& AnimTransition::When(std::string parameter, ConditionMode mode, float threshold) {
    Conditions.push_back({std::move(parameter), mode, threshold});
    return *this;
}

AnimTransition& AnimTransition::WithExitTime(float exitTime) {
    HasExitTime = true;
    ExitTime = exitTime;
    return *this;
}

AnimLayer& AnimLayer::AddState(std::string name, std::string clip, float speed, std::string speedParameter) {
    States.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter)});
    return *this;
}

// The returned reference lets When and WithExitTime be chained onto the new transition. It points
// into Transitions, so the next AddTransition may leave it dangling.
AnimTransition& AnimLayer::AddTransition(std::string from, std::string to) {
    Transitions.push_back({});
    Transitions.back().From = std::move(from);
    Transitions.back().To = std::move(to);
    return Transitions.back();
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    Parameters.push_back({std::move(name), AnimParamType::Trigger});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimParam p{std::move(name), AnimParamType::Bool};
    p.DefaultBool = defaultValue;
    Parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimParam p{std::move(name), AnimParamType::Float};
    p.DefaultFloat = defaultValue;
    Parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimParam p{std::move(name), AnimParamType::Int};
    p.DefaultInt = defaultValue;
    Parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddClip(AnimClip clip) {
    Clips.push_back(std::move(clip));
    return *this;
}

// The reference points into Layers: finish one layer before adding the next, since growing the
// vector may move them all.
AnimLayer& AnimatorController::AddLayer(std::string name) {
    Layers.push_back({});
    Layers.back().Name = std::move(name);
    return Layers.back();
}

// The result points into Parameters and may dangle once another parameter is added.
const AnimParam* AnimatorController::FindParameter(const std::string& name) const {
    for (const AnimParam& p : Parameters)
        if (p.Name == name) return &p;
    return nullptr;
}

const AnimClip* AnimatorController::FindClip(const std::string& name) const {
    for (const AnimClip& c : Clips)
        if (c.Name == name) return &c;
    return nullptr;
}

namespace {

// Pairs each parameter type with the tests that make sense for it. Equals, for example, fits an
// int but not a float.
bool ModeFits(AnimParamType type, ConditionMode mode) {
    switch (type) {
        case AnimParamType::Trigger:
            return mode == ConditionMode::If;
        case AnimParamType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimParamType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimParamType::Int:
            // Leaves Greater, Less, Equals and NotEqual.
            return mode != ConditionMode::If && mode != ConditionMode::IfNot;
    }
    return false;
}

std::string LayerProblem(const AnimatorController& c, const AnimLayer& layer) {
    std::string where = fmt::format("layer \"{}\"", layer.Name);
    if (layer.States.empty()) return where + ": has no states";
    // Filled completely before the default state and the transitions are checked, so a transition
    // may name a state listed anywhere in the layer.
    std::set<std::string> states;
    for (const AnimState& s : layer.States) {
        // A state named like kAnyState could not be told apart from the wildcard source of a
        // transition.
        if (s.Name.empty() || s.Name == kAnyState)
            return fmt::format("{}: a state may not be called \"{}\"", where, s.Name);
        if (!states.insert(s.Name).second) return fmt::format("{}: two states called \"{}\"", where, s.Name);
        if (!s.Clip.empty() && !c.FindClip(s.Clip))
            return fmt::format("{}: state \"{}\" plays unknown clip \"{}\"", where, s.Name, s.Clip);
        // The finite test is needed beside the comparison, because NaN < 0 is false. A speed of 0
        // is allowed.
        if (!std::isfinite(s.Speed) || s.Speed < 0)
            return fmt::format("{}: state \"{}\" has speed {}, it must be >= 0", where, s.Name, s.Speed);
        if (!s.SpeedParameter.empty()) {
            const AnimParam* p = c.FindParameter(s.SpeedParameter);
            if (!p || p->Type != AnimParamType::Float)
                return fmt::format(
                    "{}: state \"{}\" takes its speed from \"{}\", which is not a float parameter", where,
                    s.Name, s.SpeedParameter);
        }
    }
    // An empty default means the first state, which exists because a layer without states was
    // turned away above.
    if (!layer.DefaultState.empty() && !states.count(layer.DefaultState))
        return fmt::format("{}: default state \"{}\" is not one of its states", where, layer.DefaultState);
    for (size_t i = 0; i < layer.Transitions.size(); ++i) {
        const AnimTransition& t = layer.Transitions[i];
        // The index counts from 0, in the order the transitions were added.
        std::string tw = fmt::format("{}: transition {} (\"{}\" -> \"{}\")", where, i, t.From, t.To);
        // The wildcard is accepted as a source only; a target must be a real state.
        if (t.From != kAnyState && !states.count(t.From)) return tw + ": unknown source state";
        if (!states.count(t.To)) return tw + ": unknown target state";
        // ExitTime is checked only when it is in use; Duration below is checked in each case.
        if (t.HasExitTime && (!std::isfinite(t.ExitTime) || t.ExitTime < 0))
            return tw + ": exit time must be a number >= 0";
        if (!std::isfinite(t.Duration) || t.Duration < 0) return tw + ": duration must be a number >= 0";
        if (t.Conditions.empty() && !t.HasExitTime)
            return tw + ": needs a condition or an exit time, or it would fire every frame";
        for (const AnimCondition& cond : t.Conditions) {
            const AnimParam* p = c.FindParameter(cond.Parameter);
            if (!p) return fmt::format("{}: unknown parameter \"{}\"", tw, cond.Parameter);
            if (!ModeFits(p->Type, cond.Mode))
                return fmt::format("{}: this test does not fit parameter \"{}\"'s type", tw, cond.Parameter);
            if (!std::isfinite(cond.Threshold))
                return fmt::format("{}: threshold for \"{}\" is not a number", tw, cond.Parameter);
            // Thresholds are stored as floats, so one for an int must be whole and within 2.0e9,
            // which keeps it inside the range of a 32-bit int. 3.0 passes, 2.5 fails because trunc
            // gives 2, and 3.0e9 fails on size.
            if (p->Type == AnimParamType::Int &&
                (cond.Threshold != std::trunc(cond.Threshold) || std::fabs(cond.Threshold) > 2.0e9f))
                return fmt::format("{}: threshold for int \"{}\" must be a whole number", tw, cond.Parameter);
        }
    }
    return "";
}

}  // namespace

std::string FindControllerProblem(const AnimatorController& controller) {
    if (controller.Layers.empty()) return "has no layers";
    std::set<std::string> names;
    for (const AnimParam& p : controller.Parameters) {
        if (p.Name.empty()) return "a parameter has no name";
        if (!names.insert(p.Name).second) return fmt::format("two parameters called \"{}\"", p.Name);
    }
    // Parameters and clips have separate name spaces, so a clip may share its name with a
    // parameter.
    names.clear();
    for (const AnimClip& clip : controller.Clips) {
        if (clip.Name.empty()) return "a clip has no name";
        if (!names.insert(clip.Name).second) return fmt::format("two clips called \"{}\"", clip.Name);
        if (std::string p = FindClipProblem(clip); !p.empty()) return p;
    }
    // Layers come last because their states and conditions look up clips and parameters, whose
    // names are known to be unique by now.
    for (const AnimLayer& layer : controller.Layers)
        if (std::string p = LayerProblem(controller, layer); !p.empty()) return p;
    return "";
}

}  // namespace engine
