#include "engine/audio/note.h"

#include <cctype>
#include <cmath>

namespace engine {

std::optional<int> ParseNoteName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Semitones of C D E F G A B above C.
    static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetter[letter - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semitone += name[i] == '#' ? 1 : -1;

    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size() || i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        return std::nullopt;  // exactly one octave digit
    }
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    if (octave < -1) return std::nullopt;
    const int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

double MidiToFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace engine
