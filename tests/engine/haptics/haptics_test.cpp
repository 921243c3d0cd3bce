/*
 * Tests what Haptics does with a pulse: Play hands the preset to the device callback and notes it
 * twice, in a bounded list of recent pulses and in counts for each preset. Switching it off stops
 * the callback and the record alike, and clearing the record empties the list and resets the
 * total.
 */
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

using Pulses = std::vector<HapticPreset>;

// Copies the recent pulses into a vector so that they can be compared with an expected list in one
// step.
Pulses Recent(const Haptics& h) {
    return Pulses(h.RecentPulses().begin(), h.RecentPulses().end());
}

TEST(HapticsTest, RecordsEachPulseInOrderAndPassesItToTheDevice) {
    Engine engine;
    engine.AddModule<Haptics>();
    Haptics* haptics = engine.GetModule<Haptics>();
    ASSERT_NE(haptics, nullptr);
    Pulses device;
    haptics->SetDevice([&](HapticPreset p) { device.push_back(p); });

    // One preset appears twice, so the counts must be kept by preset: 2 + 1 + 1 + 1 = 5.
    const Pulses played = {HapticPreset::LightImpact, HapticPreset::Selection, HapticPreset::LightImpact,
                           HapticPreset::MediumImpact, HapticPreset::RigidImpact};
    for (HapticPreset p : played) haptics->Play(p);
    EXPECT_EQ(Recent(*haptics), played);
    EXPECT_EQ(device, played);
    EXPECT_EQ(haptics->PlayCount(HapticPreset::LightImpact), 2);
    EXPECT_EQ(haptics->PlayCount(HapticPreset::MediumImpact), 1);
    EXPECT_EQ(haptics->PlayCount(HapticPreset::RigidImpact), 1);
    EXPECT_EQ(haptics->PlayCount(HapticPreset::Selection), 1);
    EXPECT_EQ(haptics->TotalPlayCount(), 5);

    haptics->ClearRecord();
    EXPECT_TRUE(haptics->RecentPulses().empty());
    EXPECT_EQ(haptics->TotalPlayCount(), 0);
}

TEST(HapticsTest, SwitchedOffPulsesAreNeitherPlayedNorRecorded) {
    // No engine is needed here; the module records and calls its device on its own.
    Haptics haptics;
    int deviceCalls = 0;
    haptics.SetDevice([&](HapticPreset) { ++deviceCalls; });
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_EQ(deviceCalls, 0);
    EXPECT_EQ(haptics.TotalPlayCount(), 0);
    EXPECT_TRUE(haptics.RecentPulses().empty());

    haptics.SetEnabled(true);
    // A pulse asked for while switched off is dropped and not saved up, so this one is alone in
    // the record.
    haptics.Play(HapticPreset::Selection);
    EXPECT_EQ(deviceCalls, 1);
    EXPECT_EQ(Recent(haptics), Pulses{HapticPreset::Selection});
}

TEST(HapticsTest, RecentPulsesKeepTheNewestWhileCountsKeepEverything) {
    Haptics haptics;
    // Three more than the list holds, and the first three are RigidImpact. With the Selection
    // added, the four oldest fall out: the three RigidImpact and one LightImpact. The counts still
    // include them.
    const size_t total = Haptics::kRecentCapacity + 3;
    for (size_t i = 0; i < total; ++i) {
        haptics.Play(i < 3 ? HapticPreset::RigidImpact : HapticPreset::LightImpact);
    }
    haptics.Play(HapticPreset::Selection);
    ASSERT_EQ(haptics.RecentPulses().size(), Haptics::kRecentCapacity);
    EXPECT_EQ(haptics.RecentPulses().front(), HapticPreset::LightImpact);
    EXPECT_EQ(haptics.RecentPulses().back(), HapticPreset::Selection);
    EXPECT_EQ(haptics.PlayCount(HapticPreset::RigidImpact), 3);
    EXPECT_EQ(haptics.TotalPlayCount(), static_cast<int64_t>(total + 1));
}

}  // namespace
}  // namespace engine
