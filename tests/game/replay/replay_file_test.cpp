/*
 * Checks that a replay reads back as it was written, that damaged or unusable files are refused
 * with an error saying what is wrong, that the data hash follows the data files, and that the
 * stored values which shape play go along. SampleReplay supplies one valid replay that the tests
 * build on. The round trip compares it field by field, while the damage table edits its JSON text,
 * so the sample's values and the table's search strings must change together. The file and hash
 * tests work in the temporary folder; the store test carries values from one in-memory store to
 * another.
 */
#include "game/replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/kv_store.h"
#include "game/battle/battle_model.h"
#include "game/reading/data_root.h"
#include "game/settings/game_settings.h"
#include "game/stages/storage.h"

namespace {

game::ReplayFile SampleReplay() {
    game::ReplayFile f;
    f.gameVersion = "1.2.3";
    f.dataHash = "fnv1a64:0123456789abcdef";
    // Above 2147483647, the largest signed 32-bit number, yet within unsigned range, so a seed
    // squeezed through a signed int would not come back.
    f.seed = 4000000000u;
    f.stage = "2";
    f.autoplay = true;
    f.frames = 3;
    // Frame times of a window: none of them a round number.
    f.frameDeltas = {0.0166731f, 0.0333333f, 1.0f / 7.0f};
    // One text entry and one number entry, as the two kinds are read back through different
    // fields.
    f.store = {{game::Storage::kProgressionKey, true, 0, "{\"Stages\":[]}"},
               {game::GameSettings::kBattleSpeedKey, false, 2, ""}};
    engine::ScriptEvent press{0, engine::ScriptEvent::Type::Press, {101.37f, 1800.1f}};
    press.source = engine::PointerSource::Touch;
    press.screen = {607, 1080};
    // Shares frame 2 with the back event below, so the round trip also shows that order within a
    // frame is kept. Its x, a third of a tenth, has no short decimal form.
    engine::ScriptEvent release{2, engine::ScriptEvent::Type::Release, {0.1f / 3.0f, 7.0f}};
    release.source = engine::PointerSource::Touch;
    release.screen = {607, 1080};
    // Carries no position and no pointer, which covers the event form without coordinates.
    engine::ScriptEvent back{2, engine::ScriptEvent::Type::Back, {}, engine::CoordSpace::Screen, false};
    back.source = engine::PointerSource::None;
    back.screen = {607, 1080};
    f.input.events = {press, release, back};
    f.result = "Win";
    f.hp = 57;
    f.summary = "{\"stage\":2}\n";
    return f;
}

// Compares bits because a replay must repeat the run exactly: == would take -0.0 for 0.0 and would
// call a NaN different from itself.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string ShippedDataDir() {
    return game::DefaultDataDirectory();
}

TEST(ReplayFile, ReadsBackExactlyWhatWasWritten) {
    const game::ReplayFile f = SampleReplay();
    const game::ReplayFile g = game::ParseReplayFile(game::ReplayFileJson(f));
    EXPECT_EQ(g.gameVersion, f.gameVersion);
    EXPECT_EQ(g.dataHash, f.dataHash);
    EXPECT_EQ(g.seed, f.seed);
    EXPECT_EQ(g.stage, f.stage);
    // The sample leaves scene at its default, so this checks that the default comes through
    // unchanged.
    EXPECT_EQ(g.scene, f.scene);
    EXPECT_EQ(g.autoplay, f.autoplay);
    EXPECT_EQ(g.frames, f.frames);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(g.frameDeltas.size(), f.frameDeltas.size());
    for (size_t i = 0; i < f.frameDeltas.size(); ++i) EXPECT_TRUE(SameBits(g.frameDeltas[i], f.frameDeltas[i])) << i;
    ASSERT_EQ(g.store.size(), 2u);
    EXPECT_EQ(g.store[0].key, game::Storage::kProgressionKey);
    EXPECT_TRUE(g.store[0].isText);
    EXPECT_EQ(g.store[0].text, f.store[0].text);
    EXPECT_FALSE(g.store[1].isText);
    EXPECT_EQ(g.store[1].number, 2);
    ASSERT_EQ(g.input.events.size(), f.input.events.size());
    for (size_t i = 0; i < f.input.events.size(); ++i) {
        const auto& a = f.input.events[i];
        const auto& b = g.input.events[i];
        EXPECT_EQ(b.frame, a.frame) << i;
        EXPECT_EQ(b.type, a.type) << i;
        EXPECT_EQ(b.hasPosition, a.hasPosition) << i;
        EXPECT_TRUE(SameBits(b.position.x, a.position.x) && SameBits(b.position.y, a.position.y)) << i;
        EXPECT_EQ(b.source, a.source) << i;
        EXPECT_EQ(b.screen, a.screen) << i;
    }
    EXPECT_EQ(g.result, "Win");
    EXPECT_EQ(g.hp, 57);
    EXPECT_EQ(g.summary, f.summary);
    // A run of fixed frames writes no frame times.
    game::ReplayFile fixed = f;
    // The frame count stays 3: an absent list is accepted with any count, and only a list that is
    // present has to match it.
    fixed.frameDeltas.clear();
    EXPECT_EQ(game::ReplayFileJson(fixed).find("frameDeltas"), std::string::npos);
    EXPECT_TRUE(game::ParseReplayFile(game::ReplayFileJson(fixed)).frameDeltas.empty());
}

