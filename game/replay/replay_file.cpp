/*
 * Turns a recorded run into one JSON object and back, and ties it to the game data it was played
 * with. On the way out, SnapshotReplayStore picks the stored values, ReplayFileJson builds the
 * text and WriteReplayFile puts it in place through a temporary file. On the way in,
 * LoadReplayFile reads the bytes and ParseReplayFile checks each member's kind and range before it
 * is copied, after which RestoreReplayStore can fill a store. GameDataHash gives the fingerprint
 * kept in a replay, and ReplayDataMismatch compares it with that of the present data.
 */
#include "game/replay/replay_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/json_depth.h"
#include "engine/json/json.h"
#include "engine/storage/kv_store.h"
#include "game/battle/battle_model.h"
#include "game/settings/game_settings.h"
#include "game/stages/storage.h"

namespace game {

namespace {

// The result refers into doc, so it must not outlive doc. A missing member throws here, which lets
// the readers below look only at the value's kind.
const engine::Json& ReplayMember(const engine::Json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) throw ReplayError(std::string("the member \"") + name + "\" is missing");
    return *it;
}

std::string ReplayText(const engine::Json& doc, const char* name) {
    const engine::Json& v = ReplayMember(doc, name);
    if (!v.is_string()) throw ReplayError(std::string("\"") + name + "\" must be a text");
    return v.get<std::string>();
}

// Both bounds are inclusive. Callers pass the limits of the type they cast to, so their narrowing
// casts lose nothing. A number written with a fraction, even 5.0, is not an integer to the parser
// and is refused.
int64_t ReplayWhole(const engine::Json& doc, const char* name, int64_t low, int64_t high) {
    const engine::Json& v = ReplayMember(doc, name);
    if (!v.is_number_integer()) throw ReplayError(std::string("\"") + name + "\" must be a whole number");
    // Integers beyond int64 arrive as unsigned; they are out of every range asked for here.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        throw ReplayError(std::string("\"") + name + "\" is out of range");
    const int64_t n = v.get<int64_t>();
    if (n < low || n > high)
        throw ReplayError(std::string("\"") + name + "\" must be from " + std::to_string(low) + " to " +
                          std::to_string(high) + ", not " + std::to_string(n));
    return n;
}

// The keys whose values shape play, in the order they are written.
const std::vector<std::string>& ReplayStoreKeys() {
    // A stored value that changes play has to be listed here: the snapshot asks for these keys and
    // no others, so a key left out is not carried by the replay and playback could run
    // differently.
    static const std::vector<std::string> keys = {
        Storage::kProgressionKey,
        BattleModel::kFeverOnboardKey,
        GameSettings::kFirstRunGuideSeenKey,
        GameSettings::kBattleSpeedKey,
        GameSettings::kReducedMotionKey,
        GameSettings::kVibrationKey,
        GameSettings::kMusicVolumeKey,
        GameSettings::kEffectsVolumeKey,
    };
    return keys;
}

}  // namespace

std::string ReplayFileJson(const ReplayFile& file) {
    engine::Json j = engine::Json::object();
    j["format"] = ReplayFile::kFormat;
    j["formatVersion"] = ReplayFile::kFormatVersion;
    j["gameVersion"] = file.gameVersion;
    j["dataHash"] = file.dataHash;
    j["seed"] = file.seed;
    j["stage"] = file.stage;
    j["scene"] = file.scene;
    j["autoplay"] = file.autoplay;
    j["frames"] = file.frames;
    // The member is left out when the list is empty, and the parser then leaves its list empty
    // too, so the meaning "every frame 1/60 s" survives the round trip.
    if (!file.frameDeltas.empty()) {
        engine::Json deltas = engine::Json::array();
        for (float d : file.frameDeltas) {
            if (!std::isfinite(d)) throw ReplayError("a frame time is not a finite number");
            deltas.push_back(double(d));  // widened exactly; written so that it reads back the same
        }
        j["frameDeltas"] = std::move(deltas);
    }
    engine::Json store = engine::Json::object();
    for (const ReplayStoreValue& v : file.store) {
        // The JSON kind alone carries isText: the text "2" is written with quotes and the number 2
        // without, and the parser tells them apart by that.
        if (v.isText)
            store[v.key] = v.text;
        else
            store[v.key] = v.number;
    }
    j["store"] = std::move(store);
    // The formatted script is parsed again so that it is nested as a JSON list; assigned directly
    // it would become one long quoted string, which ParseReplayFile refuses.
    j["input"] = engine::Json::parse(engine::FormatInputScript(file.input));
    j["result"] = file.result;
    j["hp"] = file.hp;
    j["summary"] = file.summary;
    // dump throws on text that is not valid UTF-8, which can come from any of the strings copied
    // above.
    try {
        return j.dump() + "\n";
    } catch (const engine::Json::exception& e) {
        throw ReplayError(std::string("the replay cannot be written as JSON: ") + e.what());
    }
}

