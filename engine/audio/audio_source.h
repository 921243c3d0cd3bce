// One voice in the mix: plays a clip (once or looping) at a volume and pitch, and remembers what it just
// played, for meters and visualisers.
//
// While enabled the source is part of its engine's Audio mix; disabling it stops it and takes it out.
// With playOnAwake (the default) it starts its clip each time it is enabled. Without an Audio module
// in the engine a source keeps its state but never advances. All methods are for the game thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/fft.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
  public:
    // How much recent output each source keeps: enough for the largest spectrum (2 * kMaxSpectrumBins).
    static constexpr int kHistorySamples = 16384;
    static constexpr int kMinSpectrumBins = 64;
    static constexpr int kMaxSpectrumBins = kHistorySamples / 2;
    // One-shots layered on one source at once; a new one beyond the source's limit (this, unless
    // SetMaxOneShots lowers it) replaces the oldest.
    static constexpr int kMaxOneShots = 8;

    AudioSource();
    ~AudioSource() override;

    // Changing the clip stops playback and rewinds.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Playback speed, which moves the pitch with it: 2 is an octave up. Clamped to 0.1..4.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    // The bus whose volume scales this source (and its one-shots) in the mix; Effects unless told.
    void SetBus(AudioBus bus);
    AudioBus Bus() const { return bus_; }
    // Read when the source becomes enabled.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }

    // Starts from the current position; a source that is already playing starts over from the beginning.
    void Play();
    // Stops advancing and keeps the position, so Play resumes.
    void Pause();
    // Stops and rewinds; one-shots end too. A non-looping source does this by itself at the end of its clip.
    void Stop();
    bool IsPlaying() const;

    // Plays clip once on top of whatever this source plays, at volumeScale times the source's volume and
    // at pitch times the source's pitch (the product clamped as SetPitch clamps); neither the clip nor
    // the position of the source change.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f, float pitch = 1.0f);
    // How many one-shots may sound at once on this source, clamped to 1..kMaxOneShots; the oldest make
    // room for new ones. A rapid run of the same sound stays a few voices however long it gets.
    void SetMaxOneShots(int count);
    int MaxOneShots() const { return maxOneShots_; }
    // One-shots still sounding.
    int OneShotCount() const;

    // Playback position in the clip, in samples of the clip and in seconds.
    int64_t TimeSamples() const;
    double Time() const;
    // Clamped to the clip; without a clip the position stays at 0.
    void SetTimeSamples(int64_t samples);
    void SetTime(double seconds);

    // The n most recent samples this source put into the mix (after volume), oldest first. Silence counts:
    // a stopped source that is still enabled adds zeros. The mix is mono and every speaker plays it, so
    // channel 0 and 1 read the same. Throws std::invalid_argument for n outside 0..kHistorySamples or
    // another channel.
    void GetOutputData(float* samples, int n, int channel = 0) const;

    // Magnitude spectrum of the most recent 2n output samples: n bins of a 2n-point FFT after the window.
    // Bin k is centred on k * OutputSampleRate() / (2n) Hz; a sine of amplitude A on a bin centre reads
    // about A. Throws std::invalid_argument unless n is a power of two in kMinSpectrumBins..kMaxSpectrumBins
    // and the channel one GetOutputData takes.
    void GetSpectrumData(float* spectrum, int n, int channel = 0,
                         FftWindow window = FftWindow::BlackmanHarris) const;
    // Changes each time the mixer writes this source's history: equal values, equal output data.
    uint64_t HistoryVersion() const;

    // The rate the source is mixed at: its Audio's, or the clip's while it is in no mix.
    int OutputSampleRate() const;
    bool InMix() const { return audio_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Audio;

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume = 1.0f;
        float pitch = 1.0f;  // times the source's
    };

    void Attach(Audio* audio);
    // Called by the Audio with its lock held: adds n samples of this source, times busGain, to out and
    // records them (before the bus gain).
    void MixAdd(float* out, int n, int outputRate, float busGain);
    void MixPiece(float* out, int n, int outputRate, float busGain);
    void CopyHistory(float* out, int n) const;  // caller holds the lock
    // The mix's lock, or no lock while out of the mix (then nothing else touches the source).
    std::unique_lock<std::mutex> Lock() const;

    Audio* audio_ = nullptr;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playing_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    AudioBus bus_ = AudioBus::Effects;
    double position_ = 0.0;  // in clip samples; fractional when clip and output rates or the pitch differ
    int maxOneShots_ = kMaxOneShots;
    std::vector<OneShot> oneShots_;
    std::vector<float> history_;
    int historyHead_ = 0;  // next slot to write
    // Bumped each time the mixer writes the history, so a spectrum of an unchanged history (a source
    // nothing mixes, as in a headless run) is the last one read, not a new transform.
    uint64_t historyVersion_ = 0;
    // Kept between spectrum reads so a meter that reads every frame allocates nothing.
    mutable std::vector<float> spectrumInput_;
    mutable SpectrumWork spectrumWork_;
    mutable std::vector<float> lastSpectrum_;
    mutable uint64_t lastSpectrumVersion_ = 0;
    mutable FftWindow lastSpectrumWindow_ = FftWindow::BlackmanHarris;
    mutable bool haveLastSpectrum_ = false;
};

}  // namespace engine