TEST(ReplayFile, DamagedFilesAreRefusedSayingWhatIsWrong) {
    const std::string good = game::ReplayFileJson(SampleReplay());
    // Swaps the first occurrence in the good text. A search string that is not found fails the
    // test, since the text would otherwise stay valid and the row would test nothing.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // mentions is a fragment the error must contain, so a file refused for the wrong reason also
    // fails.
    struct Case {
        std::string text;
        const char* mentions;
    };
    // From broken JSON, through wrong shape and version, to single bad fields. The twenty nines
    // exceed the largest 64-bit number, 18446744073709551615, but still parse as a floating-point
    // value, so the seed check must refuse them; 1e400 is beyond a double, so the parser refuses
    // it. The 100000 brackets sit inside the outer object, hence 100001 levels. Four frames
    // against the sample's three frame times is the mismatch that names frameDeltas.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "not valid JSON"},
        {"", "not valid JSON"},
        {"[1,2]", "one JSON object"},
        {"{\"seed\":1}", "not a replay"},
        {replaced("\"chainpaw replay\"", "\"chainpaw save\""), "not a replay"},
        {replaced("\"formatVersion\":1", "\"formatVersion\":9"), "format 9"},
        {replaced("\"seed\":4000000000", "\"seed\":-1"), "\"seed\""},
        {replaced("\"seed\":4000000000", "\"seed\":99999999999999999999"), "\"seed\""},
        {replaced("\"seed\":4000000000", "\"seed\":1e400"), "not valid JSON"},
        {"{\"input\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nests 100001 levels deep"},
        {replaced("\"stage\":\"2\"", "\"stage\":2"), "\"stage\""},
        {replaced("\"frames\":3", "\"frames\":4"), "frameDeltas"},
        {replaced("\"autoplay\":true", "\"autoplay\":1"), "\"autoplay\""},
        {replaced("\"settings_battle_speed\":2", "\"settings_battle_speed\":2.5"), "settings_battle_speed"},
        {replaced("\"type\":\"press\"", "\"type\":\"poke\""), "\"input\" event 0"},
        {replaced("\"gameVersion\":\"1.2.3\",", ""), "\"gameVersion\" is missing"},
        {replaced("\"dataHash\"", "\"dataHsh\""), "\"dataHash\" is missing"},
    };
    for (const Case& c : cases) {
        try {
            game::ParseReplayFile(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const game::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.mentions << " -> " << e.what();
        }
    }
}

