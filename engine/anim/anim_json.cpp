/*
 * Reads animation curves, clips and controllers from JSON and writes them back, throwing
 * AnimDataError with the place of the trouble when a document does not fit. A loader reads and
 * parses a file, then hands the document down through one reader per level: controller, layer,
 * transition, condition, or clip, track, curve. Each reader gets the place of its value as a
 * string and extends it for its children. A controller's parameters are read before its layers,
 * because the form of a condition depends on its parameter's type. The clip and controller writers
 * check the whole object first and leave out several values that the readers fill in by
 * themselves.
 */
#include "engine/anim/anim_json.h"
#include "engine/core/json_depth.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// A place is written "file: clips[0].tracks[2]"; the root of a document is "file:".
bool IsRoot(const std::string& where) {
    // The emptiness test comes first because back() on an empty string is undefined.
    return !where.empty() && where.back() == ':';
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // A root place already ends in a colon, so only deeper places, and bare file paths, get one
    // added here.
    throw AnimDataError(IsRoot(where) ? fmt::format("{} {}", where, what)
                                      : fmt::format("{}: {}", where, what));
}

std::string At(const std::string& where, size_t index) {
    return fmt::format("{}[{}]", where, index);
}
std::string Field(const std::string& where, const char* key) {
    // A key directly under the root follows a space instead of a dot: "a.json:" and "clips" give
    // "a.json: clips", and a key below that gives "a.json: clips[0].tracks".
    return IsRoot(where) ? fmt::format("{} {}", where, key) : fmt::format("{}.{}", where, key);
}

int WholeNumber(const json& j, const std::string& where) {
    // The parser stores 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!j.is_number_integer()) Fail(where, "expected a whole number");
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a long long would
    // become -1 and pass for an int.
    bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= INT_MAX
                                       : j.get<long long>() >= INT_MIN && j.get<long long>() <= INT_MAX;
    if (!fits) Fail(where, "number out of range");
    return static_cast<int>(j.get<long long>());
}

// Refuses any key outside the allowed list, so a misspelled optional key is reported instead of
// quietly leaving its default in place. A new key must be added to its reader's list as well.
void ExpectObject(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (!known) Fail(where, fmt::format("unknown key \"{}\"", it.key()));
    }
}

const json& ArrayAt(const json& j, const char* key, const std::string& where) {
    // Static, because the function returns a reference that must outlive the call. A missing array
    // thus reads as an empty one and the callers' loops do nothing.
    static const json kEmpty = json::array();
    if (!j.contains(key)) return kEmpty;
    const json& a = j.at(key);
    if (!a.is_array()) Fail(Field(where, key), "expected an array");
    return a;
}

float Number(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    double d = j.get<double>();
    // The limit lies a little below the largest float, about 3.4e38, so the cast cannot produce
    // infinity. That matters for tangents, where infinity means a step.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Fail(where, "number out of range");
    return static_cast<float>(d);
}

// The fallback counts only when the key is absent. A key that is present with null or another
// wrong type fails in Number.
float NumberAt(const json& j, const char* key, const std::string& where, float fallback, bool required) {
    if (!j.contains(key)) {
        if (required) Fail(where, fmt::format("\"{}\" is missing", key));
        return fallback;
    }
    return Number(j.at(key), Field(where, key));
}

std::string StringAt(const json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        // Required means only that the key is present; an empty string passes, and callers that
        // cannot use one test for it. A missing optional string reads the same as an empty one.
        if (required) Fail(where, fmt::format("\"{}\" is missing", key));
        return "";
    }
    if (!j.at(key).is_string()) Fail(Field(where, key), "expected a string");
    return j.at(key).get<std::string>();
}

bool BoolAt(const json& j, const char* key, const std::string& where, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_boolean()) Fail(Field(where, key), "expected true or false");
    return j.at(key).get<bool>();
}

// A tangent is a slope, or "step" for a segment that holds its left value until the next key.
float TangentAt(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return 0.0f;
    const json& t = j.at(key);
    // Infinity is the in-memory mark of a step. Number refuses non-finite values, so only the word
    // "step" can bring it in from a document.
    if (t.is_string() && t.get<std::string>() == "step") return std::numeric_limits<float>::infinity();
    if (t.is_string()) Fail(Field(where, key), "expected a number or \"step\"");
    return Number(t, Field(where, key));
}

