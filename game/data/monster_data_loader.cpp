/*
 * Reads the two monster files into one MonsterData and refuses values the battle could not run
 * with. Limits on a single value stand in Members tables, kept in the file structs here and in
 * DefinitionOf specialisations for the types stored in the result; rules that tie several values
 * together stand in Check functions. LoadMonsterData reads the templates with their notices and
 * effects first, resolves the ids they name, then reads the battle area. CheckMonsterData is a
 * separate step, since it compares the result with stage data that LoadMonsterData does not take.
 */
#include "game/data/monster_data_loader.h"

#include <fmt/format.h>
#include <algorithm>

#include "game/reading/data_root.h"
#include "game/reading/definition.h"
#include "game/common/game_data.h"

namespace game {

namespace monster_data_defs {

using data::Member;

constexpr const char* kAreaFile = "monsters/battle_area.json";
// Key files a notice's Id under this name and a template's RefersTo looks it up by the same name,
// so both sides must use this constant.
constexpr const char* kNoticeTable = "boss notice";
constexpr const char* kEffectTable = "monster effect";
constexpr const char* kEffectExpected = "the id of an effect listed in Effects, or \"\" for none";
// The ranges the battle can run with; generous, so tuning never meets them.
constexpr double kMaxSeconds = 600.0;
constexpr double kMaxHitPoints = 1e7;
constexpr double kWorldReach = 1000.0;  // world units either way of the origin
// Limits sizes, and also HpBarOffset, which may go this far in either direction.
constexpr double kMaxWorldSize = 100.0;
constexpr double kMaxSpeed = 1000.0;
// Caps the starting weight of one spawn box. With at most 100 boxes the starting weights add up to
// 100 * 1e6 = 1e8 at most, which fits a 32-bit int.
constexpr double kMaxChance = 1e6;

// The whole of monsters.json. Only Templates must be present; without BossNotices or Effects those
// lists stay empty, and a template that names an id from them has nothing to resolve to.
struct MonstersFile {
    std::vector<MonsterTemplateData> Templates;
    std::vector<BossNoticeData> BossNotices;
    std::vector<MonsterEffectData> Effects;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Templates", &MonstersFile::Templates}
                .Required()
                .Expect("a list of monster templates")
                .NotEmpty("a list of at least one monster template")
                .AtMostItems(1000),
            Member{"BossNotices", &MonstersFile::BossNotices}.Expect("a list of boss notices").AtMostItems(1000),
            Member{"Effects", &MonstersFile::Effects}.Expect("a list of effects").AtMostItems(1000)};
    }
};

// The initial values come from BattleAreaData, but all four edges are required, so a file cannot
// lean on them for a missing edge.
struct BoardRect {
    float xMin = BattleAreaData{}.xMin, xMax = BattleAreaData{}.xMax;
    float yMin = BattleAreaData{}.yMin, yMax = BattleAreaData{}.yMax;
    static constexpr auto Members() {
        constexpr double r = kWorldReach;
        return std::tuple{Member{"xMin", &BoardRect::xMin}.Required().Between(-r, r),
                          Member{"xMax", &BoardRect::xMax}.Required().Between(-r, r),
                          Member{"yMin", &BoardRect::yMin}.Required().Between(-r, r),
                          Member{"yMax", &BoardRect::yMax}.Required().Between(-r, r)};
    }
    // Equal edges are refused as well: xMin 5 with xMax 5 would be a board without width. The
    // message points at the upper edge.
    static void Check(BoardRect& r, const data::Place& place, data::Loader&) {
        if (r.xMax <= r.xMin) place.Fail("xMax", "a number above xMin");
        if (r.yMax <= r.yMin) place.Fail("yMax", "a number above yMin");
    }
};

