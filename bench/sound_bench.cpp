// The cost of the game's sound in a frame, mixed by the clock at the device's rate (44.1 kHz), with
// the shipped sounds:
//   SoundFrame/<pops>  one frame of 1/60 s in which a chain pops <pops> cells (pitched up along it), a
//                      shot fires and hits, the music plays with its meter reading the latest output,
//                      and a fever hand-over runs now and then
// Counters: allocs_per_frame counts calls to the global operator new inside the measured frames (by
// the counting allocator below, which serves this program only); it should be 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/reading/data_root.h"
#include "game/presentation/music_manager.h"
#include "game/sound/sound_effects.h"
#include "game/presentation/sound_visualize.h"

#include "bench/support/counting_allocator.h"

namespace {

constexpr float kSoundBenchFrame = 1.0f / 60.0f;

// Plays what a busy battle frame plays.
struct BusyBattleSounds : engine::Component {
    int popsPerFrame = 0;
    int frame = 0;
    engine::Weak<game::MusicManager> music;
    void Update() override {
        for (int i = 1; i <= popsPerFrame; ++i) game::PlayChainPop(i + frame % 12);
        game::PlaySound(game::Sfx::Shot);
        game::PlaySound(game::Sfx::Hit);
        if (frame % 40 == 0) game::PlaySound(game::Sfx::BombBlast);
        // A fever's hand-over lasts about 11 s; one starts every 15 s.
        if (frame % 900 == 0)
            if (game::MusicManager* m = music.Get()) m->StartFever();
        ++frame;
    }
};

struct SoundScene {
    engine::Engine e;
    explicit SoundScene(int pops) {
        engine::AudioSettings settings;
        settings.clipDirectory = game::DefaultAssetsDirectory() + "/audio";
        engine::Audio& audio = e.AddModule<engine::Audio>(settings);
        engine::Object& musicObject = e.CreateObject("Music");
        auto& main = musicObject.AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) {
            s.SetPlayOnAwake(false);
            s.SetBus(engine::AudioBus::Music);
        });
        auto& fever = e.CreateObject("FeverMusic", &musicObject).AddComponentWith<engine::AudioSource>([&](engine::AudioSource& s) {
            s.SetPlayOnAwake(false);
            s.SetBus(engine::AudioBus::Music);
            s.SetLoop(true);
            s.SetVolume(0.0f);
            s.SetClip(audio.LoadClip("fever_theme"));
        });
        auto& music = musicObject.AddComponentWith<game::MusicManager>([&](game::MusicManager& m) {
            m.audioSource = engine::WeakOf(&main);
            m.feverMusicSource = engine::WeakOf(&fever);
            m.mainBGM = audio.LoadClip("main_theme");
        });
        musicObject.AddComponent<game::SoundVisualize>();
        game::AddSoundEffects(e);
        e.CreateObject("Battle").AddComponentWith<BusyBattleSounds>([&](BusyBattleSounds& b) {
            b.popsPerFrame = pops;
            b.music = engine::WeakOf(&music);
        });
        // Warm up past the first fever's whole hand-over, so every list has reached the size it keeps.
        for (int i = 0; i < 60 * 13; ++i) e.Frame(kSoundBenchFrame);
    }
};

void BM_SoundFrame(benchmark::State& state) {
    SoundScene s(int(state.range(0)));
    const uint64_t before = bench_support::allocationCalls.load();
    for (auto _ : state) s.e.Frame(kSoundBenchFrame);
    state.counters["allocs_per_frame"] = double(bench_support::allocationCalls.load() - before) / double(state.iterations());
}

BENCHMARK(BM_SoundFrame)->Arg(1)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