json TangentToJson(float tangent) {
    // The reverse of TangentAt: JSON has no infinity, so a non-finite tangent is written as the
    // word.
    return std::isfinite(tangent) ? json(tangent) : json("step");
}

void CheckIncreasing(const std::vector<Keyframe>& keys, const std::string& where) {
    // Starting at 1 lets empty and single-key lists pass. Equal times fail too, and the later key
    // is named: times 0, 0.5, 0.5 fail at index 2. LinearCurveFromJson divides by these time
    // differences and depends on them being above zero.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time))
            Fail(At(where, i),
                 fmt::format("key time {} does not come after {}", keys[i].time, keys[i - 1].time));
}

AnimTrack TrackFromJson(const json& j, const std::string& where) {
    ExpectObject(j, where, {"path", "property", "name", "keys", "linear"});
    AnimTrack track;
    track.Path = StringAt(j, "path", where, false);
    std::string prop = StringAt(j, "property", where, true);
    auto property = AnimPropertyFromName(prop);
    if (!property)
        Fail(Field(where, "property"),
             fmt::format(
                 "unknown property \"{}\" (PositionX, PositionY, ScaleX, ScaleY, Rotation, ColorR, ColorG, "
                 "ColorB, ColorA, Active or Custom)",
                 prop));
    track.Property = *property;
    track.Name = StringAt(j, "name", where, false);
    // Together with the next check this keeps one rule: a track has a name exactly when its
    // property is Custom.
    if (track.Property == AnimProperty::Custom && track.Name.empty())
        Fail(where, "a Custom property needs a \"name\"");
    if (track.Property != AnimProperty::Custom && !track.Name.empty())
        Fail(Field(where, "name"), "only Custom properties take a name");
    bool keys = j.contains("keys"), linear = j.contains("linear");
    // The two flags are equal both when neither key is given and when both are, so one comparison
    // catches the two mistakes.
    if (keys == linear) Fail(where, "needs exactly one of \"keys\" and \"linear\"");
    track.Curve = keys ? CurveFromJson(j.at("keys"), Field(where, "keys"))
                       : LinearCurveFromJson(j.at("linear"), Field(where, "linear"));
    return track;
}

AnimEvent EventFromJson(const json& j, const std::string& where) {
    ExpectObject(j, where, {"time", "function", "text", "number"});
    AnimEvent e;
    e.Time = NumberAt(j, "time", where, 0, true);
    e.Function = StringAt(j, "function", where, true);
    // StringAt accepts an empty string for a required key, so emptiness is tested separately.
    if (e.Function.empty()) Fail(Field(where, "function"), "must not be empty");
    if (j.contains("text") && j.contains("number")) Fail(where, "takes \"text\" or \"number\", not both");
    // With neither key present, Arg keeps the value it was constructed with.
    if (j.contains("text")) e.Arg = AnimEventArg::FromText(StringAt(j, "text", where, true));
    if (j.contains("number")) e.Arg = AnimEventArg::FromNumber(NumberAt(j, "number", where, 0, true));
    return e;
}

// The type is read before the default because it decides what a default may be: none for a
// trigger, true or false for a bool, a number for a float, a whole number for an int. Without a
// default the value is false or 0.
AnimParam ParamFromJson(const json& j, const std::string& where) {
    ExpectObject(j, where, {"name", "type", "default"});
    AnimParam p;
    p.Name = StringAt(j, "name", where, true);
    std::string type = StringAt(j, "type", where, true);
    std::string dw = Field(where, "default");
    bool hasDefault = j.contains("default");
    if (type == "trigger") {
        p.Type = AnimParamType::Trigger;
        if (hasDefault) Fail(dw, "a trigger has no default");
    } else if (type == "bool") {
        p.Type = AnimParamType::Bool;
        p.DefaultBool = BoolAt(j, "default", where, false);
    } else if (type == "float") {
        p.Type = AnimParamType::Float;
        p.DefaultFloat = NumberAt(j, "default", where, 0, false);
    } else if (type == "int") {
        p.Type = AnimParamType::Int;
        // NumberAt would let a fraction through, so an int's default goes through WholeNumber.
        p.DefaultInt = hasDefault ? WholeNumber(j.at("default"), dw) : 0;
    } else {
        Fail(Field(where, "type"), fmt::format("unknown type \"{}\" (trigger, bool, float or int)", type));
    }
    return p;
}

