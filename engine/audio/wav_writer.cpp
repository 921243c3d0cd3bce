/*
 * Writes float samples as 16-bit mono PCM behind a 44-byte header, either in one go or as a
 * stream. WriteWavFile knows the length and writes a finished header at once. WavFileStream writes
 * a header with a data size of zero, counts samples as they are appended, and goes back to patch
 * both size fields on Close.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

// Shifting the bytes out by hand gives the low-byte-first order WAV needs on any host.
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutHeader(std::ofstream& out, uint32_t rate, uint32_t dataBytes) {
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
}

int16_t PcmOf(float s) {
    // NaN is caught first because clamp would pass it on and lround has no defined result for it.
    // Scaling is symmetric: -1 gives -32767, and 0.5 gives 16384.
    const float c = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(c * 32767.0f));
}

// The most a RIFF size field can say, less the rest of the header.
constexpr int64_t kMaxWavDataBytes = 0xFFFFFFFFll - 36;

}  // namespace

bool WriteWavFile(const std::string& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(clip.SampleCount() * 2);
    PutHeader(out, static_cast<uint32_t>(clip.SampleRate()), dataBytes);
    for (float s : clip.Samples()) Put16(out, static_cast<uint16_t>(PcmOf(s)));
    return static_cast<bool>(out);
}

bool WavFileStream::Open(const std::string& path, int sampleRate) {
    Close();
    path_ = path;
    samples_ = 0;
    failed_ = false;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        // A fresh stream drops the error state left by the failed open.
        out_ = std::ofstream();
        return false;
    }
    PutHeader(out_, static_cast<uint32_t>(sampleRate), 0);
    failed_ = !out_;
    return !failed_;
}

bool WavFileStream::Write(std::span<const float> samples) {
    if (!out_.is_open() || failed_) return false;
    // Converted in small pieces on the stack; the stream buffers the writes.
    constexpr size_t kPiece = 512;
    char bytes[kPiece * 2];
    for (size_t done = 0; done < samples.size(); done += kPiece) {
        const size_t n = std::min(kPiece, samples.size() - done);
        for (size_t i = 0; i < n; ++i) {
            const auto v = static_cast<uint16_t>(PcmOf(samples[done + i]));
            bytes[2 * i] = static_cast<char>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(v >> 8);
        }
        out_.write(bytes, static_cast<std::streamsize>(2 * n));
    }
    samples_ += static_cast<int64_t>(samples.size());
    // Failure is sticky: later writes are refused and Close reports false.
    if (!out_ || samples_ * 2 > kMaxWavDataBytes) failed_ = true;
    return !failed_;
}

bool WavFileStream::Close() {
    if (!out_.is_open()) return false;
    const auto dataBytes = static_cast<uint32_t>(std::min(samples_ * 2, kMaxWavDataBytes));
    // Offsets 4 and 40 are where PutHeader placed the two sizes, so they must change together with
    // its layout.
    out_.seekp(4);
    Put32(out_, 36 + dataBytes);
    out_.seekp(40);
    Put32(out_, dataBytes);
    out_.close();
    // Read after close, which flushes the buffer and can itself fail.
    const bool ok = !failed_ && !out_.fail();
    out_ = std::ofstream();
    return ok;
}

}  // namespace engine
