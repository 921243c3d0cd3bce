/*
 * Turns a JSON description of instruments and tracks into an audio clip, reporting bad input as an
 * AudioDefinitionError that names the place. The work has two phases: the definition is checked
 * and flattened into a list of voices with times in samples, then the voices are rendered into one
 * buffer. The buffer comes last because, without "lengthBeats", its size is known only once the
 * voices are placed. Notes come from arrays, objects or compact sequence strings, and all three
 * forms end up as the same Note in beats. Loading from a file adds the JSON parsing and puts the
 * path in front of the error.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/decimal_text.h"
#include "engine/audio/note.h"
#include "engine/audio/synth_voice.h"
#include "engine/core/json_depth.h"

namespace engine {
namespace {

using nlohmann::json;
using synth::Instrument;
using synth::Voice;
using synth::Wave;

// Enough for any tune; keeps a slip in "repeat" from rendering for minutes.
constexpr size_t kMaxVoices = 100000;

// The noreturn mark matters to callers such as ParseOnePitch, which ends in Fail without returning
// a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw AudioDefinitionError(where.empty() ? what : where + ": " + what);
}

// The root of a definition has an empty path, so its keys read "tempo" and not ".tempo", while
// nested ones read "tracks[0].gate".
std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

std::string Index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// Stream formatting keeps messages short: 0.05 prints as "0.05", where std::to_string would give
// "0.050000".
std::string Format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A misspelt key becomes an error instead of a silently used default. Call it only on a value
// known to be an object, since key() throws on the iterator of an array. A newly supported key
// must be added to the caller's list as well.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
            Fail(Join(where, it.key()), "unknown key");
        }
    }
}

// Returns its own argument, not a copy, so the result lives only as long as the JSON it was taken
// from.
const json& RequireObject(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected an object");
    return value;
}

void CheckRange(double v, const std::string& where, double lo, double hi) {
    // NaN compares false with both bounds, so without the isfinite test it would pass. Both bounds
    // are themselves allowed.
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail(where, Format(v) + " is outside " + Format(lo) + ".." + Format(hi));
}

double ToNumber(const json& value, const std::string& where, double lo, double hi) {
    if (!value.is_number()) Fail(where, "expected a number");
    const double v = value.get<double>();
    CheckRange(v, where, lo, hi);
    return v;
}

// An empty fallback makes the key required. The fallback is returned without a range check, which
// lets "lowpass" default to 0 although a written value must be at least 10.
double Number(const json& object, const char* key, const std::string& where, double lo, double hi,
              std::optional<double> fallback) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (!fallback) Fail(Join(where, key), "missing");
        return *fallback;
    }
    return ToNumber(*it, Join(where, key), lo, hi);
}

Wave ParseWave(const json& value, const std::string& where) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
    if (!value.is_string()) Fail(where, "expected one of sine, square, triangle, saw, noise");
    auto it = kWaves.find(value.get<std::string>());
    if (it == kWaves.end()) {
        Fail(where, "\"" + value.get<std::string>() + "\" is not one of sine, square, triangle, saw, noise");
    }
    return it->second;
}

Instrument ParseInstrument(const json& value, const std::string& where) {
    RequireObject(value, where);
    CheckKeys(value, where, {"wave", "volume", "envelope", "duty", "detune", "lowpass", "highpass", "glide"});
    Instrument inst;
    if (!value.contains("wave")) Fail(Join(where, "wave"), "missing");
    inst.wave = ParseWave(value["wave"], Join(where, "wave"));
    inst.volume = Number(value, "volume", where, 0.0, 1.0, 1.0);
    if (auto it = value.find("envelope"); it != value.end()) {
        const std::string w = Join(where, "envelope");
        RequireObject(*it, w);
        CheckKeys(*it, w, {"attack", "decay", "sustain", "release"});
        // The fallback is the value the Instrument was constructed with, so an envelope may give
        // just some of its four fields and the rest keep their defaults.
        inst.envelope.attack = Number(*it, "attack", w, 0.0, 60.0, inst.envelope.attack);
        inst.envelope.decay = Number(*it, "decay", w, 0.0, 60.0, inst.envelope.decay);
        inst.envelope.sustain = Number(*it, "sustain", w, 0.0, 1.0, inst.envelope.sustain);
        inst.envelope.release = Number(*it, "release", w, 0.0, 60.0, inst.envelope.release);
    }
    inst.duty = Number(value, "duty", where, 0.05, 0.95, 0.5);
    inst.detune = Number(value, "detune", where, 0.0, 100.0, 0.0);
    // Cutoffs are checked against hearing, not against one sample rate, so a definition is valid at every
    // rate; a cutoff past a rate's limit leaves the filter open.
    inst.lowpass = Number(value, "lowpass", where, 10.0, 20000.0, 0.0);
    inst.highpass = Number(value, "highpass", where, 10.0, 20000.0, 0.0);
    if (auto it = value.find("glide"); it != value.end()) {
        const std::string w = Join(where, "glide");
        RequireObject(*it, w);
        CheckKeys(*it, w, {"from", "time"});
        // Both glide fields are required once "glide" is present; a start offset without a time,
        // or the reverse, is an error.
        inst.glideFrom = Number(*it, "from", w, -96.0, 96.0, {});
        inst.glideTime = Number(*it, "time", w, 0.001, 60.0, {});
    }
    return inst;
}

// A note as written, in beats and before the track's transpose, gate and repeats are applied.
// SynthesizeClip turns it into one voice per pitch.
struct Note {
    std::vector<int> midi;  // several for a chord; empty for a noise hit
    double beat = 0.0, length = 0.0, velocity = 1.0;
};

int ParseOnePitch(const json& value, const std::string& where) {
    if (value.is_string()) {
        if (auto midi = ParseNoteName(value.get<std::string>())) return *midi;
        Fail(where, "\"" + value.get<std::string>() + "\" is not a note name (like C4, F#5, Bb3)");
    }
    // Only JSON integers count here, so 60 is accepted and 60.0 is not. Reading 64 bits lets an
    // oversized number reach the range check before it is narrowed to int.
    if (value.is_number_integer()) {
        const auto midi = value.get<int64_t>();
        if (midi < 0 || midi > 127) Fail(where, "MIDI number " + std::to_string(midi) + " is outside 0..127");
        return static_cast<int>(midi);
    }
    Fail(where, "expected a note name or a MIDI number");
}

std::vector<int> ParsePitch(const json& value, const std::string& where, bool noise) {
    // Only a noise instrument may leave the pitch null; for others null falls through to
    // ParseOnePitch, which rejects it.
    if (value.is_null() && noise) return {};
    std::vector<int> out;
    if (value.is_array()) {
        if (value.empty()) Fail(where, "a chord needs at least one note");
        for (size_t i = 0; i < value.size(); ++i) out.push_back(ParseOnePitch(value[i], Index(where, i)));
    } else {
        out.push_back(ParseOnePitch(value, where));
    }
    if (noise) out.clear();  // checked, but noise has no pitch to give
    return out;
}

Note ParseNote(const json& value, const std::string& where, bool noise) {
    Note note;
    if (value.is_array()) {
        if (value.size() < 3 || value.size() > 4) Fail(where, "expected [pitch, beat, length, velocity?]");
        note.midi = ParsePitch(value[0], Index(where, 0), noise);
        note.beat = ToNumber(value[1], Index(where, 1), 0.0, 1e6);
        note.length = ToNumber(value[2], Index(where, 2), 0.0, 1e6);
        if (value.size() == 4) note.velocity = ToNumber(value[3], Index(where, 3), 0.0, 1.0);
    } else if (value.is_object()) {
        CheckKeys(value, where, {"pitch", "beat", "length", "velocity"});
        if (!value.contains("pitch") && !noise) Fail(Join(where, "pitch"), "missing");
        // A missing pitch becomes null here. The check above has already refused that for pitched
        // instruments, so only noise gets through to ParsePitch with it.
        note.midi = ParsePitch(value.value("pitch", json()), Join(where, "pitch"), noise);
        note.beat = Number(value, "beat", where, 0.0, 1e6, {});
        note.length = Number(value, "length", where, 0.0, 1e6, {});
        note.velocity = Number(value, "velocity", where, 0.0, 1.0, 1.0);
    } else {
        Fail(where, "expected a note object or array");
    }
    // The number checks above accept 0 as the lower bound, so zero length is refused separately
    // for both forms.
    if (note.length <= 0.0) Fail(where, "length must be more than 0 beats");
    return note;
}

std::optional<double> ParseDecimal(std::string_view text) {
    double v = 0.0;
    if (!engine::ReadWholeDecimal(text, v)) return std::nullopt;
    return v;
}

// "0.5", "2" or "1/3".
std::optional<double> ParseBeats(std::string_view text) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return ParseDecimal(text);
    auto num = ParseDecimal(text.substr(0, slash));
    auto den = ParseDecimal(text.substr(slash + 1));
    // Refusing a zero denominator keeps infinity and NaN out of the beat arithmetic. "1/3" gives
    // 0.333..., and "1/0" gives no value.
    if (!num || !den || *den == 0.0) return std::nullopt;
    return *num / *den;
}

// Notes written one after another, e.g. "C4:1 E4+G4:0.5@0.7 r:0.5 | x:1/3". Returns the notes with beats
// counted from the sequence's start and sets `length` to the beats it spans.
std::vector<Note> ParseSequence(const json& value, const std::string& where, bool noise, double& length) {
    // One string, or several (a phrase each) read as one.
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string())
                Fail(Index(where, i), "expected a string of notes like \"C4:1 E4:0.5 r:1\"");
            // The added space keeps the last note of one phrase from running into the first of the
            // next.
            text += value[i].get<std::string>() + " ";
        }
    } else {
        Fail(where, "expected a string of notes like \"C4:1 E4:0.5 r:1\", or a list of them");
    }
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = 0.0;
    while (in >> token) {
        // A bar line is only decoration and takes no time. It must stand alone between spaces,
        // since a "|" attached to a note becomes part of that token.
        if (token == "|") continue;
        const std::string place = where + " at beat " + Format(beat) + " (\"" + token + "\")";
        const size_t colon = token.rfind(':');
        if (colon == std::string::npos) Fail(place, "expected pitch:length");
        std::string_view pitchText = std::string_view(token).substr(0, colon);
        std::string_view rest = std::string_view(token).substr(colon + 1);
        Note note;
        if (const size_t at = rest.find('@'); at != std::string_view::npos) {
            auto velocity = ParseDecimal(rest.substr(at + 1));
            if (!velocity) Fail(place, "velocity after '@' is not a number");
            CheckRange(*velocity, place + " velocity", 0.0, 1.0);
            note.velocity = *velocity;
            rest = rest.substr(0, at);
        }
        auto beats = ParseBeats(rest);
        if (!beats) Fail(place, "length \"" + std::string(rest) + "\" is not a number or fraction");
        // Written as a negated comparison so that NaN is refused too. The upper bound also catches
        // a fraction that overflowed to infinity.
        if (!(*beats > 0.0) || *beats > 1e6) Fail(place, "length must be more than 0 beats");
        note.beat = beat;
        note.length = *beats;
        // The beat moves on before rests are skipped, so a rest still takes its time: in "C4:1
        // r:0.5 E4:1" the E4 lands on beat 1.5 and the length is 2.5.
        beat += *beats;
        if (pitchText == "r") continue;
        if (pitchText == "x") {
            if (!noise) Fail(place, "\"x\" (a hit without pitch) needs a noise instrument");
            notes.push_back(note);
            continue;
        }
        size_t from = 0;
        // The <= makes the loop look at the empty piece after a trailing plus: for "C4+" from
        // becomes 3, equal to the size, and one more pass runs. The loop ends when from is size +
        // 1.
        while (from <= pitchText.size()) {
            const size_t plus = std::min(pitchText.find('+', from), pitchText.size());
            const std::string_view one = pitchText.substr(from, plus - from);
            int midi = -1;
            if (auto named = ParseNoteName(one)) {
                midi = *named;
            } else if (auto number = ParseDecimal(one); number && *number == std::floor(*number)) {
                // Clamping comes before the cast because converting a double outside int's range
                // is undefined. 1e12 becomes 128 and -5 becomes -1, and both then fail the range
                // check below.
                midi = static_cast<int>(std::clamp(*number, -1.0, 128.0));
            }
            if (midi < 0 || midi > 127)
                Fail(place, "\"" + std::string(one) + "\" is not a note name (like C4, F#5, Bb3)");
            // Noise pitches are checked for spelling but not stored, so a chord on a noise
            // instrument yields one voice, as in ParsePitch.
            if (!noise) note.midi.push_back(midi);
            from = plus + 1;
        }
        notes.push_back(note);
    }
    // Trailing rests are included, so a phrase can be padded to a full bar and repeat at that
    // spacing by default.
    length = beat;
    return notes;
}

}  // namespace

// Validates the whole definition before rendering a sample, so an error leaves no partial clip.
// Times stay in beats until toSamples converts them for the voices and the clip length.
AudioClip SynthesizeClip(const json& def, int sampleRate) {
    if (sampleRate < 1000 || sampleRate > 384000) {
        throw AudioDefinitionError("sample rate " + std::to_string(sampleRate) + " is outside 1000..384000");
    }
    RequireObject(def, "");
    CheckKeys(def, "", {"name", "tempo", "lengthBeats", "loop", "gain", "instruments", "tracks"});
    std::string name;
    if (auto it = def.find("name"); it != def.end()) {
        if (!it->is_string()) Fail("name", "expected a string");
        name = it->get<std::string>();
    }
    const double tempo = Number(def, "tempo", "", 1.0, 1000.0, {});
    const double secondsPerBeat = 60.0 / tempo;
    const double gain = Number(def, "gain", "", 0.0, 4.0, 1.0);
    bool loop = false;
    if (auto it = def.find("loop"); it != def.end()) {
        if (!it->is_boolean()) Fail("loop", "expected true or false");
        loop = it->get<bool>();
    }
    std::optional<double> lengthBeats;
    // Kept optional because absent and 0 differ: without the key the clip ends with its last
    // voice, while an explicit 0 asks for an empty clip.
    if (def.contains("lengthBeats")) lengthBeats = Number(def, "lengthBeats", "", 0.0, 1e6, {});
    if (loop && !lengthBeats) Fail("loop", "a looping clip needs \"lengthBeats\"");

    if (!def.contains("instruments")) Fail("instruments", "missing");
    const json& instJson = RequireObject(def["instruments"], "instruments");
    // Voices store pointers to these instruments, so the map must stay unchanged from the first
    // voice until rendering is done. Two tracks naming the same instrument share one entry.
    std::map<std::string, Instrument> instruments;
    for (auto it = instJson.begin(); it != instJson.end(); ++it) {
        instruments[it.key()] = ParseInstrument(it.value(), "instruments." + it.key());
    }

    if (!def.contains("tracks")) Fail("tracks", "missing");
    const json& tracks = def["tracks"];
    if (!tracks.is_array()) Fail("tracks", "expected an array");

    // Rounds to the nearest sample. At tempo 120 and 48000 Hz, 1.5 beats last 0.75 s, or 36000
    // samples.
    auto toSamples = [&](double beats) {
        return static_cast<int64_t>(std::llround(beats * secondsPerBeat * sampleRate));
    };
    const double maxSamples = kMaxClipSeconds * sampleRate;
    std::vector<Voice> voices;
    int64_t end = 0;
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string where = Index("tracks", ti);
        const json& track = RequireObject(tracks[ti], where);
        CheckKeys(track, where,
                  {"instrument", "notes", "sequence", "start", "transpose", "gate", "repeat", "every"});
        auto instIt = track.find("instrument");
        if (instIt == track.end()) Fail(Join(where, "instrument"), "missing");
        if (!instIt->is_string()) Fail(Join(where, "instrument"), "expected an instrument name");
        auto found = instruments.find(instIt->get<std::string>());
        if (found == instruments.end()) {
            Fail(Join(where, "instrument"), "no instrument named \"" + instIt->get<std::string>() + "\"");
        }
        const Instrument& inst = found->second;
        const bool noise = inst.wave == Wave::Noise;
        const double start = Number(track, "start", where, 0.0, 1e6, 0.0);
        const double transpose = Number(track, "transpose", where, -48.0, 48.0, 0.0);
        const double gate = Number(track, "gate", where, 0.05, 1.0, 1.0);
        // Number alone would accept 2.5 and the cast would cut it to 2, so fractions are refused
        // first. A missing key skips this test and takes the default of 1.
        if (track.contains("repeat") && !track["repeat"].is_number_integer()) {
            Fail(Join(where, "repeat"), "expected a whole number");
        }
        const int repeat = static_cast<int>(Number(track, "repeat", where, 1.0, 10000.0, 1.0));

        // Each note keeps the place its errors should name.
        std::vector<std::pair<Note, std::string>> notes;
        if (auto it = track.find("notes"); it != track.end()) {
            if (!it->is_array()) Fail(Join(where, "notes"), "expected an array");
            for (size_t ni = 0; ni < it->size(); ++ni) {
                const std::string place = Index(Join(where, "notes"), ni);
                notes.emplace_back(ParseNote((*it)[ni], place, noise), place);
            }
        }
        std::optional<double> sequenceLength;
        // A track may have both "notes" and "sequence". The two lists are joined and both count
        // beats from the track's start, so they sound together, not one after the other.
        if (auto it = track.find("sequence"); it != track.end()) {
            double length = 0.0;
            for (Note& n : ParseSequence(*it, Join(where, "sequence"), noise, length)) {
                std::string place = Join(where, "sequence") + " at beat " + Format(n.beat);
                notes.emplace_back(std::move(n), std::move(place));
            }
            sequenceLength = length;
        }
        if (!track.contains("notes") && !track.contains("sequence")) {
            Fail(Join(where, "notes"), "missing (a track needs \"notes\" or \"sequence\")");
        }
        // Repeats follow each other by the sequence's length unless told otherwise. A repeated
        // track with only "notes" has no such length, so the empty fallback makes "every"
        // required. With a single pass the value is multiplied by r = 0 and has no effect.
        const double every =
            Number(track, "every", where, 0.0, 1e6, repeat > 1 ? sequenceLength : std::optional<double>(0.0));

        for (int r = 0; r < repeat; ++r) {
            for (size_t ni = 0; ni < notes.size(); ++ni) {
                const auto& [note, place] = notes[ni];
                // With start 4, a note on beat 1.5 and every 8, the third pass (r = 2) places the
                // note on beat 21.5.
                const double beat = start + note.beat + r * every;
                if (beat * secondsPerBeat > kMaxClipSeconds)
                    Fail(place, "starts after the longest clip allowed");
                // A noise hit has no pitches but still needs one voice, which gets frequency 0.
                const size_t pitches = std::max<size_t>(1, note.midi.size());
                for (size_t pi = 0; pi < pitches; ++pi) {
                    Voice v;
                    v.instrument = &inst;
                    // The transpose may be fractional and may carry the pitch outside 0..127; only
                    // the written note is held to that range. A4 with transpose 12 gives 880 Hz.
                    v.frequency = note.midi.empty() ? 0.0 : MidiToFrequency(note.midi[pi] + transpose);
                    v.velocity = note.velocity;
                    v.start = toSamples(beat);
                    // The end is rounded and the start subtracted, instead of rounding the length,
                    // so that adjoining notes meet. At 1000 samples per beat, a third of a beat
                    // starting at 333 ends at 667, a gate of 334; rounding the length would give
                    // 333 and a gap. Very short notes still get one sample.
                    v.gate = std::max<int64_t>(1, toSamples(beat + note.length * gate) - v.start);
                    // Fixed seeds keep noise identical on every run and every machine.
                    v.seed = static_cast<uint32_t>(ti * 7919u + ni * 104729u + r * 15485863u + pi * 31u + 1u);
                    // Tracks the furthest end of any voice. The limit below applies to it even
                    // when "lengthBeats" sets a shorter clip.
                    end = std::max(end, v.start + synth::VoiceLength(v, sampleRate));
                    if (end > maxSamples) Fail(place, "runs past the longest clip allowed");
                    voices.push_back(v);
                    // The count runs over all tracks, repeats and chord notes: a three-note chord
                    // repeated 10000 times uses 30000 of the allowance.
                    if (voices.size() > kMaxVoices)
                        Fail(place, "more than " + std::to_string(kMaxVoices) + " notes");
                }
            }
        }
    }

    // A given length wins over the voices' end, so it can cut a tail short or leave silence after
    // it.
    const int64_t length = lengthBeats ? toSamples(*lengthBeats) : end;
    if (length > maxSamples) Fail("lengthBeats", "longer than the longest clip allowed");
    // Tested after rounding to samples, so a tiny positive "lengthBeats" that rounds to 0 is
    // refused for loops as well.
    if (loop && length == 0) Fail("lengthBeats", "a looping clip cannot be empty");
    std::vector<float> samples(static_cast<size_t>(length), 0.0f);
    if (length > 0) {
        for (const Voice& v : voices) {
            // A one-shot clip skips voices that start at or after its end. A looping clip passes
            // them on too, with the loop flag telling RenderVoice which case it has.
            if (v.start < length || loop) synth::RenderVoice(v, sampleRate, gain, loop, samples);
        }
    }
    return AudioClip(std::move(name), sampleRate, std::move(samples));
}

AudioClip LoadClipFile(const std::string& path, int sampleRate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioDefinitionError(path + ": cannot open the file");
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The nesting test reads the raw text and must come before json::parse, so that a refused file
    // is never built into a JSON tree.
    if (auto problem = JsonNestingProblem(content); !problem.empty())
        throw AudioDefinitionError(path + ": refused: " + problem);
    json def;
    // Parsing has its own try block so that syntax errors read "not valid JSON", while mistakes in
    // a well-formed definition keep their own message.
    try {
        def = json::parse(content);
    } catch (const json::exception& e) {  // a syntax error, or a number past double's range
        throw AudioDefinitionError(path + ": not valid JSON (" + e.what() + ")");
    }
    try {
        AudioClip clip = SynthesizeClip(def, sampleRate);
        // An absent name and an empty one are treated alike: "sounds/jump.json" then yields a clip
        // called "jump".
        if (clip.Name().empty()) clip.SetName(std::filesystem::path(path).stem().string());
        return clip;
    } catch (const AudioDefinitionError& e) {
        // Rethrows the same type with the path in front, so callers catch one exception type and
        // the message reads file first, then the place inside it.
        throw AudioDefinitionError(path + ": " + e.what());
    }
}

}  // namespace engine