// Looks up the named parameter first, since its type decides which operators and values are
// allowed. An unknown parameter fails here, which is why the controller's parameters must be
// complete before any layer is read.
AnimCondition ConditionFromJson(const json& j, const std::string& where,
                                const std::vector<AnimParam>& params) {
    ExpectObject(j, where, {"param", "op", "value"});
    AnimCondition c;
    c.Parameter = StringAt(j, "param", where, true);
    const AnimParam* param = nullptr;
    for (const AnimParam& p : params)
        if (p.Name == c.Parameter) param = &p;
    if (!param) Fail(Field(where, "param"), fmt::format("unknown parameter \"{}\"", c.Parameter));
    std::string op = StringAt(j, "op", where, false);
    bool hasValue = j.contains("value");
    std::string vw = Field(where, "value");

    if (param->Type == AnimParamType::Trigger) {
        // A trigger condition consists of its parameter alone, so an operator or value is refused
        // rather than ignored.
        if (!op.empty() || hasValue) Fail(where, "a trigger condition takes no \"op\" or \"value\"");
        c.Mode = ConditionMode::If;
        return c;
    }
    if (op.empty() || !hasValue) Fail(where, "needs an \"op\" and a \"value\"");
    const json& value = j.at("value");
    if (param->Type == AnimParamType::Bool) {
        if (op != "==" && op != "!=") Fail(Field(where, "op"), "a bool takes \"==\" or \"!=\"");
        if (!value.is_boolean()) Fail(vw, "expected true or false");
        // Folds operator and value into one of two modes. "!= false" compares false with false and
        // gives If, the same as "== true"; "== false" compares false with true and gives IfNot.
        c.Mode = (value.get<bool>() == (op == "==")) ? ConditionMode::If : ConditionMode::IfNot;
        return c;
    }
    if (param->Type == AnimParamType::Float) {
        if (op != ">" && op != "<") Fail(Field(where, "op"), "a float takes \">\" or \"<\"");
    } else {
        if (op != "==" && op != "!=" && op != ">" && op != "<")
            Fail(Field(where, "op"), "an int takes \"==\", \"!=\", \">\" or \"<\"");
        // Called for its checks only; the value itself is read below into Threshold, which float
        // and int conditions share.
        WholeNumber(value, vw);
    }
    c.Threshold = Number(value, vw);
    // The last branch can only be "!=", since the checks above have refused other operators, and
    // for a float they leave just ">" and "<".
    c.Mode = op == ">"    ? ConditionMode::Greater
             : op == "<"  ? ConditionMode::Less
             : op == "==" ? ConditionMode::Equals
                          : ConditionMode::NotEqual;
    return c;
}

AnimTransition TransitionFromJson(const json& j, const std::string& where,
                                  const std::vector<AnimParam>& params) {
    ExpectObject(j, where, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimTransition t;
    t.From = StringAt(j, "from", where, true);
    t.To = StringAt(j, "to", where, true);
    const json& conds = ArrayAt(j, "conditions", where);
    for (size_t i = 0; i < conds.size(); ++i)
        t.Conditions.push_back(ConditionFromJson(conds[i], At(Field(where, "conditions"), i), params));
    // The presence of the key is what turns the exit time on: "exitTime": 0 sets HasExitTime with
    // a time of 0, while a missing key leaves it off and ExitTime at 1.
    t.HasExitTime = j.contains("exitTime");
    t.ExitTime = NumberAt(j, "exitTime", where, 1.0f, false);
    t.Duration = NumberAt(j, "duration", where, 0.0f, false);
    t.CanTransitionToSelf = BoolAt(j, "canTransitionToSelf", where, false);
    return t;
}

// Reads states and transitions by name only. Whether those names lead anywhere is settled in
// ControllerFromJson, once all clips and layers are there.
AnimLayer LayerFromJson(const json& j, const std::string& where, const std::vector<AnimParam>& params) {
    ExpectObject(j, where, {"name", "default", "states", "transitions"});
    AnimLayer layer;
    layer.Name = StringAt(j, "name", where, false);
    layer.DefaultState = StringAt(j, "default", where, false);
    const json& states = ArrayAt(j, "states", where);
    for (size_t i = 0; i < states.size(); ++i) {
        std::string sw = At(Field(where, "states"), i);
        ExpectObject(states[i], sw, {"name", "clip", "speed", "speedParameter"});
        // The braces fill the state by position, so this order must match the member order of
        // AnimState. A state without a clip gets an empty clip name, and its speed defaults to 1.
        layer.States.push_back({StringAt(states[i], "name", sw, true), StringAt(states[i], "clip", sw, false),
                                NumberAt(states[i], "speed", sw, 1.0f, false),
                                StringAt(states[i], "speedParameter", sw, false)});
    }
    const json& transitions = ArrayAt(j, "transitions", where);
    for (size_t i = 0; i < transitions.size(); ++i)
        layer.Transitions.push_back(
            TransitionFromJson(transitions[i], At(Field(where, "transitions"), i), params));
    return layer;
}

json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    // Nesting is checked on the raw text, so a document refused for it never reaches the parser.
    if (auto problem = engine::JsonNestingProblem(content); !problem.empty()) Fail(path, "refused: " + problem);
    try {
        return json::parse(content);
    } catch (const json::exception& e) {  // a syntax error, or a number past double's range
        // Turns the parser's exception into AnimDataError, so callers of the loaders have one type
        // to catch. Fail does not return, so no value is needed after it.
        Fail(path, fmt::format("not valid JSON ({})", e.what()));
    }
}

}  // namespace

