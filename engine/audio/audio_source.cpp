/*
 * Adds one main clip and a set of overlapping one-shots to the module's mix, and keeps what it
 * played in a ring that the meters and the spectrum read. Enabling attaches the source to the
 * Audio module, which then calls MixAdd with its mutex held; disabling stops and detaches it. The
 * game-side methods take that same mutex through Lock before touching playback state. The ring
 * holds the sound after the source's own volume but before the bus and master volumes, so turning
 * those down does not flatten a meter.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace engine {
namespace {

// The clip's value at a fractional position, read linearly between neighbours. Past the last sample
// it leans towards the first one when the clip loops and towards silence when it does not.
float SampleAt(const std::vector<float>& data, double position, bool loop) {
    // Needs 0 <= position < count, as the first read is unchecked; callers wrap or stop at the end
    // before coming back. At position 2.25, between 0.4 and 0.8, the result is 0.5.
    const int count = static_cast<int>(data.size());
    const int at = static_cast<int>(position);
    const double frac = position - at;
    const float v = data[at];
    if (frac <= 0.0) return v;
    const float next = at + 1 < count ? data[at + 1] : (loop ? data[0] : 0.0f);
    return v + static_cast<float>((next - v) * frac);
}

void CheckChannel(const char* call, int channel) {
    if (channel != 0 && channel != 1) {
        throw std::invalid_argument(std::string(call) + ": channel " + std::to_string(channel) +
                                    " does not exist (the mix is mono: 0 or 1)");
    }
}

}  // namespace

AudioSource::AudioSource() : history_(kHistorySamples, 0.0f) {
    // A cap set by SetMaxOneShots never exceeds this reserve, so adding a one-shot within it does
    // not reallocate while the audio thread may be waiting for the lock.
    oneShots_.reserve(kMaxOneShots);
}

AudioSource::~AudioSource() {
    Attach(nullptr);
}

void AudioSource::OnEnable() {
    Attach(GetEngine().GetModule<Audio>());
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Also rewinds and drops the one-shots, so enabling the source again does not resume old
    // sounds.
    Stop();
    Attach(nullptr);
}

void AudioSource::OnDestroy() {
    Attach(nullptr);
}

// An unattached source is reached by no mixer, so it gets an empty lock. The mutex is not
// recursive: a method holding this must not call another that locks.
std::unique_lock<std::mutex> AudioSource::Lock() const {
    return audio_ ? std::unique_lock<std::mutex>(audio_->mutex_) : std::unique_lock<std::mutex>();
}

// Call without holding Lock, since RemoveSource and AddSource lock the module's mutex. Once
// RemoveSource returns, the mixer can no longer reach this source.
void AudioSource::Attach(Audio* audio) {
    if (audio == audio_) return;
    if (audio_) audio_->RemoveSource(this);
    audio_ = audio;
    if (audio_) audio_->AddSource(this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    auto lock = Lock();
    clip_ = std::move(clip);
    playing_ = false;
    // The old position could lie past the end of a shorter clip, where SampleAt would read out of
    // bounds.
    position_ = 0.0;
}

void AudioSource::SetLoop(bool loop) {
    auto lock = Lock();
    loop_ = loop;
}

void AudioSource::SetVolume(float volume) {
    auto lock = Lock();
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetBus(AudioBus bus) {
    auto lock = Lock();
    bus_ = bus;
}

void AudioSource::SetPitch(float pitch) {
    auto lock = Lock();
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.1f, 4.0f);
}

void AudioSource::Play() {
    auto lock = Lock();
    if (!clip_ || clip_->SampleCount() == 0) return;
    // Playing again while it sounds restarts the clip; after Pause it goes on from where it was.
    if (playing_) position_ = 0.0;
    playing_ = true;
}

void AudioSource::Pause() {
    auto lock = Lock();
    playing_ = false;
}

void AudioSource::Stop() {
    auto lock = Lock();
    playing_ = false;
    position_ = 0.0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    auto lock = Lock();
    return playing_;
}

// At the cap the oldest shot gives way: with a cap of 4 and 4 sounding, the fifth pushes out the
// first. Each shot shares ownership of its clip, so Audio::UnloadClips cannot free it mid-sound.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale, float pitch) {
    if (!clip || clip->SampleCount() == 0) return;
    const float volume = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    const float shotPitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.1f, 4.0f);
    auto lock = Lock();
    while (static_cast<int>(oneShots_.size()) >= maxOneShots_) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(clip), 0.0, volume, shotPitch});
}

void AudioSource::SetMaxOneShots(int count) {
    auto lock = Lock();
    // The lower bound of 1 matters: with 0, the loop in PlayOneShot would erase from an empty
    // list.
    maxOneShots_ = std::clamp(count, 1, kMaxOneShots);
    while (static_cast<int>(oneShots_.size()) > maxOneShots_) oneShots_.erase(oneShots_.begin());
}

int AudioSource::OneShotCount() const {
    auto lock = Lock();
    return static_cast<int>(oneShots_.size());
}

int64_t AudioSource::TimeSamples() const {
    auto lock = Lock();
    return static_cast<int64_t>(position_);
}

double AudioSource::Time() const {
    auto lock = Lock();
    // position_ counts samples of the clip, so it is divided by the clip's rate and not the output
    // rate.
    return clip_ ? position_ / clip_->SampleRate() : 0.0;
}

void AudioSource::SetTimeSamples(int64_t samples) {
    auto lock = Lock();
    if (!clip_ || clip_->SampleCount() == 0) return;
    // The last valid position is one before the end; the end itself would be "finished".
    position_ = static_cast<double>(std::clamp<int64_t>(samples, 0, clip_->SampleCount() - 1));
}

void AudioSource::SetTime(double seconds) {
    if (!clip_ || std::isnan(seconds)) return;
    // Bounded before the cast, as converting an infinite or huge double to int64_t is undefined.
    // SetTimeSamples then pulls the value back to the last sample, and takes the lock itself.
    const double samples = std::clamp(seconds * clip_->SampleRate(), 0.0, 9.0e18);
    SetTimeSamples(static_cast<int64_t>(std::floor(samples)));
}

int AudioSource::OutputSampleRate() const {
    if (audio_) return audio_->OutputSampleRate();
    return clip_ ? clip_->SampleRate() : kDefaultSampleRate;
}

// The caller holds Lock and keeps n within the ring. historyHead_ is the next slot to write, so
// the newest n samples start n slots behind it: in a ring of 100 with the head at 10, the last 30
// start at 80. The output runs from oldest to newest.
void AudioSource::CopyHistory(float* out, int n) const {
    int from = historyHead_ - n;
    if (from < 0) from += kHistorySamples;
    for (int i = 0; i < n; ++i) out[i] = history_[(from + i) % kHistorySamples];
}

void AudioSource::GetOutputData(float* samples, int n, int channel) const {
    CheckChannel("GetOutputData", channel);
    if (n < 0 || n > kHistorySamples) {
        throw std::invalid_argument("GetOutputData: " + std::to_string(n) + " samples asked, at most " +
                                    std::to_string(kHistorySamples) + " kept");
    }
    auto lock = Lock();
    CopyHistory(samples, n);
}

uint64_t AudioSource::HistoryVersion() const {
    auto lock = Lock();
    return historyVersion_;
}

void AudioSource::GetSpectrumData(float* spectrum, int n, int channel, FftWindow window) const {
    CheckChannel("GetSpectrumData", channel);
    if (!IsPowerOfTwo(n) || n < kMinSpectrumBins || n > kMaxSpectrumBins) {
        throw std::invalid_argument("GetSpectrumData: " + std::to_string(n) +
                                    " bins asked; a power of two from " + std::to_string(kMinSpectrumBins) +
                                    " to " + std::to_string(kMaxSpectrumBins) + " is needed");
    }
    // n bins take 2n samples of history. This buffer and the cached result are members changed
    // partly outside the lock, so two threads must not ask one source for spectra at once.
    spectrumInput_.resize(static_cast<size_t>(2 * n));
    uint64_t version = 0;
    {
        auto lock = Lock();
        // Read under the same lock as the samples, so the cached spectrum is never labelled with a
        // later mix. The transform runs after the lock is released and does not hold up the audio
        // thread.
        version = historyVersion_;
        const bool same = haveLastSpectrum_ && version == lastSpectrumVersion_ && window == lastSpectrumWindow_ &&
                          lastSpectrum_.size() == static_cast<size_t>(n);
        if (same) {
            std::copy(lastSpectrum_.begin(), lastSpectrum_.end(), spectrum);
            return;
        }
        CopyHistory(spectrumInput_.data(), 2 * n);
    }
    MagnitudeSpectrum(spectrumInput_, std::span<float>(spectrum, static_cast<size_t>(n)), window, spectrumWork_);
    lastSpectrum_.assign(spectrum, spectrum + n);
    lastSpectrumVersion_ = version;
    lastSpectrumWindow_ = window;
    haveLastSpectrum_ = true;
}

void AudioSource::MixAdd(float* out, int n, int outputRate, float busGain) {
    // In pieces no longer than the history, so each piece's one-shots land on slots still holding it.
    constexpr int kPiece = kHistorySamples / 4;
    for (int done = 0; done < n; done += kPiece) MixPiece(out + done, std::min(kPiece, n - done), outputRate, busGain);
}

void AudioSource::MixPiece(float* out, int n, int outputRate, float busGain) {
    // Counted even when the source is silent, because the silence is written to the history too
    // and makes a cached spectrum stale.
    ++historyVersion_;
    const AudioClip* clip = clip_.get();
    const int count = clip ? clip->SampleCount() : 0;
    // Clips made at another rate are stepped through so they keep their pitch.
    const double step = clip ? pitch_ * static_cast<double>(clip->SampleRate()) / outputRate : 1.0;
    for (int i = 0; i < n; ++i) {
        float s = 0.0f;
        if (playing_ && count > 0) {
            s = SampleAt(clip->Samples(), position_, loop_) * volume_;
            // A 22050 Hz clip at pitch 1 in a 44100 Hz mix steps by 0.5, so every other output
            // sample falls between two clip samples.
            position_ += step;
            if (position_ >= count) {
                if (loop_) {
                    // Keeps the overshoot so that loops do not drift: in a clip of 1000 samples,
                    // 999.5 plus a step of 1.5 goes on at 1, not 0.
                    position_ = std::fmod(position_, static_cast<double>(count));
                } else {
                    playing_ = false;
                    // Play rewinds only a source that is still playing, so a finished clip has to
                    // be rewound here.
                    position_ = 0.0;
                }
            }
        }
        out[i] += s * busGain;
        history_[historyHead_] = s;
        historyHead_ = (historyHead_ + 1) % kHistorySamples;
    }
    if (oneShots_.empty()) return;
    // One-shots go into the history already written above, so meters hear them too.
    int first = historyHead_ - n;
    if (first < 0) first += kHistorySamples;
    // playing_ is not consulted, so one-shots sound on after Pause; Stop is what clears them.
    for (OneShot& shot : oneShots_) {
        const std::vector<float>& data = shot.clip->Samples();
        // Each factor is already limited but their product is not: 4 times 4 would be 16, and is
        // held to 4.
        const double shotPitch = std::clamp(static_cast<double>(pitch_) * shot.pitch, 0.1, 4.0);
        const double shotStep = shotPitch * static_cast<double>(shot.clip->SampleRate()) / outputRate;
        const float gain = shot.volume * volume_;
        for (int i = 0; i < n && shot.position < data.size(); ++i) {
            const float s = SampleAt(data, shot.position, false) * gain;
            out[i] += s * busGain;
            history_[(first + i) % kHistorySamples] += s;
            shot.position += shotStep;
        }
    }
    // Finished shots are removed after the loop, as erasing inside it would invalidate the
    // iteration.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->Samples().size(); });
}

}  // namespace engine
