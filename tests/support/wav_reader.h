// Reads back the 16-bit mono PCM WAV files the engine writes, for tests that listen to a recording.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

// Samples are filled only when ok is true. After a failure error says why, and the header fields
// may already hold values.
struct WavData {
    bool ok = false;
    std::string error;
    uint16_t format = 0, channels = 0, bitsPerSample = 0;
    uint32_t sampleRate = 0;
    uint32_t riffSize = 0, dataSize = 0;
    size_t fileSize = 0;
    std::vector<float> samples;  // -1..1
};

inline WavData ReadWav(const std::string& path) {
    WavData w;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        w.error = "cannot open " + path;
        return w;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    w.fileSize = b.size();
    // WAV numbers are little-endian: the bytes 0x44 0xAC give 0xAC44, or 44100. Neither helper
    // checks its index, so they may only run after the size check.
    auto u16 = [&](size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return uint32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24)); };
    // The size test comes first, so the slices after it stay inside the data.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || std::string(b.begin() + 36, b.begin() + 40) != "data") {
        w.error = path + " has no 44-byte PCM WAV header";
        return w;
    }
    w.riffSize = u32(4);
    // Format, channels and bit depth are only reported; checking them is left to the test.
    w.format = u16(20);
    w.channels = u16(22);
    w.sampleRate = u32(24);
    w.bitsPerSample = u16(34);
    w.dataSize = u32(40);
    if (44 + size_t(w.dataSize) > b.size()) {
        w.error = path + " claims more data than it holds";
        return w;
    }
    w.samples.resize(w.dataSize / 2);
    // The cast to int16_t restores the sign before scaling: 0xFFFF is -1, not 65535.
    for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = float(int16_t(u16(44 + 2 * i))) / 32767.0f;
    w.ok = true;
    return w;
}

// Root mean square of samples [from, from + count).
inline double RmsOf(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0.0;
    size_t n = 0;
    // Stops at the end of the samples, and n counts those really summed, so a range running past
    // the end is averaged over what exists.
    for (size_t i = from; i < from + count && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace testing_support
