// An animator controller as plain data: parameters, and layers of states joined by transitions.
// Build one in code or read it with LoadAnimatorController (anim_json.h); an Animator plays it.
// Layers are played in order and a later layer's writes win over an earlier one's.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

// A transition from this "state" leaves whatever state the layer is in.
inline constexpr const char* kAnyState = "Any State";

enum class AnimParamType { Trigger, Bool, Float, Int };
// "trigger", "bool", "float" or "int": the name in data files and messages.
const char* ParamTypeName(AnimParamType type);

struct AnimParam {
    std::string Name;
    AnimParamType Type = AnimParamType::Float;
    bool DefaultBool = false;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;

    bool operator==(const AnimParam&) const = default;
};

enum class ConditionMode {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Greater,   // float or int > Threshold
    Less,      // float or int < Threshold
    Equals,    // int == Threshold
    NotEqual,  // int != Threshold
};

struct AnimCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0.0f;

    bool operator==(const AnimCondition&) const = default;
};

struct AnimTransition {
    std::string From;  // a state's name or kAnyState
    std::string To;
    std::vector<AnimCondition> Conditions;
    // With an exit time the transition also waits for playback to reach ExitTime (normalised). Below 1 on
    // a looping state it can happen once per loop, when playback crosses that point; otherwise it holds
    // from that point on.
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    // Cross-fade length in seconds. Switches are instant for now; the value is kept for data round trips.
    float Duration = 0.0f;
    // Only matters for Any State transitions: whether they may restart the state they would leave.
    // Off by default, or a bool condition would restart the state every frame and freeze it at its start.
    bool CanTransitionToSelf = false;

    AnimTransition& When(std::string parameter, ConditionMode mode = ConditionMode::If, float threshold = 0);
    AnimTransition& WithExitTime(float exitTime);

    bool operator==(const AnimTransition&) const = default;
};

struct AnimState {
    std::string Name;
    std::string Clip;  // a clip of the controller by name; "" = a state that animates nothing
    float Speed = 1.0f;
    // A float parameter that multiplies Speed each step ("" = none), so code can pace a state, e.g. an
    // attack that quickens with the number of shots. Negative values count as 0.
    std::string SpeedParameter;

    bool operator==(const AnimState&) const = default;
};

struct AnimLayer {
    std::string Name;
    std::vector<AnimState> States;
    std::vector<AnimTransition> Transitions;
    std::string DefaultState;  // "" = the first state

    AnimLayer& AddState(std::string name, std::string clip, float speed = 1.0f,
                        std::string speedParameter = "");
    AnimTransition& AddTransition(std::string from, std::string to);

    bool operator==(const AnimLayer&) const = default;
};

struct AnimatorController {
    std::vector<AnimParam> Parameters;
    std::vector<AnimClip> Clips;
    std::vector<AnimLayer> Layers;

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddClip(AnimClip clip);
    AnimLayer& AddLayer(std::string name);

    const AnimParam* FindParameter(const std::string& name) const;
    const AnimClip* FindClip(const std::string& name) const;

    bool operator==(const AnimatorController&) const = default;
};

// The first thing wrong with a controller (unknown states, clips or parameters, conditions that do not
// fit their parameter's type, duplicate names, bad numbers), or "" when it is sound.
std::string FindControllerProblem(const AnimatorController& controller);

}  // namespace engine
