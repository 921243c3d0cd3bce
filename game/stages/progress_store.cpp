/*
 * Opens the player's saved progress and always tries to leave the game with a usable store, even
 * when the file is not. When opening fails, the file either stays where it is while play goes on
 * in memory, or is moved aside so that a fresh store can take its name. In both cases the
 * progression record is salvaged from the old file unless that belongs to another program. The
 * result carries the store, whether it can be written and a notice for the player;
 * UseProgressStore then hands these to Storage.
 */
#include "game/stages/progress_store.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/common/stage_progression.h"
#include "game/stages/storage.h"

namespace game {

namespace fs = std::filesystem;

// Gives the first free name: the UTC stamp alone, then with "-2", "-3" and so on when files of the
// same second exist. The time uses hyphens in place of colons. Nothing is created here, so the
// name is only free at the moment of asking.
std::string DamagedFileName(const std::string& path, std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 2; fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Fragments without capital or full stop, because they are set into the middle of two different
// notices.
static const char* ProgressProblemInWords(engine::KvStoreError::Kind kind) {
    using Kind = engine::KvStoreError::Kind;
    switch (kind) {
        case Kind::NotADatabase:
            return "the file is not a save file";
        case Kind::Damaged:
            return "the file is damaged";
        case Kind::Foreign:
            return "the file belongs to another program";
        case Kind::OtherTables:
            return "the file holds tables of another program";
        case Kind::ReadOnly:
            return "the file is read-only";
        case Kind::CannotOpen:
            return "it cannot be opened";
        case Kind::Busy:
            return "another program is using it";
        case Kind::Failed:
            return "it cannot be written";
    }
    return "it cannot be used";
}

// The clear records the store holds, read as the game will read them.
static int CountStageRecords(engine::KvStore& store) {
    if (!store.HoldsText(Storage::kProgressionKey)) return 0;
    const std::string text = store.GetString(Storage::kProgressionKey);
    try {
        return int(engine::Deserialize<StageProgression>(text).Stages.size());
    } catch (const engine::JsonError&) {
        // Same two steps as JsonStorage: the whole record first, then its readable parts. Text
        // that is not JSON at all throws again in Parse and counts as 0. Nothing is written back
        // here.
        try {
            return int(StageProgression::ReadSalvaging(engine::json_detail::Parse(text)).Stages.size());
        } catch (const engine::JsonError&) {
            return 0;
        }
    }
}

// The folder matters as well as the file, since the rollback journal is created beside it. A bare
// file name has an empty parent path, which stands for the current directory.
static bool FolderWritable(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

static std::string UnsavedNotice(const std::string& path, const std::string& why, int recovered) {
    std::string text = "Your progress cannot be saved: " + why + ".\n";
    if (recovered > 0) text += std::to_string(recovered) + " cleared stage(s) were read from it. ";
    text += "You can play, but what you clear now is lost when the game closes.\nSave file: " + path;
    return text;
}

// Moves the file and its rollback journal; a hot journal left behind would be rolled into the fresh
// store that takes the name.
static bool MoveAside(const std::string& path, const std::string& to, std::string& error) {
    std::error_code ec;
    // A failure here leaves the file under its old name, and the caller falls back to memory.
    fs::rename(path, to, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::string journal = path + "-journal";
    if (fs::symlink_status(journal, ec).type() != fs::file_type::not_found) {
        // The journal is named after its file, so it takes the new name plus "-journal" to stay
        // paired with it.
        fs::rename(journal, to + "-journal", ec);
        if (ec)
            engine::log::ErrorF("storage", "the journal {} could not be moved beside {}: {}", journal, to,
                                ec.message());
    }
    return true;
}

OpenedProgressStore OpenProgressStore(const std::string& path, std::chrono::system_clock::time_point now) {
    OpenedProgressStore out;
    engine::KvStoreError::Kind kind{};
    std::string reason;
    try {
        out.store = engine::KvStore::Open(path);
        // A store that opened is still returned, so earlier clears can be read; only the flag and
        // the notice tell that new ones will not last.
        if (!FolderWritable(path)) {
            out.writable = false;
            out.notice = UnsavedNotice(path, "the data folder cannot be written", 0);
            engine::log::ErrorF("storage",
                                "the folder of {} cannot be written: no clear of this run can be kept", path);
        }
        return out;
    } catch (const engine::KvStoreError& e) {
        kind = e.kind;
        reason = e.what();
    }
    engine::log::ErrorF("storage", "the stored progress cannot be used as it is: {}", reason);
    std::error_code ec;
    const bool exists = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    // Rows are never taken from a file another program marked as its own: they are not our progress.
    const bool salvage = exists && kind != engine::KvStoreError::Kind::Foreign;
    const std::vector<std::string> wanted{Storage::kProgressionKey};

    // For the cases where the file stays at path, so the salvage reads from there. It moves out
    // away, so every call must be returned at once.
    auto inMemory = [&](const std::string& why) {
        out.store = engine::KvStore::OpenInMemory();
        if (salvage) out.store->SalvageFrom(path, wanted);
        out.stagesRecovered = CountStageRecords(*out.store);
        out.writable = false;
        out.notice = UnsavedNotice(path, why, out.stagesRecovered);
        engine::log::ErrorF("storage",
                            "playing on progress held in memory only ({}); {} cleared stage(s) read", why,
                            out.stagesRecovered);
        // out is captured by reference, so without the move this would return a copy.
        return std::move(out);
    };

    // Another program holding the file may let go of it: it stays where it is.
    if (kind == engine::KvStoreError::Kind::Busy) return inMemory("another program is using the save file");
    // With no file to blame, the failure is put down to the folder, and there is nothing to move
    // or salvage.
    if (!exists) return inMemory("the data folder cannot be written");

    const std::string moved = DamagedFileName(path, now);
    std::string moveError;
    if (!MoveAside(path, moved, moveError)) {
        engine::log::ErrorF("storage", "{} could not be moved aside: {}", path, moveError);
        return inMemory(std::string(ProgressProblemInWords(kind)) + ", and it cannot be moved aside (" +
                        moveError + ")");
    }
    out.movedTo = moved;
    try {
        // The name is free now, so this starts a new store instead of meeting the unusable file
        // again.
        out.store = engine::KvStore::Open(path);
    } catch (const engine::KvStoreError& e) {
        engine::log::ErrorF("storage", "no fresh store can be made: {}", e.what());
        // The old file is already aside, so the salvage below still runs, into memory this time.
        out.store = engine::KvStore::OpenInMemory();
        out.writable = false;
    }
    if (salvage) {
        // Reads from the new name, because path now belongs to the fresh store. Only the
        // progression key is asked for.
        const engine::KvSalvage found = out.store->SalvageFrom(moved, wanted);
        engine::log::InfoF("storage", "{} row(s) copied from {}{}{}", found.rowsCopied, moved,
                           found.problem.empty() ? "" : "; it stopped at: ", found.problem);
    }
    out.stagesRecovered = CountStageRecords(*out.store);
    out.notice =
        "Your saved progress could not be used: " + std::string(ProgressProblemInWords(kind)) + ".\n" +
        (out.stagesRecovered > 0 ? std::to_string(out.stagesRecovered) + " cleared stage(s) were recovered."
                                 : std::string("Nothing could be recovered from it; play starts afresh.")) +
        "\nThe old file was kept as\n" + moved;
    if (!out.writable) out.notice += "\nNew clears cannot be saved in this run.";
    engine::log::ErrorF("storage", "{} was moved aside to {}; {} cleared stage(s) recovered", path, moved,
                        out.stagesRecovered);
    return out;
}

// Storage gets a bare pointer while opened keeps the store, so opened must outlive Storage's use
// of it.
void UseProgressStore(OpenedProgressStore& opened) {
    Storage::Use(opened.store.get());
    // This read has to come before the backup key is asked for: a JsonStorage discovers damage,
    // and names its backup, only when it first reads.
    const size_t stages = Storage::GetStageProgression().Stages.size();
    std::string notice = opened.notice;
    // Can add to a notice from opening: a row salvaged from a damaged file may itself hold a
    // record that reads only in part. A blank line then separates the two messages.
    if (const std::string kept = Storage::ProgressBackupKey(); !kept.empty()) {
        if (!notice.empty()) notice += "\n\n";
        notice += "Part of your saved progress could not be read. " + std::to_string(stages) +
                  " cleared stage(s) were kept; the unreadable part is kept in the save file as \"" + kept +
                  "\".";
    }
    Storage::SetNotice(std::move(notice));
}

}  // namespace game