TEST(ReplayFile, AFileIsNamedWhenItCannotBeUsed) {
    const std::string path = ::testing::TempDir() + "replay_file_test.json";
    game::WriteReplayFile(SampleReplay(), path);
    EXPECT_EQ(game::LoadReplayFile(path).hp, 57);
    {
        // The inner scope closes the stream, so the cut-off text is on disk before it is loaded.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "{\"format\":\"chainpaw replay\",\"formatVe";
    }
    try {
        game::LoadReplayFile(path);
        ADD_FAILURE() << "a cut-off file was accepted";
    } catch (const game::ReplayError& e) {
        // The parser sees only text; the loader is expected to add which file it came from.
        EXPECT_NE(std::string(e.what()).find(path + " is damaged"), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
    try {
        game::LoadReplayFile(path);
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const game::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // A place that cannot be written is refused, and nothing is left behind.
    const std::string nowhere = ::testing::TempDir() + "no/such/folder/replay.json";
    EXPECT_THROW(game::WriteReplayFile(SampleReplay(), nowhere), game::ReplayError);
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".part"));
}

TEST(ReplayFile, TheDataHashFollowsEveryDataFile) {
    namespace fs = std::filesystem;
    const std::string shipped = ShippedDataDir();
    const std::string hash = game::GameDataHash(shipped);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(hash.rfind("fnv1a64:", 0), 0u);
    // Sixteen hex digits for 64 bits, after a prefix of 8 characters: 24 in all.
    EXPECT_EQ(hash.size(), std::string("fnv1a64:").size() + 16);

    const fs::path copy = fs::path(::testing::TempDir()) / "replay_hash_data";
    // Clears what an interrupted run may have left, because copying onto existing files would
    // throw.
    fs::remove_all(copy);
    fs::copy(shipped, copy, fs::copy_options::recursive);
    // The same files in another folder give the same hash, so the folder's own path must not feed
    // into it.
    EXPECT_EQ(game::GameDataHash(copy.string()), hash);
    // A changed value deep in a sub-folder, a renamed file: each is other data.
    std::string changedHash;
    {
        const fs::path monsters = copy / "monsters" / "monsters.json";
        std::ifstream in(monsters, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t digit = s.find_first_of("0123456789");
        ASSERT_NE(digit, std::string::npos);
        // Swaps one digit for another, 4 to 5 or 9 to 8, so the length and the JSON form stay as
        // they were and only the content differs.
        s[digit] = s[digit] == '9' ? '8' : char(s[digit] + 1);
        std::ofstream out(monsters, std::ios::binary | std::ios::trunc);
        out << s;
    }
    changedHash = game::GameDataHash(copy.string());
    EXPECT_NE(changedHash, hash);
    fs::rename(copy / "perks.json", copy / "perks2.json");
    // Compared with the hash after the first change, not the shipped one, so the rename alone has
    // to make the difference; the contents are the same, so file names must count.
    EXPECT_NE(game::GameDataHash(copy.string()), changedHash);
    fs::remove_all(copy);
    EXPECT_THROW(game::GameDataHash(copy.string()), game::ReplayError);

    game::ReplayFile f = SampleReplay();
    f.dataHash = hash;
    // An empty text means the data match; otherwise the message must name both hashes.
    EXPECT_TRUE(game::ReplayDataMismatch(f, hash).empty());
    const std::string message = game::ReplayDataMismatch(f, changedHash);
    EXPECT_NE(message.find(hash), std::string::npos) << message;
    EXPECT_NE(message.find(changedHash), std::string::npos) << message;
}

TEST(ReplayFile, TheStoredValuesThatShapePlayTravelWithTheReplay) {
    auto store = engine::KvStore::OpenInMemory();
    store->SetString(game::Storage::kProgressionKey, "{\"Stages\":[{\"hpPercent\":80}]}");
    store->SetInt(game::BattleModel::kFeverOnboardKey, 1);
    store->SetInt(game::GameSettings::kBattleSpeedKey, 2);
    store->SetString(game::GameSettings::kReducedMotionKey, "yes");  // a damaged setting stays as it is
    store->SetInt("SessionTime_TimeSecond", 999);                   // analytics, not play
    const auto values = game::SnapshotReplayStore(*store);
    auto copy = engine::KvStore::OpenInMemory();
    // Sends the snapshot through JSON and back before restoring it, so a value lost at any stage
    // between the two stores shows up below.
    game::RestoreReplayStore(game::ParseReplayFile(game::ReplayFileJson([&] {
                                 game::ReplayFile f = SampleReplay();
                                 f.store = values;
                                 return f;
                             }()))
                                 .store,
                             *copy);
    EXPECT_EQ(copy->GetString(game::Storage::kProgressionKey), store->GetString(game::Storage::kProgressionKey));
    EXPECT_EQ(copy->GetInt(game::BattleModel::kFeverOnboardKey, 0), 1);
    EXPECT_EQ(copy->GetInt(game::GameSettings::kBattleSpeedKey, 0), 2);
    EXPECT_EQ(copy->GetString(game::GameSettings::kReducedMotionKey), "yes");
    // Never set in the first store, so it must stay absent and not be written with a default.
    EXPECT_FALSE(copy->HasKey(game::GameSettings::kFirstRunGuideSeenKey));
    // Present in the first store, which shows that the snapshot picks its keys and does not copy
    // the whole store.
    EXPECT_FALSE(copy->HasKey("SessionTime_TimeSecond"));
}

}  // namespace