// Reads keys with explicit tangents. A missing "in" or "out" means a slope of 0, flat at that key,
// and an empty array gives a curve without keys.
AnimationCurve CurveFromJson(const json& keys, const std::string& where) {
    if (!keys.is_array()) Fail(where, "expected an array of keys");
    std::vector<Keyframe> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string kw = At(where, i);
        ExpectObject(keys[i], kw, {"t", "v", "in", "out"});
        out.push_back({NumberAt(keys[i], "t", kw, 0, true), NumberAt(keys[i], "v", kw, 0, true),
                       TangentAt(keys[i], "in", kw), TangentAt(keys[i], "out", kw)});
    }
    CheckIncreasing(out, where);
    return AnimationCurve(out);
}

AnimationCurve LinearCurveFromJson(const json& points, const std::string& where) {
    if (!points.is_array()) Fail(where, "expected an array of [time, value] pairs");
    std::vector<Keyframe> out;
    for (size_t i = 0; i < points.size(); ++i) {
        std::string pw = At(where, i);
        const json& p = points[i];
        if (!p.is_array() || p.size() != 2) Fail(pw, "expected a [time, value] pair");
        // Tangents start at 0 and are filled in below; a single point has no segment and keeps
        // them.
        out.push_back({Number(p[0], pw + "[0]"), Number(p[1], pw + "[1]"), 0, 0});
    }
    CheckIncreasing(out, where);
    // Each key's tangents point along its neighbouring segments: in along the left one, out along the
    // right one; the ends take the slope of their only segment, so the curve is straight between keys.
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        // CheckIncreasing has made the divisor positive. For [0,0], [1,2], [3,3] the slopes are 2
        // and 0.5: the middle key gets 2 in and 0.5 out, the first key 2 in, the last 0.5 out.
        float slope = (out[i + 1].value - out[i].value) / (out[i + 1].time - out[i].time);
        out[i].outTangent = slope;
        out[i + 1].inTangent = slope;
        if (i == 0) out[i].inTangent = slope;
        if (i + 2 == out.size()) out[i + 1].outTangent = slope;
    }
    return AnimationCurve(out);
}

AnimClip ClipFromJson(const json& j, const std::string& where) {
    ExpectObject(j, where, {"name", "length", "loop", "tracks", "events"});
    AnimClip clip;
    clip.Name = StringAt(j, "name", where, true);
    clip.Length = NumberAt(j, "length", where, 0, true);
    // A length of 0 is allowed; every event must then lie at time 0.
    if (clip.Length < 0) Fail(Field(where, "length"), "must be >= 0");
    clip.Loop = BoolAt(j, "loop", where, false);
    const json& tracks = ArrayAt(j, "tracks", where);
    for (size_t i = 0; i < tracks.size(); ++i)
        clip.Tracks.push_back(TrackFromJson(tracks[i], At(Field(where, "tracks"), i)));
    const json& events = ArrayAt(j, "events", where);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string ew = At(Field(where, "events"), i);
        clip.Events.push_back(EventFromJson(events[i], ew));
        float t = clip.Events.back().Time;
        // Both ends count as inside, so an event may sit exactly at 0 or at the clip's length. The
        // length has to be read before the events for this test.
        if (t < 0 || t > clip.Length)
            Fail(Field(ew, "time"), fmt::format("{} lies outside the clip (0..{})", t, clip.Length));
    }
    return clip;
}