void WriteReplayFile(const ReplayFile& file, const std::string& path) {
    const std::string text = ReplayFileJson(file);
    // The temporary file sits beside the target, so the rename stays within one folder and an
    // existing replay is left alone until the new text is complete.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) out << text;
        // Closing flushes what is still buffered, so the test that follows also catches a write
        // that fails only then, as on a full disk.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            throw ReplayError("cannot write the replay to " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        throw ReplayError("cannot write the replay to " + path + ": " + ec.message());
    }
}

ReplayFile ParseReplayFile(std::string_view text) {
    // A replay may come from anyone: its depth is checked before anything recursive reads it.
    if (auto problem = engine::JsonNestingProblem(text); !problem.empty()) throw ReplayError("refused: " + problem);
    engine::Json doc;
    try {
        doc = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {  // a syntax error, or a number past double's range
        std::string what = e.what();
        // The library's messages start with a bracketed tag such as
        // "[json.exception.parse_error.101] "; the text after the first "] " is what a reader
        // needs.
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        throw ReplayError("not valid JSON: " + what);
    }
    if (!doc.is_object()) throw ReplayError("a replay is one JSON object");
    auto format = doc.find("format");
    // Comparing a value that is not a string with kFormat gives unequal rather than throwing, so
    // "format": 5 gets this same message.
    if (format == doc.end() || *format != ReplayFile::kFormat)
        throw ReplayError(std::string("not a replay: \"format\" must be \"") + ReplayFile::kFormat + "\"");
    // The version is settled before the other members are read, so a file of format 2 is reported
    // as a newer format and not as one with a missing or wrong member.
    const int64_t version = ReplayWhole(doc, "formatVersion", 1, std::numeric_limits<int32_t>::max());
    if (version > ReplayFile::kFormatVersion)
        throw ReplayError("written in replay format " + std::to_string(version) + "; this game reads format " +
                          std::to_string(ReplayFile::kFormatVersion) + " only");

    ReplayFile file;
    file.gameVersion = ReplayText(doc, "gameVersion");
    file.dataHash = ReplayText(doc, "dataHash");
    file.seed = uint32_t(ReplayWhole(doc, "seed", 0, std::numeric_limits<uint32_t>::max()));
    file.stage = ReplayText(doc, "stage");
    file.scene = ReplayText(doc, "scene");
    const engine::Json& autoplay = ReplayMember(doc, "autoplay");
    if (!autoplay.is_boolean()) throw ReplayError("\"autoplay\" must be true or false");
    file.autoplay = autoplay.get<bool>();
    file.frames = int(ReplayWhole(doc, "frames", 0, std::numeric_limits<int32_t>::max()));

    if (auto it = doc.find("frameDeltas"); it != doc.end()) {
        if (!it->is_array()) throw ReplayError("\"frameDeltas\" must be a list of numbers");
        // frames was read with a minimum of 0, so the cast cannot wrap. The list needs one entry
        // per frame: 3 frames with 2 times is refused.
        if (it->size() != size_t(file.frames))
            throw ReplayError("\"frameDeltas\" holds " + std::to_string(it->size()) + " frame times for " +
                              std::to_string(file.frames) + " frames");
        file.frameDeltas.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const engine::Json& d = (*it)[i];
            // is_number comes first because get<double> throws the library's own exception on a
            // text or a list.
            if (!d.is_number() || !(d.get<double>() >= 0.0) || !std::isfinite(d.get<double>()))
                throw ReplayError("\"frameDeltas\" " + std::to_string(i) + ": must be a number of seconds, 0 or more");
            file.frameDeltas.push_back(d.get<float>());
        }
    }

    const engine::Json& store = ReplayMember(doc, "store");
    if (!store.is_object()) throw ReplayError("\"store\" must be an object of stored values");
    for (auto it = store.begin(); it != store.end(); ++it) {
        ReplayStoreValue v;
        v.key = it.key();
        if (it->is_string()) {
            v.isText = true;
            v.text = it->get<std::string>();
        } else if (it->is_number_integer() &&
                   !(it->is_number_unsigned() &&
                     it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))) {
            v.number = it->get<int64_t>();
        } else {
            // Fractions, booleans, null, lists, objects and integers above the int64 maximum end
            // here, for example 1.5 or 9223372036854775808.
            throw ReplayError("\"store\" member \"" + v.key + "\" must be a whole number or a text");
        }
        file.store.push_back(std::move(v));
    }

    const engine::Json& input = ReplayMember(doc, "input");
    if (!input.is_array()) throw ReplayError("\"input\" must be a list of pointer events");
    try {
        // The script parser takes text, so the list is turned back into text, the reverse of what
        // ReplayFileJson does.
        file.input = engine::ParseInputScript(input.dump());
    } catch (const std::runtime_error& e) {
        throw ReplayError(std::string("\"input\" ") + e.what());
    }

    file.result = ReplayText(doc, "result");
    file.hp = int(ReplayWhole(doc, "hp", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    file.summary = ReplayText(doc, "summary");
    return file;
}

ReplayFile LoadReplayFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError("the replay " + path + " cannot be read (is it there?)");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ReplayError("the replay " + path + " cannot be read");
    // ParseReplayFile knows only the text, so the path is added here. An empty file opens and
    // reads without a stream error and is then refused by the parser.
    try {
        return ParseReplayFile(text.str());
    } catch (const ReplayError& e) {
        throw ReplayError("the replay " + path + " is damaged: " + e.what());
    }
}

