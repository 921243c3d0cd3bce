// Costs of the persistent store and the record JSON: a committed write is paid on every progress save
// and setting change, a read on every lookup, and a progress document is written and parsed whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/storage/kv_store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a directory of its own, so that no benchmark sees keys another one left behind.
// The directory exists as long as the object does.
struct TempStore {
    fs::path dir;
    std::unique_ptr<engine::KvStore> store;
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "kvbench-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, so pattern holds the real path
        // afterwards.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        store = engine::KvStore::Open((dir / "store.db").string());
    }
    ~TempStore() {
        // The store is destroyed before its directory is deleted; as a member it would otherwise
        // outlive this body.
        store.reset();
        fs::remove_all(dir);
    }
};

void BM_KvStoreSetIntOnDisk(benchmark::State& state) {
    TempStore t;
    int64_t i = 0;
    // The value grows on each pass, so no write repeats the one already stored.
    for (auto _ : state) t.store->SetInt("SessionTime_TimeSecond", ++i);
}
BENCHMARK(BM_KvStoreSetIntOnDisk)->Unit(benchmark::kMicrosecond);

void BM_KvStoreGetIntOnDisk(benchmark::State& state) {
    TempStore t;
    // Written before the timed loop, so the reads find an existing key.
    t.store->SetInt("SessionTime_TimeSecond", 42);
    for (auto _ : state) benchmark::DoNotOptimize(t.store->GetInt("SessionTime_TimeSecond"));
}
BENCHMARK(BM_KvStoreGetIntOnDisk)->Unit(benchmark::kMicrosecond);

struct Clear {
    int HpPercent = 0;
    int BlueLevel = 0;
    int PurpleLevel = 0;
    int YellowLevel = 0;
    int GreenLevel = 0;
    static constexpr auto Fields() {
        return std::tuple{engine::JsonField{"HpPercent", &Clear::HpPercent},
                          engine::JsonField{"BlueLevel", &Clear::BlueLevel},
                          engine::JsonField{"PurpleLevel", &Clear::PurpleLevel},
                          engine::JsonField{"YellowLevel", &Clear::YellowLevel},
                          engine::JsonField{"GreenLevel", &Clear::GreenLevel}};
    }
};
struct Progression {
    std::vector<Clear> Stages;
    static constexpr auto Fields() { return std::tuple{engine::JsonField{"Stages", &Progression::Stages}}; }
};

Progression HundredStages() {
    Progression p;
    // Different moduli vary the fields: i = 7 gives {7, 3, 1, 2, 1}. HpPercent is simply i, since
    // i stays below 101.
    for (int i = 0; i < 100; ++i) p.Stages.push_back({i % 101, i % 4, i % 3, i % 5, i % 2});
    return p;
}

void BM_JsonSerializeHundredStages(benchmark::State& state) {
    const Progression p = HundredStages();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Serialize(p));
}
BENCHMARK(BM_JsonSerializeHundredStages)->Unit(benchmark::kMicrosecond);

void BM_JsonDeserializeHundredStages(benchmark::State& state) {
    // The text is built once outside the loop, so only parsing and filling the structs is timed.
    const std::string text = engine::Serialize(HundredStages());
    for (auto _ : state) benchmark::DoNotOptimize(engine::Deserialize<Progression>(text));
}
BENCHMARK(BM_JsonDeserializeHundredStages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