// battle_area.json: the battle board's rectangle is one object there.
struct AreaFile {
    BoardRect BattleBoard;
    engine::Vec2 CenterAnchor = BattleAreaData{}.CenterAnchor;
    // The one member here that the file may leave out; it then keeps the value BattleAreaData
    // starts with.
    engine::Vec2 PlayerAttackAnchor = BattleAreaData{}.PlayerAttackAnchor;
    std::vector<SpawnBox> SpawnBoxes;
    int initialChanceValue = BattleAreaData{}.initialChanceValue;
    static constexpr auto Members() {
        using A = AreaFile;
        return std::tuple{
            Member{"BattleBoard", &A::BattleBoard}.Required().Expect("the battle board's rectangle"),
            Member{"CenterAnchor", &A::CenterAnchor}.Required().Between(-kWorldReach, kWorldReach),
            Member{"PlayerAttackAnchor", &A::PlayerAttackAnchor}.Between(-kWorldReach, kWorldReach),
            // With no box the wave generator cannot place a monster and fails in every enemy-phase frame.
            Member{"SpawnBoxes", &A::SpawnBoxes}.Required().Expect("a list of at least one spawn box").NotEmpty().AtMostItems(
                100),
            Member{"initialChanceValue", &A::initialChanceValue}.Required().Between(1, kMaxChance).Expect(
                "a chance of at least 1 (each box's weight at a wave's start)")};
    }
    // A monster spawned off the battle board never walks into sight, and the stage never ends.
    static void Check(AreaFile& a, const data::Place& place, data::Loader&) {
        const BoardRect& b = a.BattleBoard;
        for (size_t i = 0; i < a.SpawnBoxes.size(); ++i) {
            const engine::Vec2 c = a.SpawnBoxes[i].Center;
            // The edges count as on the board: with xMin at -5, a centre at x -5 passes and one at
            // -5.1 fails. Going through place.Item puts the index of the offending box into the
            // message.
            if (c.x < b.xMin || c.x > b.xMax || c.y < b.yMin || c.y > b.yMax)
                data::Place(place.Item("SpawnBoxes", i))
                    .Fail("Center", fmt::format("a point on the battle board (x {} to {}, y {} to {})", b.xMin, b.xMax,
                                                b.yMin, b.yMax));
        }
    }
    // Flattens the nested rectangle into the form the battle uses. The copy is made field by
    // field, so a member added to BattleAreaData and AreaFile must be added here too, or the value
    // read from the file is dropped and the default stays.
    BattleAreaData Area() const {
        BattleAreaData a;
        a.xMin = BattleBoard.xMin;
        a.xMax = BattleBoard.xMax;
        a.yMin = BattleBoard.yMin;
        a.yMax = BattleBoard.yMax;
        a.CenterAnchor = CenterAnchor;
        a.PlayerAttackAnchor = PlayerAttackAnchor;
        a.SpawnBoxes = SpawnBoxes;
        a.initialChanceValue = initialChanceValue;
        return a;
    }
};

}  // namespace monster_data_defs

}  // namespace game

namespace game::data {

// SpawnBox and the three types below get their definitions from outside through these
// specialisations. C++ wants an explicit specialisation declared before the first use that would
// instantiate the general template, so they must stay above LoadMonsterData.
template <>
struct DefinitionOf<SpawnBox> {
    static constexpr auto Members() {
        using namespace monster_data_defs;
        return std::tuple{Member{"Center", &SpawnBox::Center}.Required().Between(-kWorldReach, kWorldReach),
                          Member{"Extents", &SpawnBox::Extents}.Required().Between(0, kMaxWorldSize)};
    }
};

// Only Id and Lifetime are required; the other members fall back to the struct's own initial
// values. Particles may be 0, while sizes and Lifetime must be above 0.
template <>
struct DefinitionOf<MonsterEffectData> {
    using E = MonsterEffectData;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Id", &E::Id}.Required().Expect("a template id").NotEmpty("a template id that is not empty").Key(
                monster_data_defs::kEffectTable),
            Member{"Art", &E::Art}.Expect("a picture path, or \"\" for soft discs").Picture(),
            Member{"ArtSize", &E::ArtSize}.Above(0).AtMost(monster_data_defs::kMaxWorldSize),
            Member{"Color", &E::Color},
            // Each burst makes its particles at once.
            Member{"Particles", &E::Particles}.Between(0, 1000).Expect("a particle count >= 0"),
            Member{"Lifetime", &E::Lifetime}.Required().Above(0).AtMost(monster_data_defs::kMaxSeconds).Expect(
                "seconds above 0"),
            Member{"FlashArt", &E::FlashArt}.Expect("a picture path, or \"\" for none").Picture(),
            Member{"FlashSize", &E::FlashSize}.Above(0).AtMost(monster_data_defs::kMaxWorldSize)};
    }
};