AnimatorController ControllerFromJson(const json& j, const std::string& where) {
    ExpectObject(j, where, {"parameters", "clips", "layers"});
    AnimatorController c;
    const json& params = ArrayAt(j, "parameters", where);
    for (size_t i = 0; i < params.size(); ++i)
        c.Parameters.push_back(ParamFromJson(params[i], At(Field(where, "parameters"), i)));
    const json& clips = ArrayAt(j, "clips", where);
    for (size_t i = 0; i < clips.size(); ++i)
        c.Clips.push_back(ClipFromJson(clips[i], At(Field(where, "clips"), i)));
    const json& layers = ArrayAt(j, "layers", where);
    // A missing "layers" key arrives here as an empty array and fails in the same way.
    if (layers.empty()) Fail(where, "needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        c.Layers.push_back(LayerFromJson(layers[i], At(Field(where, "layers"), i), c.Parameters));
    // Cross references (states to clips, transitions to states, duplicates) are checked as a whole.
    if (std::string problem = FindControllerProblem(c); !problem.empty()) Fail(where, problem);
    return c;
}

AnimClip LoadAnimClip(const std::string& path) {
    // The added colon marks the path as the document's root for IsRoot, which shapes all the
    // places built below it.
    AnimClip clip = ClipFromJson(ReadJsonFile(path), path + ":");
    // ClipFromJson checks the values one by one; this checks the finished clip. The path has no
    // colon here, so Fail adds it.
    if (std::string problem = FindClipProblem(clip); !problem.empty()) Fail(path, problem);
    return clip;
}

AnimatorController LoadAnimatorController(const std::string& path) {
    // No further check is needed, since ControllerFromJson already ends with
    // FindControllerProblem.
    return ControllerFromJson(ReadJsonFile(path), path + ":");
}

std::vector<AnimClip> LoadAnimClips(const std::string& path) {
    json doc = ReadJsonFile(path);
    std::vector<AnimClip> clips;
    // The file may hold a list of clips or a single clip object, and either way the caller gets a
    // vector. An empty list gives an empty vector.
    if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) clips.push_back(ClipFromJson(doc[i], At(path + ":", i)));
    } else {
        clips.push_back(ClipFromJson(doc, path + ":"));
    }
    for (const AnimClip& clip : clips)
        if (std::string problem = FindClipProblem(clip); !problem.empty()) Fail(path + ":", problem);
    return clips;
}

// ---------------------------------------------------------------- writing

json CurveToJson(const AnimationCurve& curve) {
    // Writes the "keys" form only, so a curve read from "linear" comes back as keys with its
    // computed slopes. Zero tangents are left out, because TangentAt reads a missing one as 0.
    json keys = json::array();
    for (const Keyframe& k : curve.Keys()) {
        json key = {{"t", k.time}, {"v", k.value}};
        if (k.inTangent != 0.0f) key["in"] = TangentToJson(k.inTangent);
        if (k.outTangent != 0.0f) key["out"] = TangentToJson(k.outTangent);
        keys.push_back(std::move(key));
    }
    return keys;
}

json ClipToJson(const AnimClip& clip) {
    // The clip comes from memory and has no place in a file, so the problem is thrown as it
    // stands, before anything is written.
    if (std::string problem = FindClipProblem(clip); !problem.empty()) throw AnimDataError(problem);
    json tracks = json::array();
    for (const AnimTrack& t : clip.Tracks) {
        json track = {{"property", std::string(AnimPropertyName(t.Property))},
                      {"keys", CurveToJson(t.Curve)}};
        if (!t.Path.empty()) track["path"] = t.Path;
        // TrackFromJson refuses a name on other properties, so it is written for Custom alone.
        if (t.Property == AnimProperty::Custom) track["name"] = t.Name;
        tracks.push_back(std::move(track));
    }
    json events = json::array();
    for (const AnimEvent& e : clip.Events) {
        json event = {{"time", e.Time}, {"function", e.Function}};
        // At most one of the two keys is written, as EventFromJson refuses both together.
        if (e.Arg.Kind == AnimArgKind::Text) event["text"] = e.Arg.Text;
        if (e.Arg.Kind == AnimArgKind::Number) event["number"] = e.Arg.Number;
        events.push_back(std::move(event));
    }
    return {{"name", clip.Name},
            {"length", clip.Length},
            {"loop", clip.Loop},
            {"tracks", tracks},
            {"events", events}};
}