std::vector<ReplayStoreValue> SnapshotReplayStore(const engine::KvStore& store) {
    std::vector<ReplayStoreValue> values;
    for (const std::string& key : ReplayStoreKeys()) {
        // An unset key has to be skipped before the two reads below: each would hand back its own
        // default, the two would differ, and the key would pass for a text.
        if (!store.HasKey(key)) continue;
        ReplayStoreValue v;
        v.key = key;
        // A number reads the same whatever the default; a text reads as each default in turn.
        const int64_t low = store.GetInt(key, std::numeric_limits<int64_t>::min());
        const int64_t high = store.GetInt(key, std::numeric_limits<int64_t>::max());
        // A stored 2 reads as 2 both times and is kept as a number; a stored text gives the int64
        // minimum and then the maximum, so it is fetched as a string.
        if (low == high) {
            v.number = low;
        } else {
            v.isText = true;
            v.text = store.GetString(key);
        }
        values.push_back(std::move(v));
    }
    return values;
}

// Keys in the list are overwritten and nothing is cleared, so a store that already holds other
// keys keeps them, and they could still affect the run.
void RestoreReplayStore(const std::vector<ReplayStoreValue>& values, engine::KvStore& store) {
    for (const ReplayStoreValue& v : values) {
        if (v.isText)
            store.SetString(v.key, v.text);
        else
            store.SetInt(v.key, v.number);
    }
}

std::string GameDataHash(const std::string& dataDirectory) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(dataDirectory, ec), end;
    if (ec) throw ReplayError("cannot read the data folder " + dataDirectory + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw ReplayError("cannot read the data folder " + dataDirectory + ": " + ec.message());
        // The path is taken relative to the data folder and with forward slashes, so neither the
        // install location nor the platform's separator changes the hash.
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(fs::relative(it->path(), dataDirectory).generic_string());
    }
    // Directory iteration has no fixed order and the hash depends on the order of its bytes, so
    // the names are sorted first.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    auto feed = [&h](std::string_view bytes) {
        // Bytes are taken as unsigned: a signed char of 0x80 or more would be sign-extended and
        // flip the upper bits of h as well.
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    for (const std::string& name : files) {
        std::ifstream in(fs::path(dataDirectory) / name, std::ios::binary);
        if (!in) throw ReplayError("cannot read the data file " + dataDirectory + "/" + name);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        // Name and length first, so no two sets of files feed the same bytes.
        feed(name);
        // The length 1 is given explicitly because a string_view made from "\0" alone would be
        // empty. A file a.json holding {} feeds a.json, a zero byte, 2, a zero byte, then {}.
        feed(std::string_view("\0", 1));
        feed(std::to_string(content.size()));
        feed(std::string_view("\0", 1));
        feed(content);
    }
    // Sixteen digits and the terminating zero; %016llx pads with leading zeros, so the text has
    // the same length for every hash.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("fnv1a64:") + hex;
}

std::string ReplayDataMismatch(const ReplayFile& file, const std::string& dataHash) {
    // The whole strings are compared, prefix included. A difference is returned as a message and
    // not thrown, which leaves the caller to decide whether to go on.
    if (file.dataHash == dataHash) return {};
    return "the replay was recorded with other game data (data hash " + file.dataHash + ", game " +
           file.gameVersion + "); this game's data hash is " + dataHash +
           ", so the replay would not play the same";
}

}  // namespace game
