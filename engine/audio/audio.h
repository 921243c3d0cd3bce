// The audio module: owns the output sample rate, the mix of every enabled AudioSource and the clips
// synthesised from the note definitions under the clip directory.
//
// With a device (windowed runs ask for one) SDL's audio thread pulls the mix through a callback; the
// game thread and that callback share the sources under one lock. Without a device nothing is opened:
// each frame's Render mixes as many samples as the frame's real (unscaled) time holds, so sources move
// on with the clock and tests can read what they played. When a device was asked for but cannot be
// opened, the module says so in the log and mixes by the clock instead.
//
// The final mix can be recorded to a WAV file (StartRecording): the mixing side only copies into a
// buffer, which the game thread writes out each frame, so a device's thread never waits on the disk.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/module.h"
#include "engine/platform/drivers.h"

namespace engine {

class AudioSource;
class WavFileStream;

struct AudioSettings {
    bool openDevice = false;
    int sampleRate = kDefaultSampleRate;  // asked of the device; it may choose another
    int deviceBufferFrames = 1024;        // smaller is less latency and more callbacks
    // Where LoadClip finds "<name>.json"; the host sets it to the art's audio/ folder.
    std::string clipDirectory = {};
};

class Audio : public Module, public SdlEventSink {
  public:
    // Throws std::invalid_argument for a sample rate outside 8000..192000.
    explicit Audio(AudioSettings settings = {});
    // Closes the device and detaches every source still attached (they stay valid and silent).
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The rate of the mix (and of every clip this module loads), in samples per second.
    int OutputSampleRate() const { return sampleRate_; }
    bool HasDevice() const { return device_ != 0; }
    int SourceCount() const;

    // The clip made from "<clipDirectory>/<name>.json" at the output rate; built once, then shared.
    // Throws AudioDefinitionError naming the file and the place for a missing or bad definition.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name);
    // Forgets the built clips (sources keep the ones they hold).
    void UnloadClips();

    // Without a device: mixes `seconds` of audio. Fractions of a sample carry over, so many small steps
    // add up to the same count as one big one. With a device: nothing (the device keeps its own time).
    void Advance(double seconds);
    // Without a device: mixes the next n samples into out and returns true. With one: false, out untouched.
    bool Mix(float* out, int n);
    int64_t MixedSamples() const;

    // Scales the final mix, clamped to 0..1.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // Scales every source on the bus (before the master volume), clamped to 0..1; a value that is not
    // a number reads as 0. Takes effect from the next sample mixed.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const;
    // Holds the device still (nothing is pulled from the sources). The window losing focus or the app
    // going to the background does this by itself, as the frames stop then too.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // True while the window is hidden, minimised or unfocused, or the app is in the background.
    bool InBackground() const { return background_; }

    // Records every sample mixed from now on (after the master volume and clipping, as the speakers
    // get it) into a 16-bit mono WAV file at the output rate; a recording already running is finished
    // first. False, and nothing recorded, when the file cannot be created.
    bool StartRecording(const std::string& path);
    // Writes what is left and closes the file. True when everything reached it; false when a write
    // failed or nothing was being recorded. The module's destruction finishes a recording too.
    bool StopRecording();
    bool Recording() const;
    // Samples recorded so far (mixed, whether or not written out yet).
    int64_t RecordedSamples() const;

    void Render(Engine& engine) override;
    void OnSdlEvent(const SDL_Event& event) override;

  private:
    friend class AudioSource;

    static void SDLCALL Callback(void* user, Uint8* stream, int len);
    void MixLocked(float* out, int n);
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void OpenDevice(const AudioSettings& settings);
    void ApplyPause();
    // Game thread: hands what the mix recorded since the last call to the file.
    void WriteRecorded();

    int sampleRate_;
    std::string clipDirectory_;
    SDL_AudioDeviceID device_ = 0;
    bool audioSubsystem_ = false;
    bool paused_ = false;
    bool background_ = false;
    mutable std::mutex mutex_;  // guards the sources, their playback state and everything below
    std::vector<AudioSource*> sources_;
    std::vector<float> scratch_;
    float masterVolume_ = 1.0f;
    std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f};
    int64_t mixedSamples_ = 0;
    // Clock mixing: Advance mixes up to floor(advancedSeconds_ * rate) samples in all.
    double advancedSeconds_ = 0.0;
    int64_t advancedSamples_ = 0;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;  // game thread only
    // Recording: the mix appends to recordPending_ (under the lock); the game thread swaps it with
    // recordWriting_ and writes that, so both keep their capacity and steady recording allocates nothing.
    bool recording_ = false;
    int64_t recordedSamples_ = 0;
    std::vector<float> recordPending_;
    std::vector<float> recordWriting_;  // game thread only
    std::unique_ptr<WavFileStream> recordFile_;  // game thread only; made by the first recording
};

}  // namespace engine
