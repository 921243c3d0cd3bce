// The two groups a mix is made of, each with its own volume on the Audio module: players set music
// and sound effects apart.
#pragma once

#include <cstddef>

namespace engine {

enum class AudioBus { Effects, Music };
inline constexpr size_t kAudioBusCount = 2;

}  // namespace engine
