// What one game event costs the frame when it goes to the event journal: the parameters made into
// JSON and the row queued (the commit happens on the journal's own thread, at most once a second).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/event_journal.h"

namespace {

namespace fs = std::filesystem;

void BM_JournalStageClearEvent(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "journalbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    {
        auto journal = std::make_shared<game::EventJournal>(pattern + "/analytics.db");
        engine::Engine e;
        game::UseEventJournal(journal);
        int i = 0;
        for (auto _ : state) game::AnalyticsManager::StageClear(++i % 12, 64);
    }
    fs::remove_all(pattern);
}
// A bounded count: a second's worth of queued rows is what a commit takes at once.
BENCHMARK(BM_JournalStageClearEvent)->Unit(benchmark::kMicrosecond)->Iterations(20000)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
