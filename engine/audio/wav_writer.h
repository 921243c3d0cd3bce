// Writes a clip as a 16-bit PCM mono WAV file, for listening to synthesised sounds outside the game.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Samples outside -1..1 are clipped. Returns false when the file cannot be written.
bool WriteWavFile(const std::string& path, const AudioClip& clip);

// The same format written piece by piece, for a sound of unknown length (a recording): the sizes in
// the header are filled in by Close. A file that is never closed still holds every sample written,
// behind a header that claims none.
class WavFileStream {
  public:
    WavFileStream() = default;
    ~WavFileStream() { Close(); }
    WavFileStream(const WavFileStream&) = delete;
    WavFileStream& operator=(const WavFileStream&) = delete;

    // Creates (or truncates) path and writes the header. False when the file cannot be written.
    bool Open(const std::string& path, int sampleRate);
    bool IsOpen() const { return out_.is_open(); }
    // Appends samples, clipped to -1..1. False once any write has failed.
    bool Write(std::span<const float> samples);
    // Fills in the sizes and closes. True when every write reached the file; false too when none
    // was open.
    bool Close();

    int64_t SampleCount() const { return samples_; }
    const std::string& Path() const { return path_; }

  private:
    std::ofstream out_;
    std::string path_;
    int64_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace engine
