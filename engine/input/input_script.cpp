/*
 * Converts pointer scripts between JSON text and InputScript, and builds them in code.
 * LoadInputScript reads a whole file and hands the text to ParseInputScript, which checks the
 * events in order and throws at the first fault; FormatInputScript goes the other way. Both walk
 * the list carrying a current screen size from one event to the next, so the order of events
 * carries meaning. ScriptPointer appends events instead, remembering the last position and its
 * space so that a later release or drag can carry on from there. Events stay in the order given;
 * nothing here sorts them by frame.
 */
#include "engine/input/input_script.h"
#include "engine/core/json_depth.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// The match is exact and case-sensitive; index serves only to name the event in the error.
ScriptEvent::Type ParseType(const std::string& s, size_t index) {
    if (s == "press") return ScriptEvent::Type::Press;
    if (s == "move") return ScriptEvent::Type::Move;
    if (s == "release") return ScriptEvent::Type::Release;
    if (s == "back") return ScriptEvent::Type::Back;
    if (s == "leave") return ScriptEvent::Type::Leave;
    if (s == "cancel") return ScriptEvent::Type::Cancel;
    throw std::runtime_error(fmt::format(
        "event {}: \"type\" is \"{}\"; expected press, move, release, back, leave or cancel", index, s));
}

const char* TypeName(ScriptEvent::Type t) {
    switch (t) {
        case ScriptEvent::Type::Press:
            return "press";
        case ScriptEvent::Type::Move:
            return "move";
        case ScriptEvent::Type::Release:
            return "release";
        case ScriptEvent::Type::Back:
            return "back";
        case ScriptEvent::Type::Leave:
            return "leave";
        case ScriptEvent::Type::Cancel:
            return "cancel";
    }
    // The switch covers all six types, so this is reached only by a value outside the enum.
    return "press";
}

const char* SourceName(PointerSource s) {
    switch (s) {
        case PointerSource::Mouse:
            return "mouse";
        case PointerSource::Touch:
            return "touch";
        case PointerSource::None:
            return "none";
        case PointerSource::Script:
            break;
    }
    return "script";
}

// Comparing a JSON value with a string is simply false when the value is of another kind, so a
// number or null ends in the same error as an unknown name.
PointerSource ParseSource(const nlohmann::json& v, size_t index) {
    if (v == "mouse") return PointerSource::Mouse;
    if (v == "touch") return PointerSource::Touch;
    if (v == "script") return PointerSource::Script;
    if (v == "none") return PointerSource::None;
    throw std::runtime_error(
        fmt::format("event {}: \"source\" must be \"mouse\", \"touch\", \"script\" or \"none\"", index));
}

// The tests run left to right: v[0] and v[1] are touched only once v is known to be a two-element
// array, and converted only once they are numbers. The sign is tested after narrowing to float, so
// 1e-60 becomes 0 and is refused.
Vec2 ParseScreen(const nlohmann::json& v, size_t index) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || v[0].get<float>() <= 0.0f ||
        v[1].get<float>() <= 0.0f)
        throw std::runtime_error(
            fmt::format("event {}: \"screen\" must be [width, height], two positive numbers", index));
    return {v[0].get<float>(), v[1].get<float>()};
}

// The caller must have checked that the field exists: at() would otherwise throw the JSON
// library's own exception, which is not a std::runtime_error and would slip past the catch in
// LoadInputScript.
float ReadNumber(const nlohmann::json& e, const char* field, size_t index) {
    const auto& v = e.at(field);
    if (!v.is_number())
        throw std::runtime_error(fmt::format("event {}: \"{}\" must be a number", index, field));
    return v.get<float>();
}

}  // namespace

InputScript ParseInputScript(std::string_view text) {
    // Nesting is checked on the raw text, before the parser builds anything from it.
    if (auto problem = engine::JsonNestingProblem(text); !problem.empty())
        throw std::runtime_error("the input script is refused: " + problem);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past double's range
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_array()) throw std::runtime_error("an input script is a JSON array of events");
    InputScript script;
    // The size in force, carried from event to event. With "screen" first given on event 2, events
    // 0 and 1 keep 0 x 0 and event 2 onwards get that size.
    Vec2 screen{};
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        if (!e.is_object()) throw std::runtime_error(fmt::format("event {}: must be an object", i));
        ScriptEvent ev;
        // A number written as 10.0 is a float to the parser and is refused here.
        if (!e.contains("frame") || !e["frame"].is_number_integer())
            throw std::runtime_error(fmt::format("event {}: \"frame\" must be a whole number", i));
        ev.frame = e["frame"].get<int>();
        if (ev.frame < 0)
            throw std::runtime_error(fmt::format("event {}: \"frame\" must not be negative", i));
        if (!e.contains("type") || !e["type"].is_string())
            throw std::runtime_error(fmt::format("event {}: \"type\" must be a string", i));
        ev.type = ParseType(e["type"].get<std::string>(), i);
        if (e.contains("space")) {
            const auto& s = e["space"];
            if (s == "screen")
                ev.space = CoordSpace::Screen;
            else if (s == "world")
                ev.space = CoordSpace::World;
            else
                throw std::runtime_error(
                    fmt::format("event {}: \"space\" must be \"screen\" or \"world\"", i));
        }
        bool hasX = e.contains("x"), hasY = e.contains("y");
        if (hasX != hasY)
            throw std::runtime_error(fmt::format("event {}: give both \"x\" and \"y\" or neither", i));
        // Only a press and a move insist on coordinates; the other types may come without them and
        // then leave hasPosition false.
        if (hasX) {
            ev.position = {ReadNumber(e, "x", i), ReadNumber(e, "y", i)};
        } else if (ev.type == ScriptEvent::Type::Press || ev.type == ScriptEvent::Type::Move) {
            throw std::runtime_error(fmt::format("event {}: a {} needs \"x\" and \"y\"", i,
                                                 ev.type == ScriptEvent::Type::Press ? "press" : "move"));
        }
        ev.hasPosition = hasX;
        if (e.contains("source")) ev.source = ParseSource(e["source"], i);
        // Read before the size is stored below, so a "screen" member already applies to the event
        // that carries it.
        if (e.contains("screen")) screen = ParseScreen(e["screen"], i);
        ev.screen = screen;
        script.events.push_back(ev);
    }
    return script;
}