namespace {


// The type has to be passed in because a condition does not hold it, and the mode alone is not
// enough: If stands for a trigger as well as for a bool that must be true.
json ConditionToJson(const AnimCondition& c, AnimParamType type) {
    json out = {{"param", c.Parameter}};
    switch (type) {
        case AnimParamType::Trigger:
            return out;
        case AnimParamType::Bool:
            // Bool conditions are always written with "==", and the value carries the mode. One
            // read as "!= false" is therefore written as "== true", which means the same.
            out["op"] = "==";
            out["value"] = c.Mode == ConditionMode::If;
            return out;
        case AnimParamType::Float:
            out["value"] = c.Threshold;
            break;
        case AnimParamType::Int:
            // Written as an integer, because WholeNumber would refuse 3.0 when the file is read
            // again.
            out["value"] = static_cast<int>(c.Threshold);
            break;
    }
    out["op"] = c.Mode == ConditionMode::Greater  ? ">"
                : c.Mode == ConditionMode::Less   ? "<"
                : c.Mode == ConditionMode::Equals ? "=="
                                                  : "!=";
    return out;
}

}  // namespace

json ControllerToJson(const AnimatorController& controller) {
    if (std::string problem = FindControllerProblem(controller); !problem.empty())
        throw AnimDataError(problem);
    json params = json::array();
    for (const AnimParam& p : controller.Parameters) {
        json param = {{"name", p.Name}, {"type", ParamTypeName(p.Type)}};
        // A trigger falls through these three tests and gets no default, which ParamFromJson would
        // refuse.
        if (p.Type == AnimParamType::Bool) param["default"] = p.DefaultBool;
        if (p.Type == AnimParamType::Float) param["default"] = p.DefaultFloat;
        if (p.Type == AnimParamType::Int) param["default"] = p.DefaultInt;
        params.push_back(std::move(param));
    }
    json clips = json::array();
    for (const AnimClip& clip : controller.Clips) clips.push_back(ClipToJson(clip));
    json layers = json::array();
    for (const AnimLayer& layer : controller.Layers) {
        json states = json::array();
        for (const AnimState& s : layer.States) {
            json state = {{"name", s.Name}, {"speed", s.Speed}};
            // Empty names are left out, and LayerFromJson reads the missing keys as empty again.
            if (!s.Clip.empty()) state["clip"] = s.Clip;
            if (!s.SpeedParameter.empty()) state["speedParameter"] = s.SpeedParameter;
            states.push_back(std::move(state));
        }
        json transitions = json::array();
        for (const AnimTransition& t : layer.Transitions) {
            json conditions = json::array();
            for (const AnimCondition& c : t.Conditions)
                conditions.push_back(ConditionToJson(c, controller.FindParameter(c.Parameter)->Type));
            json transition = {{"from", t.From}, {"to", t.To}, {"conditions", conditions}};
            // Written only when in use, because the mere presence of the key switches the exit
            // time on when read.
            if (t.HasExitTime) transition["exitTime"] = t.ExitTime;
            // A zero duration and a false canTransitionToSelf are what the reader assumes, so both
            // are left out.
            if (t.Duration != 0.0f) transition["duration"] = t.Duration;
            if (t.CanTransitionToSelf) transition["canTransitionToSelf"] = true;
            transitions.push_back(std::move(transition));
        }
        json l = {{"name", layer.Name}, {"states", states}, {"transitions", transitions}};
        if (!layer.DefaultState.empty()) l["default"] = layer.DefaultState;
        layers.push_back(std::move(l));
    }
    return {{"parameters", params}, {"clips", clips}, {"layers", layers}};
}

}  // namespace engine
