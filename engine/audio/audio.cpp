/*
 * Every sample passes through MixLocked, which sums the attached sources into one mono stream
 * while mutex_ is held. With a device, SDL's thread gets there through Callback; without one, the
 * game thread does through Advance (called by Render) or Mix, and a nonzero device_ closes those
 * two. Recording crosses between the threads: MixLocked appends to a pending buffer, and
 * WriteRecorded swaps it out and writes it on the game thread. The mutex is not recursive, so a
 * method that locks must release it before calling another that does.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Audio::Audio(AudioSettings settings)
    : sampleRate_(settings.sampleRate), clipDirectory_(settings.clipDirectory) {
    if (sampleRate_ < 8000 || sampleRate_ > 192000) {
        throw std::invalid_argument("Audio: sample rate " + std::to_string(sampleRate_) +
                                    " is outside 8000..192000");
    }
    // Advance mixes longer stretches in blocks of this size, so the buffer never has to grow.
    scratch_.resize(1024);
    if (settings.openDevice) OpenDevice(settings);
    if (device_ == 0) log::InfoF("audio", "no device; mixing {} Hz by the clock", sampleRate_);
}

// Each failure path returns with device_ at 0, and that alone puts the module on clock mixing;
// nothing is thrown.
void Audio::OpenDevice(const AudioSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::ErrorF("audio", "cannot start SDL audio ({}); running without sound", SDL_GetError());
        return;
    }
    // Remembered so that the destructor quits the subsystem exactly when this start is still
    // outstanding.
    audioSubsystem_ = true;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;  // one mono mix; SDL copies it to every speaker
    // Clamped before the narrowing: 70000 would wrap to 4464 in a Uint16, but becomes 8192 here.
    want.samples = static_cast<Uint16>(std::clamp(settings.deviceBufferFrames, 64, 8192));
    want.callback = &Audio::Callback;
    want.userdata = this;
    // The device may keep its own rate (saves SDL a resampling pass); clips are built at whatever it
    // chose. Format and channels stay ours, SDL converts them if the hardware differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        log::ErrorF("audio", "cannot open an audio device ({}); running without sound", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
        return;
    }
    if (have.freq >= 8000 && have.freq <= 192000) sampleRate_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    log::InfoF("audio", "device open: {} Hz, {} frames per buffer, driver {}", sampleRate_, have.samples,
               driver ? driver : "?");
    // SDL opens devices paused. Starting it last means the callback never runs before sampleRate_
    // has settled.
    SDL_PauseAudioDevice(device_, 0);
}

Audio::~Audio() {
    // Closing waits for a running callback, so nothing mixes after this line.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    // Must stay outside the locked block below, as StopRecording takes mutex_ itself.
    if (Recording()) StopRecording();
    {
        std::lock_guard lock(mutex_);
        // A source can outlive the module. With a null audio_ it takes no lock and does not try to
        // remove itself from a dead object.
        for (AudioSource* s : sources_) s->audio_ = nullptr;
        sources_.clear();
    }
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Audio::SourceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(sources_.size());
}

// With a directory "art/audio" the name "hit" reads "art/audio/hit.json"; with none, "hit.json".
// The map is filled only after a successful build, so a name that threw is tried again on the next
// call.
std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const std::string file = (clipDirectory_.empty() ? name : clipDirectory_ + "/" + name) + ".json";
    auto clip = std::make_shared<const AudioClip>(LoadClipFile(file, sampleRate_));
    clips_.emplace(name, clip);
    return clip;
}

void Audio::UnloadClips() {
    clips_.clear();
}

void Audio::AddSource(AudioSource* source) {
    std::lock_guard lock(mutex_);
    sources_.push_back(source);
}

void Audio::RemoveSource(AudioSource* source) {
    std::lock_guard lock(mutex_);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

// The caller holds mutex_. Clipping comes after the master volume, so a loud sum can still be
// turned down cleanly: two sources at 0.8 add up to 1.6, which a master of 0.5 brings to 0.8,
// while a master of 1 clips it to 1.
void Audio::MixLocked(float* out, int n) {
    std::fill(out, out + n, 0.0f);
    for (AudioSource* s : sources_) s->MixAdd(out, n, sampleRate_, busVolumes_[static_cast<size_t>(s->bus_)]);
    for (int i = 0; i < n; ++i) out[i] = std::clamp(out[i] * masterVolume_, -1.0f, 1.0f);
    mixedSamples_ += n;
    if (recording_) {
        recordPending_.insert(recordPending_.end(), out, out + n);
        recordedSamples_ += n;
    }
}

bool Audio::StartRecording(const std::string& path) {
    if (Recording()) StopRecording();
    if (!recordFile_) recordFile_ = std::make_unique<WavFileStream>();
    if (!recordFile_->Open(path, sampleRate_)) {
        log::ErrorF("audio", "cannot record to {}", path);
        return false;
    }
    // A second of sound before either buffer has to grow; frames come far more often than that.
    recordWriting_.clear();
    recordWriting_.reserve(static_cast<size_t>(sampleRate_));
    // The file is already open at this point, so once recording_ is set every sample the mixer
    // appends has somewhere to go.
    std::lock_guard lock(mutex_);
    recordPending_.clear();
    recordPending_.reserve(static_cast<size_t>(sampleRate_));
    recordedSamples_ = 0;
    recording_ = true;
    return true;
}

bool Audio::StopRecording() {
    if (!Recording()) return false;
    // Writing the bulk before the switch leaves little for the second write. The lock cannot be
    // held across both calls because WriteRecorded takes it.
    WriteRecorded();
    {
        std::lock_guard lock(mutex_);
        recording_ = false;
    }
    // Anything mixed between the last write and the switch above.
    WriteRecorded();
    const int64_t samples = recordFile_->SampleCount();
    const std::string path = recordFile_->Path();
    const bool ok = recordFile_->Close();
    if (ok) {
        log::InfoF("audio", "recorded {:.2f} s of sound to {}", static_cast<double>(samples) / sampleRate_, path);
    } else {
        log::ErrorF("audio", "the recording {} could not be written in full", path);
    }
    return ok;
}

bool Audio::Recording() const {
    std::lock_guard lock(mutex_);
    return recording_;
}

int64_t Audio::RecordedSamples() const {
    std::lock_guard lock(mutex_);
    return recordedSamples_;
}

// Only the swap happens under the lock; the disk write comes after it. The buffer is cleared first
// because the mixer gets it back and appends to it: old samples left there would be recorded
// twice.
void Audio::WriteRecorded() {
    recordWriting_.clear();
    {
        std::lock_guard lock(mutex_);
        recordPending_.swap(recordWriting_);
    }
    if (!recordWriting_.empty()) recordFile_->Write(recordWriting_);
}

// SDL counts the buffer in bytes: a len of 4096 is 1024 mono floats.
void SDLCALL Audio::Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Audio*>(user);
    std::lock_guard lock(self->mutex_);
    self->MixLocked(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void Audio::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (HasDevice() || !(seconds > 0.0)) return;
    std::lock_guard lock(mutex_);
    // The target comes from the running total, not from each step. Steps of 0.441 samples give
    // totals of 0.441, 0.882 and 1.323, so the third step mixes one sample; rounding each step
    // down would never mix any.
    advancedSeconds_ += seconds;
    // The small epsilon keeps sums like 60 x (1/60) from landing one sample short.
    const auto target = static_cast<int64_t>(std::floor(advancedSeconds_ * sampleRate_ + 1e-6));
    int64_t left = target - advancedSamples_;
    advancedSamples_ = std::max(target, advancedSamples_);
    while (left > 0) {
        const int chunk = static_cast<int>(std::min<int64_t>(left, static_cast<int64_t>(scratch_.size())));
        MixLocked(scratch_.data(), chunk);
        left -= chunk;
    }
}

// Samples mixed here are not counted in advancedSamples_, so a later Advance still mixes its full
// share after them.
bool Audio::Mix(float* out, int n) {
    if (HasDevice()) return false;
    if (n <= 0) return true;
    std::lock_guard lock(mutex_);
    MixLocked(out, n);
    return true;
}

int64_t Audio::MixedSamples() const {
    std::lock_guard lock(mutex_);
    return mixedSamples_;
}

void Audio::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // std::clamp hands NaN straight back, and one NaN factor would spoil the whole mix, hence the
    // separate test.
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float Audio::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolumes_[static_cast<size_t>(bus)] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float Audio::BusVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busVolumes_[static_cast<size_t>(bus)];
}

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    ApplyPause();
}

// Either reason alone holds the device, so regaining focus does not undo a SetPaused(true).
void Audio::ApplyPause() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused_ || background_ ? 1 : 0);
}

void Audio::Render(Engine& engine) {
    // Real time, not game time: sound goes on while the game's clock is stopped (a perk choice), as
    // it does on a device.
    if (!HasDevice() && !paused_) Advance(engine.GetTime().unscaledDeltaTime);
    // Runs after the clock mixing, so this frame's samples are written in the same frame. With a
    // device it drains what the callback has gathered since the last frame.
    if (recordFile_ && recordFile_->IsOpen()) WriteRecorded();
}

// Starts from the current state, so unrelated events change nothing, and the device is touched
// only on a real change: losing focus and then being minimised pauses it once.
void Audio::OnSdlEvent(const SDL_Event& event) {
    bool background = background_;
    if (event.type == SDL_APP_WILLENTERBACKGROUND) background = true;
    if (event.type == SDL_APP_DIDENTERFOREGROUND) background = false;
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                background = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                background = false;
                break;
            default:
                break;
        }
    }
    if (background != background_) {
        background_ = background;
        ApplyPause();
    }
}

}  // namespace engine