std::string FormatInputScript(const InputScript& script) {
    std::string out = "[";
    // Starts at 0 x 0 just as in ParseInputScript, so writer and reader agree on the size before
    // the first "screen" member.
    Vec2 screen{};
    for (size_t i = 0; i < script.events.size(); ++i) {
        const ScriptEvent& e = script.events[i];
        nlohmann::json j = nlohmann::json::object();
        j["frame"] = e.frame;
        j["type"] = TypeName(e.type);
        if (e.hasPosition) {
            // Floats widen to doubles exactly, and doubles are written so that they read back the same.
            j["x"] = double(e.position.x);
            j["y"] = double(e.position.y);
            // Members equal to the parser's defaults are left out: the screen space here, the
            // script source below.
            if (e.space == CoordSpace::World) j["space"] = "world";
        }
        if (e.source != PointerSource::Script) j["source"] = SourceName(e.source);
        // Events measured on sizes A, A, B write "screen" on the first and the third only.
        if (e.screen != screen && e.screen.x > 0.0f && e.screen.y > 0.0f) {
            j["screen"] = {double(e.screen.x), double(e.screen.y)};
            screen = e.screen;
        }
        // The separator goes before each event, so no comma trails the last one; an empty script
        // comes out as "[]".
        out += i == 0 ? "\n" : ",\n";
        out += j.dump();
    }
    out += script.events.empty() ? "]" : "\n]";
    return out;
}

InputScript LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input script " + path);
    std::stringstream buf;
    buf << in.rdbuf();
    // Parser exceptions were already turned into std::runtime_error by ParseInputScript, so this
    // one catch adds the path to syntax errors and bad fields alike.
    try {
        return ParseInputScript(buf.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("input script " + path + ": " + e.what());
    }
}

void ScriptPointer::Add(ScriptEvent e) {
    // An event without a position leaves the remembered one alone, so after Press, Back,
    // Release(frame) the pointer still lifts where it was pressed.
    if (e.hasPosition) {
        last_ = e.position;
        lastSpace_ = e.space;
    }
    script_.events.push_back(e);
}

ScriptPointer& ScriptPointer::Press(int frame, Vec2 position, CoordSpace space) {
    Add({frame, ScriptEvent::Type::Press, position, space, true});
    return *this;
}

ScriptPointer& ScriptPointer::MoveTo(int frame, Vec2 position, CoordSpace space) {
    Add({frame, ScriptEvent::Type::Move, position, space, true});
    return *this;
}

ScriptPointer& ScriptPointer::Release(int frame) {
    // Before any positioned event this is (0, 0) in screen space.
    Add({frame, ScriptEvent::Type::Release, last_, lastSpace_, true});
    return *this;
}

ScriptPointer& ScriptPointer::Release(int frame, Vec2 position, CoordSpace space) {
    Add({frame, ScriptEvent::Type::Release, position, space, true});
    return *this;
}

// After a press at (540, 960), Drag(11, 20, {540, 600}) has 10 steps: frame 11 moves to y = 924, a
// tenth of the way, and frame 20 lands exactly on 600. When toFrame is before fromFrame, steps is
// zero or less and nothing is added.
ScriptPointer& ScriptPointer::Drag(int fromFrame, int toFrame, Vec2 to) {
    // Copied because each Add below overwrites last_; interpolating from last_ itself would make
    // the steps uneven.
    Vec2 from = last_;
    int steps = toFrame - fromFrame + 1;
    for (int i = 1; i <= steps; ++i) {
        Add({fromFrame + i - 1, ScriptEvent::Type::Move, Vec2::Lerp(from, to, float(i) / float(steps)),
             lastSpace_, true});
    }
    return *this;
}

ScriptPointer& ScriptPointer::Back(int frame) {
    Add({frame, ScriptEvent::Type::Back, {}, CoordSpace::Screen, false});
    return *this;
}

}  // namespace engine
