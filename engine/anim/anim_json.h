// Reading and writing curves, clips and animator controllers as JSON, so the game authors them as
// data files. Every reading error is an AnimDataError whose message names the file and the place in
// it, e.g.
//   data/anim/monster.json: clips[1].tracks[0].keys[2]: "t" must be a number
// Unknown keys are errors too, so a misspelt field never silently falls back to its default.
//
// Curves come in two forms:
//   "keys":   [{"t": 0, "v": 1, "in": 0, "out": 2}, ...]  tangents optional (0 = flat); "step" for a
//                                                        segment that holds its value until the next key
//   "linear": [[0, 1], [0.5, 3], ...]                     straight segments, tangents from the slopes
// Key times must increase strictly.
//
// A clip:
//   {"name": "attack", "length": 0.6, "loop": false,
//    "tracks": [{"path": "body", "property": "ScaleX", "keys": [...]},
//               {"property": "Custom", "name": "glow", "linear": [...]}],
//    "events": [{"time": 0.3, "function": "DoAttack", "text": "bite"}]}      or "number": 2.5
// Properties: PositionX, PositionY, ScaleX, ScaleY, Rotation (local, degrees), ColorR, ColorG, ColorB,
// ColorA, Active, Custom. "path" ("" or left out = the animated object) names a child as "child/grandchild".
// A controller:
//   {"parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Walk", "type": "bool", "default":
//   false}],
//    "clips": [clip, ...],
//    "layers": [{"name": "Base", "default": "Idle",
//                "states": [{"name": "Idle", "clip": "idle", "speed": 1, "speedParameter": "Aspd"}],
//                "transitions": [{"from": "Any State", "to": "Attack", "conditions": [{"param": "Attack"}]},
//                                {"from": "Attack", "to": "Idle", "exitTime": 1,
//                                 "conditions": [{"param": "Walk", "op": "==", "value": false}]}]}]}
// Conditions: a trigger takes no "op"; bool "==" / "!=" true or false; float ">" / "<"; int "==", "!=",
// ">", "<". A transition has an exit time exactly when it has "exitTime"; "duration" and
// "canTransitionToSelf" are optional.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/anim/curve.h"

namespace engine {

// `where` starts the error messages: the place of this value, "file:" for a whole document.
AnimationCurve CurveFromJson(const nlohmann::json& keys, const std::string& where);
AnimationCurve LinearCurveFromJson(const nlohmann::json& points, const std::string& where);
AnimClip ClipFromJson(const nlohmann::json& clip, const std::string& where);
AnimatorController ControllerFromJson(const nlohmann::json& controller, const std::string& where);

// Read and check a whole file. A clips file holds one clip or an array of them.
AnimClip LoadAnimClip(const std::string& path);
std::vector<AnimClip> LoadAnimClips(const std::string& path);
AnimatorController LoadAnimatorController(const std::string& path);

// The "keys" form of every curve; reading the result gives back equal data. The clip and controller
// writers throw AnimDataError for data with a problem (FindClipProblem, FindControllerProblem).
nlohmann::json CurveToJson(const AnimationCurve& curve);
nlohmann::json ClipToJson(const AnimClip& clip);
nlohmann::json ControllerToJson(const AnimatorController& controller);

}  // namespace engine
