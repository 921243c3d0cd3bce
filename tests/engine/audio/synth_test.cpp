/*
 * Builds clips from JSON definitions and measures the samples: peaks within a stretch of time,
 * clip lengths and spectra. Many tests start from a one-note tone at tempo 60, where a beat lasts
 * a second, change a few keys and synthesise the result. A table of broken definitions then checks
 * that the error text points at the faulty key. The last tests go through files: loading
 * definitions and their errors, building the definitions under the assets folder, and writing WAV
 * output.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/fft.h"
#include "engine/audio/note.h"
#include "engine/audio/wav_writer.h"

namespace {

using nlohmann::json;

// Sample positions below come from integer divisions such as kRate / 2 and kRate / 4. They are
// exact because 44100 divides by 4; a rate that does not would put the expected counts off by a
// sample.
constexpr int kRate = engine::kDefaultSampleRate;

// Largest absolute sample in the half-open range [from, to); a negative to means the end of the
// clip. Positions are not checked against the clip, so callers must keep them within
// SampleCount(). An empty range gives 0.
float Peak(const engine::AudioClip& clip, int from = 0, int to = -1) {
    if (to < 0) to = clip.SampleCount();
    float peak = 0.0f;
    for (int i = from; i < to; ++i) peak = std::max(peak, std::fabs(clip.Samples()[i]));
    return peak;
}

TEST(SynthesizeClip, ToneHasItsLengthAmplitudeAndName) {
    json def = audiotest::ToneDefinition("A4", 0.5, 0.4);
    def["name"] = "beep";
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    EXPECT_EQ(clip.Name(), "beep");
    EXPECT_EQ(clip.SampleRate(), kRate);
    EXPECT_EQ(clip.SampleCount(), kRate / 2);
    EXPECT_DOUBLE_EQ(clip.Length(), 0.5);
    EXPECT_NEAR(Peak(clip), 0.4f, 1e-3);
}

TEST(SynthesizeClip, NotesStartOnTheirBeat) {
    // 120 BPM: a beat is half a second; the note at beat 1 starts at sample 22050 and, a beat long,
    // ends the clip at one second.
    json def = audiotest::ToneDefinition("A4", 0.5);
    // The new tempo applies to the replaced note as well, so lengths are now in half-second beats
    // and no longer in the seconds given to ToneDefinition.
    def["tempo"] = 120;
    def["tracks"][0]["notes"] = json::array({json::array({"A4", 1, 1})});
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    EXPECT_EQ(clip.SampleCount(), kRate);
    EXPECT_EQ(Peak(clip, 0, kRate / 2), 0.0f);
    // A 440 Hz period is about 100 samples at this rate, so this stretch holds nearly a full cycle
    // and must contain a crest if the note starts on time.
    EXPECT_GT(Peak(clip, kRate / 2, kRate / 2 + 100), 0.5f);
}

TEST(SynthesizeClip, ReleaseFadesAfterTheNote) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    // Replaces the whole envelope, so decay falls back to its default. That default must have run
    // out by half a second, where the sustain level is measured.
    def["instruments"]["tone"]["envelope"] = {{"attack", 0}, {"sustain", 0.5}, {"release", 0.5}};
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    EXPECT_NEAR(clip.Length(), 1.5, 1e-4);
    EXPECT_NEAR(Peak(clip, kRate / 2, kRate), 0.5f, 1e-3);                      // sustain level
    // The release runs from 1.0 s to 1.5 s, so at 1.25 s half of the 0.5 sustain level is left.
    // The level falls by less than 0.005 over these 200 samples, which the tolerance covers.
    EXPECT_NEAR(Peak(clip, kRate * 5 / 4, kRate * 5 / 4 + 200), 0.25f, 0.01f);  // half-way through release
}

TEST(SynthesizeClip, LoopingClipFoldsTailsOntoItsStart) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    def["instruments"]["tone"]["envelope"]["release"] = 0.5;
    // The note fills the last of the four beats, so its half-second release lies wholly past the
    // clip's end. Looping adds it to the first half second; otherwise it is cut off. The sample
    // count is the same both ways.
    def["tracks"][0]["notes"] = json::array({json::array({"A4", 3, 1})});
    def["lengthBeats"] = 4;
    for (bool loop : {false, true}) {
        def["loop"] = loop;
        const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
        EXPECT_EQ(clip.SampleCount(), 4 * kRate);
        EXPECT_EQ(Peak(clip, 0, kRate / 4) > 0.1f, loop) << "loop " << loop;
    }
}

TEST(SynthesizeClip, RepeatPlaysThePatternAgain) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    def["tracks"][0]["notes"] = json::array({json::array({"A4", 0, 0.25})});
    def["tracks"][0]["repeat"] = 3;
    def["tracks"][0]["every"] = 1;
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    // Passes start at 0, 1 and 2 s, and the last one sounds for a quarter second, so the clip ends
    // at 2.25 s and not at a full third interval.
    EXPECT_NEAR(clip.Length(), 2.25, 1e-4);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_GT(Peak(clip, pass * kRate, pass * kRate + 1000), 0.9f) << pass;
    EXPECT_EQ(Peak(clip, kRate / 2, kRate), 0.0f);
}

TEST(SynthesizeClip, NoiseIsDeterministicAndNeedsNoPitch) {
    // The null pitch is accepted because the wave becomes noise on the next line.
    json def = audiotest::ToneDefinition(nullptr, 0.2);
    def["instruments"]["tone"]["wave"] = "noise";
    const engine::AudioClip a = engine::SynthesizeClip(def, kRate);
    const engine::AudioClip b = engine::SynthesizeClip(def, kRate);
    // Compared sample for sample: two separate calls must draw the same noise, with no generator
    // state carried from one to the next.
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_GT(Peak(a), 0.5f);
}

// A sequence is shorthand: it must give exactly the clip the same notes written out would.
TEST(SynthesizeClip, SequenceMatchesTheNotesWrittenOut) {
    json seq = audiotest::ToneDefinition("A4", 1.0);
    seq["tempo"] = 120;
    seq["tracks"][0].erase("notes");
    // Bars take no time and the beat runs on from one string to the next. From the start at 2, C4
    // falls on beat 2, the chord on 3 with velocity 0.5, the rest on 3.5, A4 on 4 and B4 on 4 1/3,
    // ending at beat 5.
    seq["tracks"][0]["sequence"] = json::array({"C4:1 | E4+G4:0.5@0.5 r:1/2", "| A4:1/3 B4:2/3"});
    seq["tracks"][0]["start"] = 2;
    json notes = seq;
    notes["tracks"][0].erase("sequence");
    // The written-out notes carry absolute beats, so leaving start in would be a second difference
    // between the two definitions.
    notes["tracks"][0].erase("start");
    notes["tracks"][0]["notes"] = json::parse(R"([["C4", 2, 1], [["E4", "G4"], 3, 0.5, 0.5],
                                                  ["A4", 4, 0.3333333333333333], ["B4", 4.333333333333333, 0.6666666666666666]])");
    const engine::AudioClip a = engine::SynthesizeClip(seq, kRate);
    const engine::AudioClip b = engine::SynthesizeClip(notes, kRate);
    // Five beats at 120 BPM are 2.5 seconds.
    EXPECT_EQ(a.SampleCount(), 5 * kRate / 2);
    EXPECT_EQ(a.Samples(), b.Samples());
}

TEST(SynthesizeClip, ChordSoundsEveryNote) {
    // The volume holds for each note of the chord and is not shared out: every bin below must
    // exceed 0.25 of the 0.3 given.
    json def = audiotest::ToneDefinition(json::array({"C4", "E4", "G4"}), 1.0, 0.3);
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    std::vector<float> window(clip.Samples().begin(), clip.Samples().begin() + 16384);
    std::vector<float> bins(8192);
    engine::MagnitudeSpectrum(window, bins);
    const double binWidth = static_cast<double>(kRate) / 16384;
    for (const char* note : {"C4", "E4", "G4"}) {
        const int bin =
            static_cast<int>(std::lround(engine::MidiToFrequency(*engine::ParseNoteName(note)) / binWidth));
        EXPECT_GT(bins[bin], 0.25f) << note;
    }
    // Bins are about 2.7 Hz wide, which puts C4 near bin 97, D4 near 109 and E4 near 122. D4 is
    // far enough from both neighbours for their leakage to have died away.
    const int between = static_cast<int>(std::lround(engine::MidiToFrequency(62) / binWidth));  // D4
    EXPECT_LT(bins[between], 0.01f);
}

TEST(SynthesizeClip, GateShortensTheSoundButNotTheStep) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    def["tracks"][0].erase("notes");
    def["tracks"][0]["sequence"] = "A4:1 A4:1";
    def["tracks"][0]["gate"] = 0.5;
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    EXPECT_GT(Peak(clip, 0, kRate / 2), 0.9f);
    // Starts one sample past the half second, so the sample on the boundary itself is not held to
    // zero.
    EXPECT_EQ(Peak(clip, kRate / 2 + 1, kRate), 0.0f);
    EXPECT_GT(Peak(clip, kRate, kRate + kRate / 2), 0.9f);
}

TEST(SynthesizeClip, SequenceRepeatsEveryItsOwnLength) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    def["tracks"][0].erase("notes");
    // No "every" is given: the interval is the sequence's own length, 0.25 + 0.75 = 1 beat, with
    // the closing rest counted. After the last pass that rest does not lengthen the clip, which
    // ends at 2.25 s.
    def["tracks"][0]["sequence"] = "A4:0.25 r:0.75";
    def["tracks"][0]["repeat"] = 3;
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    EXPECT_NEAR(clip.Length(), 2.25, 1e-4);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_GT(Peak(clip, pass * kRate, pass * kRate + 1000), 0.9f) << pass;
    EXPECT_EQ(Peak(clip, kRate / 2, kRate), 0.0f);
}

TEST(SynthesizeClip, PulseWidthSetsTheTimeSpentHigh) {
    for (double duty : {0.5, 0.25, 0.125}) {
        json def = audiotest::ToneDefinition("A2", 1.0);  // 110 Hz: long periods, edges barely rounded
        def["instruments"]["tone"]["wave"] = "square";
        def["instruments"]["tone"]["duty"] = duty;
        const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
        const auto& s = clip.Samples();
        const float top = *std::max_element(s.begin(), s.end());
        int high = 0;
        double sum = 0.0;
        for (float v : s) {
            // Measured down from the top and not from zero, because centring moves the levels with
            // the duty. At 0.25 the high level must be three times as far from zero as the low one
            // for the mean to vanish.
            high += v > top - 0.5f;
            sum += v;
        }
        EXPECT_NEAR(static_cast<double>(high) / s.size(), duty, 0.01) << duty;
        EXPECT_NEAR(sum / s.size(), 0.0, 0.01) << "duty " << duty << " must stay centred";
    }
}

TEST(SynthesizeClip, FiltersPassTheirSideOfTheCutoff) {
    struct {
        const char* filter;
        double cutoff;
        const char* pitch;
        // A2 is 110 Hz and A7 is 3520 Hz, each well clear of the cutoff it is paired with, so the
        // checks do not depend on the exact slope of the filter.
        bool passes;
    } cases[] = {{"lowpass", 400, "A2", true},
                 {"lowpass", 400, "A7", false},
                 {"highpass", 2000, "A7", true},
                 {"highpass", 2000, "A2", false}};
    for (const auto& c : cases) {
        json def = audiotest::ToneDefinition(c.pitch, 0.5);
        def["instruments"]["tone"][c.filter] = c.cutoff;
        const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
        // Only the second half of the clip is measured, leaving out what the filter does while it
        // settles after the note's start.
        const float level = Peak(clip, kRate / 4, kRate / 2);
        if (c.passes) {
            EXPECT_GT(level, 0.6f) << c.filter << " " << c.pitch;
        } else {
            EXPECT_LT(level, 0.15f) << c.filter << " " << c.pitch;
        }
    }
}

// Cutoffs are limits of hearing, so one definition is valid at every rate; past a low rate's limit the
// filter just stays open.
TEST(SynthesizeClip, HighCutoffIsValidAtALowRate) {
    json def = audiotest::ToneDefinition("A4", 0.5);
    // Within the accepted 10..20000 but above 4000 Hz, half of the 8000 Hz rate used below.
    def["instruments"]["tone"]["lowpass"] = 12000;
    const engine::AudioClip clip = engine::SynthesizeClip(def, 8000);
    EXPECT_NEAR(Peak(clip), 1.0f, 1e-3);
}

TEST(SynthesizeClip, DetuneAddsASecondPitch) {
    json def = audiotest::ToneDefinition("A4", 1.0);
    def["instruments"]["tone"]["detune"] = 50;  // a quarter tone: 452.9 Hz next to 440
    const engine::AudioClip clip = engine::SynthesizeClip(def, kRate);
    // This many samples give bins of about 1.35 Hz, so 440 Hz and 452.9 Hz land some ten bins
    // apart and show as separate peaks.
    std::vector<float> window(clip.Samples().begin(), clip.Samples().begin() + 32768);
    std::vector<float> bins(16384);
    engine::MagnitudeSpectrum(window, bins);
    const double binWidth = static_cast<double>(kRate) / 32768;
    EXPECT_GT(bins[std::lround(440.0 / binWidth)], 0.4f);
    EXPECT_GT(bins[std::lround(engine::MidiToFrequency(69.5) / binWidth)], 0.4f);
}

struct BadCase {
    const char* pointer;  // where the base definition is changed
    json value;           // the new value; null removes the key
    const char* message;  // must appear in the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.pointer << " = " << c.value.dump();
}

class BadDefinitionTest : public ::testing::TestWithParam<BadCase> {};

// Has to stay valid, since the table cases each change one place in it. It holds a note in the
// array form and one in the object form so that errors in both can be provoked.
json BaseDefinition() {
    return json::parse(R"({
        "tempo": 120,
        "instruments": {"lead": {"wave": "square", "volume": 0.5,
                                 "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.1}}},
        "tracks": [{"instrument": "lead",
                    "notes": [["C4", 0, 1], {"pitch": "E4", "beat": 1, "length": 1, "velocity": 0.5}]}]
    })");
}

TEST_P(BadDefinitionTest, ErrorNamesThePlace) {
    const BadCase& c = GetParam();
    json def = BaseDefinition();
    // Shows the unchanged definition builds, so an error further down can only come from the
    // change.
    ASSERT_NO_THROW(engine::SynthesizeClip(def, kRate));
    const json::json_pointer where(c.pointer);
    // Since null stands for removal, the table cannot put an explicit null into a definition.
    if (c.value.is_null()) {
        def[where.parent_pointer()].erase(where.back());
    } else {
        // Assigning through a pointer creates a missing key, which lets cases add entries such as
        // sequence or gate.
        def[where] = c.value;
    }
    try {
        engine::SynthesizeClip(def, kRate);
        FAIL() << "no error for " << c.pointer;
    } catch (const engine::AudioDefinitionError& e) {
        // A substring is enough, so the table can quote just the part of a message that matters.
        // An exception of another type is not caught here and fails the test.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Beats in the sequence messages count the steps before the bad one: X9 follows two one-beat
// notes, so it is reported at beat 2. The volumn row shows that unknown keys are refused, not
// ignored. At 120 BPM beat 1199.5 is 599.75 s and the one-beat note ends at 600.25 s, so its start
// is accepted and only its end is too late; beat 1e5 already fails on the start.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDefinitionTest,
    ::testing::Values(
        BadCase{"/tracks/0/notes/0/0", "H4", "tracks[0].notes[0][0]: \"H4\" is not a note name"},
        BadCase{"/tracks/0/notes/1/pitch", 200, "tracks[0].notes[1].pitch: MIDI number 200"},
        BadCase{"/tracks/0/notes/1/length", 0, "tracks[0].notes[1]: length must be more"},
        BadCase{"/tracks/0/notes/1/velocity", 1.5, "tracks[0].notes[1].velocity: 1.5 is outside"},
        BadCase{"/tracks/0/notes/0", json::array({"C4", 0}), "tracks[0].notes[0]: expected [pitch"},
        BadCase{"/tracks/0/instrument", "drums", "tracks[0].instrument: no instrument named"},
        BadCase{"/tracks/0/repeat", 2, "tracks[0].every: missing"},
        BadCase{"/instruments/lead/wave", "piano", "instruments.lead.wave: \"piano\" is not one"},
        BadCase{"/instruments/lead/envelope/sustain", 2, "instruments.lead.envelope.sustain"},
        BadCase{"/instruments/lead/volumn", 0.5, "instruments.lead.volumn: unknown key"},
        BadCase{"/instruments/lead/lowpass", 30000, "instruments.lead.lowpass: 30000 is outside 10..20000"},
        BadCase{"/instruments/lead/duty", 1, "instruments.lead.duty: 1 is outside"},
        BadCase{"/tracks/0/notes/0/0", json::array(), "tracks[0].notes[0][0]: a chord needs"},
        BadCase{"/tracks/0/notes/0/0", json::array({"C4", "Q4"}), "tracks[0].notes[0][0][1]: \"Q4\""},
        BadCase{"/tracks/0/sequence", "C4:1 E4:1 X9:1",
                "tracks[0].sequence at beat 2 (\"X9:1\"): \"X9\" is not"},
        BadCase{"/tracks/0/sequence", "C4:1 E4",
                "tracks[0].sequence at beat 1 (\"E4\"): expected pitch:length"},
        BadCase{"/tracks/0/sequence", "C4:0", "at beat 0 (\"C4:0\"): length must be more"},
        BadCase{"/tracks/0/sequence", "C4:1/0", "length \"1/0\" is not a number"},
        BadCase{"/tracks/0/sequence", "C4:1@2", "velocity: 2 is outside 0..1"},
        BadCase{"/tracks/0/sequence", "x:1", "\"x\" (a hit without pitch) needs a noise instrument"},
        BadCase{"/tracks/0/sequence", 5, "tracks[0].sequence: expected a string"},
        BadCase{"/tracks/0/sequence", json::array({"C4:1", 5}), "tracks[0].sequence[1]: expected a string"},
        BadCase{"/tracks/0/gate", 0, "tracks[0].gate: 0 is outside"},
        BadCase{"/tempo", nullptr, "tempo: missing"}, BadCase{"/tempo", "fast", "tempo: expected a number"},
        BadCase{"/loop", true, "loop: a looping clip needs"},
        BadCase{"/tracks/0/notes/1/beat", 1e5, "tracks[0].notes[1]: starts after the longest clip"},
        BadCase{"/tracks/0/notes/1/beat", 1199.5, "tracks[0].notes[1]: runs past the longest clip"},
        BadCase{"/tracks", json::object(), "tracks: expected an array"}));

TEST(LoadClipFile, ErrorsNameTheFileAndThePlace) {
    const audiotest::TempDir dir;
    const std::string path = dir.File("bad_pitch.json");
    json def = BaseDefinition();
    def["tracks"][0]["notes"][1]["pitch"] = "X9";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(path) << def.dump();
    try {
        engine::LoadClipFile(path, kRate);
        FAIL() << "no error";
    } catch (const engine::AudioDefinitionError& e) {
        // rfind with position 0 matches only at the front, so the message must begin with the path
        // and then the place.
        EXPECT_EQ(std::string(e.what()).rfind(path + ": tracks[0].notes[1].pitch: ", 0), 0u) << e.what();
    }
}

TEST(LoadClipFile, BrokenJsonAndMissingFilesNameThePath) {
    const audiotest::TempDir dir;
    const std::string broken = dir.File("broken.json");
    std::ofstream(broken) << "{\"tempo\": 120,";
    // The first pair is spelled out to give the list its element type; the second is converted to
    // it. absent.json is never written.
    for (const auto& [path, what] :
         {std::pair{broken, "not valid JSON"}, {dir.File("absent.json"), "cannot open"}}) {
        try {
            engine::LoadClipFile(path, kRate);
            FAIL() << path;
        } catch (const engine::AudioDefinitionError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind(path + ": ", 0), 0u) << m;
            EXPECT_NE(m.find(what), std::string::npos) << m;
        }
    }
}

TEST(LoadClipFile, NameFallsBackToTheFileStem) {
    const audiotest::TempDir dir;
    const std::string path = dir.File("chirp.json");
    std::ofstream(path) << audiotest::ToneDefinition("C5", 0.1).dump();
    EXPECT_EQ(engine::LoadClipFile(path, kRate).Name(), "chirp");
}

// Runs while GoogleTest registers the tests, so a missing assets folder throws before any test
// starts. Directory order is unspecified; sorting keeps the test order stable.
std::vector<std::filesystem::path> ShippedDefinitions() {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path root = std::filesystem::path(CHAINPAW_SOURCE_ROOT) / "assets" / "audio";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".json") out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedDefinitionTest : public ::testing::TestWithParam<std::filesystem::path> {};

// Every shipped definition must build, be audible and stay inside full scale; a looping one must join
// its end to its start without a click. A low rate keeps this quick; the rate changes nothing about
// whether a definition is valid.
TEST_P(ShippedDefinitionTest, SynthesisesCleanly) {
    constexpr int kTestRate = 11025;
    const std::filesystem::path& path = GetParam();
    // Parsed separately from the loader, just to learn whether the definition loops.
    const json def = json::parse(std::ifstream(path));
    const engine::AudioClip clip = engine::LoadClipFile(path.string(), kTestRate);
    EXPECT_FALSE(clip.Name().empty());
    EXPECT_GT(clip.Length(), 0.02);
    EXPECT_GT(Peak(clip), 0.1f);
    EXPECT_LE(Peak(clip), 1.0f);
    if (def.value("loop", false)) {
        const auto& s = clip.Samples();
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // The jump from the last sample back to the first may be no larger than the biggest step
        // inside the clip: with steps of up to 0.3, a join of 0.4 would fail.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

// The file stem becomes the test name, which GoogleTest requires to be unique and made of letters,
// digits and underscores. Two definitions in different subfolders therefore cannot share a stem.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedDefinitionTest, ::testing::ValuesIn(ShippedDefinitions()),
                         [](const auto& info) { return info.param.stem().string(); });

TEST(ShippedDefinitions, CoverTheGamesMusicAndEffects) {
    std::vector<std::string> names;
    for (const auto& p : ShippedDefinitions()) names.push_back(p.stem().string());
    // Compared by stem, so a definition may sit in any subfolder, and further files do no harm.
    for (const char* needed : {"main_theme", "fever_theme", "cell_pop", "chain_tick", "bomb_explosion",
                               "projectile_hit", "level_up", "win", "lose", "button_click"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
}

// Not a check: renders the shipped definitions to WAV files for listening. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*RenderAssetsToWav*'; files go to CHAINPAW_WAV_DIR or /tmp.
TEST(AudioAssets, DISABLED_RenderAssetsToWav) {
    const char* dir = std::getenv("CHAINPAW_WAV_DIR");
    const std::filesystem::path out = dir ? dir : std::filesystem::temp_directory_path().string();
    for (const auto& path : ShippedDefinitions()) {
        const engine::AudioClip clip = engine::LoadClipFile(path.string(), kRate);
        // Files are named after the clip and not the definition file, so two clips with one name
        // would write to the same path. The output folder is not created here.
        EXPECT_TRUE(engine::WriteWavFile((out / (clip.Name() + ".wav")).string(), clip));
    }
}

TEST(WriteWavFile, HeaderAndSampleCount) {
    const audiotest::TempDir dir;
    const std::string path = dir.File("tone.wav");
    const engine::AudioClip clip = engine::SynthesizeClip(audiotest::ToneDefinition("A4", 0.25), kRate);
    ASSERT_TRUE(engine::WriteWavFile(path, clip));
    // A 44-byte header and two bytes a sample: a quarter second is 11025 samples, giving 22094
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * clip.SampleCount());
    std::ifstream in(path, std::ios::binary);
    char header[12];
    in.read(header, 12);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF size field, which is skipped.
    EXPECT_EQ(std::string(header + 8, 4), "WAVE");
}

}  // namespace
