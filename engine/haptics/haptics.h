// Short vibration patterns for touch feedback. The desktop build has no vibration motor: Play only
// records what was asked, so tests (and a debug overlay) can see the pulses. A phone build plugs its
// vibrator in through SetDevice. Add it with engine.AddModule<engine::Haptics>().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/module.h"

namespace engine {

enum class HapticPreset { LightImpact, MediumImpact, RigidImpact, Selection };
inline constexpr size_t kHapticPresetCount = 4;

const char* HapticPresetName(HapticPreset preset);

class Haptics : public Module {
  public:
    // RecentPulses keeps this many; older pulses drop out of it but stay in the counts.
    static constexpr size_t kRecentCapacity = 256;

    // Plays preset unless haptics are switched off. A switched-off pulse is neither played nor recorded.
    void Play(HapticPreset preset);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Where pulses go on a device that has a vibrator; empty on desktop.
    void SetDevice(std::function<void(HapticPreset)> device) { device_ = std::move(device); }

    // What was played since the start or the last ClearRecord; RecentPulses runs oldest first.
    const std::deque<HapticPreset>& RecentPulses() const { return recent_; }
    int64_t PlayCount(HapticPreset preset) const { return counts_[static_cast<size_t>(preset)]; }
    int64_t TotalPlayCount() const;
    void ClearRecord();

  private:
    bool enabled_ = true;
    std::function<void(HapticPreset)> device_;
    std::deque<HapticPreset> recent_;
    std::array<int64_t, kHapticPresetCount> counts_{};
};

}  // namespace engine
