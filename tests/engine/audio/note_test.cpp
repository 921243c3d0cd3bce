/*
 * Checks the note-name parser and the MIDI-to-frequency conversion against known pitches. One
 * table drives the parser, with accepted and refused names going through the same comparison of
 * optionals. The conversion is tested on plain numbers first, then on parsed names.
 */
#include "engine/audio/note.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NoteCase {
    std::string name;
    std::optional<int> midi;
};

class NoteNameTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteNameTest, ParsesToMidiNumber) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(engine::ParseNoteName(c.name), c.midi) << c.name;
}

// An accidental shifts the number after the octave is applied, so Cb4 is 60 - 1 = 59 and E#4 is 64
// + 1 = 65. The range applies to the shifted value: G9 is 127 and passes, while G#9 would be 128.
INSTANTIATE_TEST_SUITE_P(Table, NoteNameTest,
                         ::testing::Values(NoteCase{"A4", 69}, NoteCase{"C4", 60}, NoteCase{"c4", 60},
                                           NoteCase{"F#5", 78}, NoteCase{"Bb3", 58}, NoteCase{"bb3", 58},
                                           NoteCase{"E#4", 65}, NoteCase{"Cb4", 59}, NoteCase{"C-1", 0},
                                           NoteCase{"G9", 127}, NoteCase{"B0", 23},
                                           // Not notes, or outside MIDI.
                                           NoteCase{"", std::nullopt}, NoteCase{"H4", std::nullopt},
                                           NoteCase{"C", std::nullopt}, NoteCase{"C44", std::nullopt},
                                           NoteCase{"G#9", std::nullopt}, NoteCase{"Cb-1", std::nullopt},
                                           NoteCase{"C-2", std::nullopt}, NoteCase{"C4 ", std::nullopt},
                                           NoteCase{"#4", std::nullopt}));

TEST(MidiToFrequency, EqualTemperamentAroundA440) {
    struct {
        double midi, hz;
    } cases[] = {{69, 440.0}, {60, 261.6256}, {57, 220.0}, {81, 880.0}, {21, 27.5}, {69.5, 452.893}};
    for (const auto& c : cases) EXPECT_NEAR(engine::MidiToFrequency(c.midi), c.hz, 1e-3) << c.midi;
}

TEST(MidiToFrequency, NoteNamesLandOnTheirPitch) {
    EXPECT_NEAR(engine::MidiToFrequency(*engine::ParseNoteName("A4")), 440.0, 1e-9);
    // 261.63 is itself rounded from 261.6256, hence the wider tolerance.
    EXPECT_NEAR(engine::MidiToFrequency(*engine::ParseNoteName("C4")), 261.63, 0.005);
}

}  // namespace
