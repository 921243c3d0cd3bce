// Musical pitch: note names ("C4", "F#5", "Bb3") to MIDI numbers and MIDI numbers to frequency.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// MIDI number of a note name: letter A-G (either case), any number of '#' or 'b', then an octave from -1
// to 9 (C4 = 60, A4 = 69). Empty when the text is not a note name or falls outside MIDI 0..127.
std::optional<int> ParseNoteName(std::string_view name);

// Equal temperament with A4 (MIDI 69) at 440 Hz; fractional numbers give the pitch in between.
double MidiToFrequency(double midi);

}  // namespace engine
