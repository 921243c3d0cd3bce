// Music and effects each have a bus whose volume scales their sources in the mix, so a player's
// volume settings reach every source at once, whatever its own volume.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"

namespace {

using audiotest::Rig;
using engine::AudioBus;
using engine::AudioSource;

// One row: the volumes set on the two buses and the values BusVolume must report back, which also
// feed the expected mix.
struct BusCase {
    float music;
    float effects;
    float expectedMusic;  // after clamping
    float expectedEffects;
};

class AudioBusVolumeTest : public ::testing::TestWithParam<BusCase> {};

// Both sources play in one mix, so a bus volume that leaked onto the other bus's source would
// shift the sum. For the 0.25 and 0.5 row the mix is 0.4 * 0.5 * 0.25 + 0.2 * 0.5 = 0.15.
TEST_P(AudioBusVolumeTest, EachBusScalesOnlyItsOwnSources) {
    const BusCase& c = GetParam();
    Rig rig;
    AudioSource& music = rig.AddSource(audiotest::ConstantClip(0.4f, 256));
    music.SetBus(AudioBus::Music);
    music.SetVolume(0.5f);
    // The effect is left on its default bus, which must be Effects for the sum below to hold.
    AudioSource& effect = rig.AddSource(audiotest::ConstantClip(0.2f, 256));
    music.Play();
    effect.Play();
    rig.audio.SetBusVolume(AudioBus::Music, c.music);
    rig.audio.SetBusVolume(AudioBus::Effects, c.effects);
    EXPECT_FLOAT_EQ(rig.audio.BusVolume(AudioBus::Music), c.expectedMusic);
    EXPECT_FLOAT_EQ(rig.audio.BusVolume(AudioBus::Effects), c.expectedEffects);

    std::vector<float> mix(256);
    ASSERT_TRUE(rig.audio.Mix(mix.data(), 256));
    const float expected = 0.4f * 0.5f * c.expectedMusic + 0.2f * c.expectedEffects;
    for (int i = 0; i < 256; ++i) ASSERT_NEAR(mix[i], expected, 1e-6f) << i;
}

// The last two rows feed out-of-range input: 2 is cut to 1, -1 is raised to 0 and NAN becomes 0,
// so a bus volume stays within 0..1.
INSTANTIATE_TEST_SUITE_P(Table, AudioBusVolumeTest,
                         ::testing::Values(BusCase{1.0f, 1.0f, 1.0f, 1.0f}, BusCase{0.0f, 1.0f, 0.0f, 1.0f},
                                           BusCase{1.0f, 0.0f, 1.0f, 0.0f}, BusCase{0.25f, 0.5f, 0.25f, 0.5f},
                                           BusCase{2.0f, -1.0f, 1.0f, 0.0f},
                                           BusCase{NAN, 0.75f, 0.0f, 0.75f}));

TEST(AudioBus, SourcesPlayOnTheEffectsBusUnlessTold) {
    Rig rig;
    AudioSource& source = rig.AddSource(audiotest::ConstantClip(0.5f, 64));
    EXPECT_EQ(source.Bus(), AudioBus::Effects);
    source.Play();
    rig.audio.SetBusVolume(AudioBus::Music, 0.0f);
    std::vector<float> mix(64);
    rig.audio.Mix(mix.data(), 64);
    EXPECT_FLOAT_EQ(mix[10], 0.5f);
}

// The clip and its one-shot add up to 0.5 + 0.25 = 0.75. Halving the music bus while both sound
// must give 0.375; had the shot stayed off the bus, the mix would be 0.25 + 0.25 = 0.5.
TEST(AudioBus, AChangeReachesASourceMidPlayAndOneShotsFollowTheirSourcesBus) {
    Rig rig;
    AudioSource& music = rig.AddSource(audiotest::ConstantClip(0.5f, 1000), true);
    music.SetBus(AudioBus::Music);
    music.Play();
    music.PlayOneShot(audiotest::ConstantClip(0.25f, 1000));
    std::vector<float> mix(64);
    rig.audio.Mix(mix.data(), 64);
    EXPECT_FLOAT_EQ(mix[0], 0.75f);
    rig.audio.SetBusVolume(AudioBus::Music, 0.5f);
    rig.audio.Mix(mix.data(), 64);
    EXPECT_FLOAT_EQ(mix[0], 0.375f);
    // The source's own output, which meters and visualisers read, is before the bus.
    std::vector<float> own = rig.Output(music, 16);
    EXPECT_FLOAT_EQ(own.back(), 0.75f);
}

}  // namespace
