// Writes a clip as a 16-bit PCM mono WAV file, for listening to synthesised sounds outside the game.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Samples outside -1..1 are clipped. Returns false when the file cannot be written.
bool WriteWavFile(const std::string& path, const AudioClip& clip);

}  // namespace engine