// Unlike an effect, a notice must have a picture: Art is required and may not be empty. Text may
// be left out.
template <>
struct DefinitionOf<BossNoticeData> {
    using N = BossNoticeData;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Id", &N::Id}.Required().Expect("a template id").NotEmpty("a template id that is not empty").Key(
                monster_data_defs::kNoticeTable),
            Member{"Art", &N::Art}.Required().Expect("a picture path").NotEmpty().Picture(),
            Member{"Text", &N::Text}.Expect("the banner's text"),
            Member{"Position", &N::Position}.Between(-monster_data_defs::kWorldReach, monster_data_defs::kWorldReach),
            Member{"ArtSize", &N::ArtSize}.Above(0).AtMost(monster_data_defs::kMaxWorldSize),
            // The notice holds the onboarding's input block until it is gone, so it must go.
            Member{"Lifetime", &N::Lifetime}.Required().Above(0).AtMost(monster_data_defs::kMaxSeconds).Expect(
                "seconds above 0")};
    }
};

// The ranges here judge each member alone; Check below compares members with each other. A
// MoveSpeed or AttackDamageBasic of 0 is accepted, so a monster may stand still or do no damage,
// but it needs at least 1 hit point.
template <>
struct DefinitionOf<MonsterTemplateData> {
    using T = MonsterTemplateData;
    static constexpr auto Members() {
        using namespace monster_data_defs;
        return std::tuple{
            Member{"Id", &T::Id}.Required().Expect("a template id").NotEmpty("a template id that is not empty").Key(
                "monster template"),
            Member{"Art", &T::Art}.Required().Expect("a picture path").NotEmpty().Picture(),
            Member{"ArtSize", &T::ArtSize}.Above(0).AtMost(kMaxWorldSize),
            Member{"MoveSpeed", &T::MoveSpeed}.Required().Between(0, kMaxSpeed).Expect(
                "a speed in units per second >= 0"),
            Member{"MaxHpBasic", &T::MaxHpBasic}.Required().Between(1, kMaxHitPoints).Expect("hit points, at least 1"),
            Member{"AttackDamageBasic", &T::AttackDamageBasic}.Required().Between(0, kMaxHitPoints).Expect(
                "a damage >= 0"),
            // A period of 0 would start a strike in every frame.
            Member{"AttackPeriod", &T::AttackPeriod}.Required().Above(0).AtMost(kMaxSeconds).Expect(
                "seconds between strikes above 0"),
            Member{"size", &T::size}.Required().Between(0, kMaxWorldSize).Expect("a body radius >= 0"),
            Member{"useMonsterFixedSpawnPoint", &T::useMonsterFixedSpawnPoint},
            Member{"SpawnPoint", &T::SpawnPoint}.Between(-kWorldReach, kWorldReach),
            Member{"useBossNotice", &T::useBossNotice},
            Member{"BossNotice", &T::BossNotice}.Expect("the id of a boss notice listed in BossNotices").RefersTo(
                kNoticeTable),
            Member{"useFeverOnboard", &T::useFeverOnboard},
            Member{"showHpBarOnSpawn", &T::showHpBarOnSpawn},
            Member{"HpBarOffset", &T::HpBarOffset}.Between(-kMaxWorldSize, kMaxWorldSize),
            Member{"HpBarWidth", &T::HpBarWidth}.Above(0).AtMost(kMaxWorldSize).Expect("a bar width above 0"),
            Member{"AttackClipSeconds", &T::AttackClipSeconds}.Above(0).AtMost(kMaxSeconds).Expect(
                "an attack length in seconds above 0"),
            Member{"AttackStrikeTime", &T::AttackStrikeTime}.Between(0, kMaxSeconds).Expect(
                "seconds into the attack, from 0 to its AttackClipSeconds"),
            Member{"destroyVfx", &T::destroyVfx}.Expect(kEffectExpected).RefersTo(kEffectTable),
            Member{"attackVfx", &T::attackVfx}.Expect(kEffectExpected).RefersTo(kEffectTable)};
    }
    // Keeps two rules for the rest of the game: the strike falls within the attack, and a template
    // with useFeverOnboard also has useBossNotice and a named notice.
    static void Check(MonsterTemplateData& t, const Place& place, Loader&) {
        // Find tells whether the file itself gives the strike time. A written value is held to the
        // rule: with a clip of 0.8 seconds, 0.8 passes and 0.9 is refused.
        if (place.Find("AttackStrikeTime")) {
            if (t.AttackStrikeTime > t.AttackClipSeconds)
                place.Fail("AttackStrikeTime", "seconds into the attack, from 0 to its AttackClipSeconds");
        } else {
            // The default is shortened instead of refused, so an author who writes only a short
            // clip gets no error about a member they never wrote. If the default were 0.5 and the
            // clip 0.3, the strike would land at 0.3.
            t.AttackStrikeTime = std::min(t.AttackStrikeTime, t.AttackClipSeconds);
        }
        // BossNotice is optional until this flag asks for it. A notice named without the flag
        // passes.
        if (t.useBossNotice && t.BossNotice.empty())
            place.Refuse("useBossNotice is set but no BossNotice is named; name the id of a boss notice listed in "
                         "BossNotices");
        // Only this direction is checked: useBossNotice without useFeverOnboard is accepted.
        if (t.useFeverOnboard && !t.useBossNotice)
            place.Refuse("useFeverOnboard takes effect only together with useBossNotice; set both or neither");
    }
};

}  // namespace game::data

