// Builds clips from small note definitions (JSON) so the repository holds no recorded audio.
//
// A definition:
//   {
//     "name": "main_theme",            optional; LoadClipFile falls back to the file's stem
//     "tempo": 110,                    beats per minute
//     "lengthBeats": 64,               optional; without it the clip ends when the last note has faded
//     "loop": true,                    optional; tails that run past the end are folded back onto the
//                                      start so the clip loops without a gap (needs lengthBeats)
//     "gain": 1.0,                     optional; scales the whole clip
//     "instruments": {
//       "lead": { "wave": "square",    sine | square | triangle | saw | noise
//                 "volume": 0.3,       0..1
//                 "envelope": { "attack": 0.01, "decay": 0.1, "sustain": 0.7, "release": 0.2 },
//                 "duty": 0.25,        optional, square only: share of the period spent high
//                 "detune": 8,         optional: a second oscillator this many cents up
//                 "lowpass": 3000,     optional cutoffs in Hz (lowpass: two one-pole stages)
//                 "highpass": 200,
//                 "glide": { "from": 12, "time": 0.05 } }   optional: starts `from` semitones off the
//     },                                                      note and slides onto it over `time` s
//     "tracks": [
//       { "instrument": "lead", "start": 0, "transpose": 0, "gate": 0.9, "repeat": 2, "every": 32,
//         "notes": [ ["C4", 0, 1, 0.8], { "pitch": ["C4", "E4"], "beat": 1, "length": 0.5 } ],
//         "sequence": "C4:1 E4:0.5 r:0.5 | C4+E4+G4:2@0.7 | x:1/3" }
//     ]
//   }
// A note is either an object or the array [pitch, beat, length, velocity?]. Pitch is a note name
// ("C4", "F#5", "Bb3"), a MIDI number, or an array of them (a chord); noise instruments ignore it and
// also accept null. A sequence (a string, or a list of strings read as one) lists notes one after
// another: pitch:length, with "+" joining a chord, "r" for a rest, "x" for an unpitched hit, an
// optional "@velocity", lengths as decimals or fractions ("1/3"), and "|" as a bar line that means
// nothing. Envelope and glide times are seconds; beat, length, start and every are beats. "start" shifts
// the whole track; "gate" shortens each sounding note to that share of its length; "repeat" plays the
// track that many times, each pass "every" beats after the previous one (for a sequence it defaults to
// the sequence's length). Unknown keys are errors, so
// typos do not go unnoticed.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Thrown for a definition that cannot be synthesised. The message names the file (when there is one) and
// the place inside it, e.g. "assets/audio/x.json: tracks[1].notes[3].pitch: ...".
class AudioDefinitionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Longest clip a definition may ask for; keeps a slip in a beat number from allocating gigabytes.
constexpr double kMaxClipSeconds = 600.0;

AudioClip SynthesizeClip(const nlohmann::json& definition, int sampleRate = kDefaultSampleRate);

// Reads and synthesises one definition file. Errors (missing file, bad JSON, bad definition) throw
// AudioDefinitionError naming the path.
AudioClip LoadClipFile(const std::string& path, int sampleRate = kDefaultSampleRate);

}  // namespace engine
