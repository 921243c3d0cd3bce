/*
 * Counts each pulse it plays, keeps the newest ones in recent_ and then passes the pulse to the
 * device callback, if one is set.
 */
#include "engine/haptics/haptics.h"

#include <numeric>

namespace engine {

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::Selection:
            return "Selection";
    }
    return "Unknown";
}

void Haptics::Play(HapticPreset preset) {
    // The range check protects the counts_ index, since a cast can put any integer in the enum.
    if (!enabled_ || static_cast<size_t>(preset) >= kHapticPresetCount) return;
    ++counts_[static_cast<size_t>(preset)];
    if (recent_.size() == kRecentCapacity) recent_.pop_front();
    recent_.push_back(preset);
    if (device_) device_(preset);
}

int64_t Haptics::TotalPlayCount() const {
    // The 64-bit start value makes the whole sum 64-bit.
    return std::accumulate(counts_.begin(), counts_.end(), int64_t{0});
}

void Haptics::ClearRecord() {
    recent_.clear();
    counts_.fill(0);
}

}  // namespace engine
