/*
 * Gathers play time and stage progress from the store and events from the journal, then prints
 * them together as a table or JSON. The two sources fail differently: an unreadable store ends
 * with code 1, while a journal problem is carried along as text and the rest is still printed.
 */
#include "app/play_stats.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/event_journal.h"
#include "game/analytics/play_statistics.h"
#include "game/analytics/session_time_event.h"
#include "game/common/game_data.h"
#include "game/stages/storage.h"

namespace app {

int PrintPlayStatistics(const std::string& progressPath, const std::string& journalPath, const game::GameData& data,
                        bool json) {
    int64_t playSeconds = 0;
    game::StageProgression progression;
    // Opening would create a store that is not there; a player with none has no progress to show.
    if (std::filesystem::exists(progressPath)) {
        try {
            std::unique_ptr<engine::KvStore> store = engine::KvStore::Open(progressPath);
            // The progress is read as the game reads it, through an engine of its own.
            engine::Engine reader;
            // The reader is declared after the store, so it is destroyed first and never outlives
            // the store it uses.
            playSeconds = store->GetInt(game::SessionTimeEvent::KeySessionTimeSecond, 0);
            game::Storage::Use(store.get());
            progression = game::Storage::GetStageProgression();
            // The progress now sits in a variable outside this block, so the store can be detached
            // before it closes.
            game::Storage::Use(nullptr);
        } catch (const engine::KvStoreError& e) {
            std::cerr << "chainpaw: the stored progress cannot be read: " << e.what() << "\n";
            return 1;
        }
    }

    // Stays empty when the journal is missing or unreadable, so the statistics are then gathered
    // from the stored progress alone.
    std::vector<game::JournalRow> rows;
    std::string problem;
    if (!std::filesystem::exists(journalPath)) {
        problem = "no events recorded yet: " + journalPath + " does not exist";
    } else {
        try {
            game::EventJournal journal(journalPath);
            rows = journal.ReadAll();
        } catch (const game::EventJournalError& e) {
            problem = e.what();
        }
    }
    game::PlayStatistics stats =
        game::GatherPlayStatistics(rows, playSeconds, progression, int(data.StageTable.Stages.size()));
    stats.journalProblem = problem;
    // The problem goes to stderr, which keeps stdout a single JSON object for a program reading
    // it.
    if (!problem.empty()) std::cerr << "chainpaw: " << problem << "\n";
    std::cout << (json ? game::FormatPlayStatisticsJson(stats) + "\n" : game::FormatPlayStatisticsTable(stats));
    return 0;
}

}  // namespace app
