// Signals with known properties, and a small engine with an audio module, for the audio tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace audiotest {

inline std::shared_ptr<const engine::AudioClip> SineClip(double hz, float amplitude, int count,
                                                         int rate = engine::kDefaultSampleRate) {
    std::vector<float> s(count);
    for (int i = 0; i < count; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
    return std::make_shared<const engine::AudioClip>("sine", rate, std::move(s));
}

// Distinct, non-zero values so shifted or repeated playback shows.
inline std::shared_ptr<const engine::AudioClip> RampClip(int count, int rate = engine::kDefaultSampleRate) {
    std::vector<float> s(count);
    for (int i = 0; i < count; ++i) s[i] = static_cast<float>(i + 1) / count;
    return std::make_shared<const engine::AudioClip>("ramp", rate, std::move(s));
}

inline std::shared_ptr<const engine::AudioClip> ConstantClip(float value, int count,
                                                             int rate = engine::kDefaultSampleRate) {
    return std::make_shared<const engine::AudioClip>("constant", rate, std::vector<float>(count, value));
}

// One held note on a plain sine with no envelope shaping: a pure tone of the given amplitude.
inline nlohmann::json ToneDefinition(const nlohmann::json& pitch, double seconds, double volume = 1.0) {
    return {{"tempo", 60},
            {"instruments",
             {{"tone",
               {{"wave", "sine"},
                {"volume", volume},
                {"envelope", {{"attack", 0}, {"decay", 0}, {"sustain", 1}, {"release", 0}}}}}}},
            {"tracks", {{{"instrument", "tone"}, {"notes", {{pitch, 0, seconds}}}}}}};
}

// An engine with a headless audio module, ready for sources.
struct Rig {
    explicit Rig(engine::AudioSettings settings = {}) : audio(engine.AddModule<engine::Audio>(settings)) {}

    // A source on a new object; it does not play until told to.
    engine::AudioSource& AddSource(std::shared_ptr<const engine::AudioClip> clip = nullptr,
                                   bool loop = false) {
        return engine.CreateObject("speaker").AddComponentWith<engine::AudioSource>(
            [&](engine::AudioSource& s) {
                s.SetPlayOnAwake(false);
                s.SetClip(std::move(clip));
                s.SetLoop(loop);
            });
    }

    std::vector<float> Output(const engine::AudioSource& source, int n) const {
        std::vector<float> out(n);
        source.GetOutputData(out.data(), n);
        return out;
    }

    engine::Engine engine;
    engine::Audio& audio;
};

// A folder of the running test's own under the temp directory, removed afterwards. The process id in
// its name keeps debug and sanitizer runs that share the temp directory apart.
class TempDir {
  public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("chainpaw_audio_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline double Rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float s : v) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / v.size());
}

}  // namespace audiotest