namespace game {

// One loader serves both files. A DataError leaves before the return, so the caller gets either a
// complete MonsterData or none.
MonsterData LoadMonsterData(const std::string& directory) {
    using namespace monster_data_defs;
    data::Loader loader;
    loader.SetAssetsDirectory(AssetsBesideData(directory));
    MonsterData d;
    {
        // One namespace: all of them become engine templates.
        const data::DataFile file(directory, kMonsterTemplatesFile);
        auto read = loader.Read<MonstersFile>(file.Root());
        // Must follow the read of the whole file, because templates name notices and effects that
        // may be listed after them.
        loader.CheckReferences();
        d.Templates = std::move(read.Templates);
        d.BossNotices = std::move(read.BossNotices);
        d.Effects = std::move(read.Effects);
    }
    // The temporary DataFile lives until the end of this statement, so its root stays valid
    // throughout the read. Area returns by value and keeps nothing of the temporaries.
    d.Area = loader.Read<AreaFile>(data::DataFile(directory, kAreaFile).Root()).Area();
    return d;
}

// Checks one direction only. If the stage data lists "a" and "b", templates "a", "b" and "c" pass,
// while "a" and "c" fail at "b". The first missing id ends the check.
void CheckMonsterData(const MonsterData& monsters, const GameData& data, const std::string& directory) {
    const std::string file = directory + "/" + kMonsterTemplatesFile;
    for (const MonsterTemplateInfo& info : data.MonsterTemplates) {
        const MonsterTemplateData* t = monsters.FindTemplate(info.Id);
        if (!t)
            throw DataError(file + ": no template \"" + info.Id +
                            "\", which the stage data lists among its monster templates");
    }
}

}  // namespace game
