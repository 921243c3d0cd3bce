// Scripted input for headless runs: frame-stamped pointer presses, moves and releases (and the back
// key), in screen pixels or in world coordinates that the Input module converts when the event plays.
//
// Text form, a JSON array played by the command line:
//   [{"frame": 10, "type": "press", "x": 1.0, "y": -2.0, "space": "world"},
//    {"frame": 14, "type": "move", "x": 1.5, "y": -2.0, "space": "world"},
//    {"frame": 20, "type": "release"},
//    {"frame": 30, "type": "back"}]
// "frame" counts the frames after the script is handed to Input::Play, the first being 0. "type" is
// press, move, release or back, and for recorded input also leave (the mouse left the window) and
// cancel (the system took the pointer away). "space" is screen (the default; pixels, y down) or world.
// A release without x and y lifts the pointer where it is.
//
// Recorded input (Input::StartRecording) adds two members: "source", the device the event came from
// (mouse, touch or script, the default), which the UI tells apart; and "screen": [w, h], the size
// of the screen its pixels were measured on, which holds for that event and every later one until the
// next "screen". When it differs from the screen of the moment, positions are scaled to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class CoordSpace { Screen, World };

enum class PointerSource { None, Mouse, Touch, Script };

struct ScriptEvent {
    enum class Type { Press, Move, Release, Back, Leave, Cancel };
    int frame = 0;
    Type type = Type::Press;
    Vec2 position{};
    CoordSpace space = CoordSpace::Screen;
    bool hasPosition = true;  // false: a release where the pointer already is
    PointerSource source = PointerSource::Script;
    Vec2 screen{};  // the screen size the position was measured on; 0 x 0: the screen of the moment
};

struct InputScript {
    std::vector<ScriptEvent> events;
};

// Parses the JSON form. Throws std::runtime_error naming the event index and field at fault.
InputScript ParseInputScript(std::string_view json);
// The JSON form of a script, one event per line; ParseInputScript reads it back to the same events
// (positions and screen sizes exactly), writing "screen" only where it changes.
std::string FormatInputScript(const InputScript& script);
// Reads and parses a script file. Throws std::runtime_error naming the file when it cannot be read
// or parsed.
InputScript LoadInputScript(const std::string& path);

// Builds a script in code, one pointer gesture after another:
//   ScriptPointer p;
//   p.Press(10, {540, 960}).Drag(11, 20, {540, 600}).Release(21);
//   input.Play(p.Script());
class ScriptPointer {
  public:
    ScriptPointer& Press(int frame, Vec2 position, CoordSpace space = CoordSpace::Screen);
    ScriptPointer& MoveTo(int frame, Vec2 position, CoordSpace space = CoordSpace::Screen);
    // Lifts the pointer where the last press or move left it.
    ScriptPointer& Release(int frame);
    ScriptPointer& Release(int frame, Vec2 position, CoordSpace space = CoordSpace::Screen);
    // One move per frame from fromFrame to toFrame (both included), in equal steps from the last
    // position to `to` (in the space of the last event).
    ScriptPointer& Drag(int fromFrame, int toFrame, Vec2 to);
    ScriptPointer& Back(int frame);

    const InputScript& Script() const { return script_; }

  private:
    void Add(ScriptEvent e);
    InputScript script_;
    Vec2 last_{};
    CoordSpace lastSpace_ = CoordSpace::Screen;
};

}  // namespace engine
