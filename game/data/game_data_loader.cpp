/*
 * Reads the game's JSON data files into one GameData and checks the records on the way. The
 * Members functions list what a record may hold, with limits and messages; the Check functions add
 * rules that span several members or compare a record with files read earlier, which they reach
 * through Context. LoadGameData fixes the order: monster data and built-in names first, then the
 * template lists, then the stages, which need both lists, and the perks, which need the battle's
 * colour energies. The file and section structs mirror the authored layout and are unwrapped or
 * flattened before their values reach GameData.
 */
#include "game/data/game_data_loader.h"

#include <algorithm>
#include <map>

#include "game/battle/battle_scene_core.h"
#include "game/board/board_templates.h"
#include "game/combat/color_attack.h"
#include "game/reading/data_root.h"
#include "game/reading/definition.h"
#include "game/data/monster_data_loader.h"
#include "game/common/perk_effect_type.h"
#include "game/common/stage_cell_type.h"
#include "game/ui/hud_templates.h"

namespace game {

namespace game_data_defs {

using data::Member;

constexpr const char* kSeconds = "a number of seconds >= 0";
// The ranges the battle can run with; generous, so tuning never meets them.
constexpr double kMaxSeconds = 600.0;
// A float holds whole numbers exactly up to 16,777,216, so hit points up to 1e7 lose nothing when
// they pass through one, and they stay far below the int limit.
constexpr double kMaxHitPoints = 1e7;
constexpr double kMaxEnergy = 1e6;
// A stage may have 1000 waves, so its experience can reach 1000 x 1e7 = 1e10, past the int limit;
// StageData::TotalExp therefore sums in 64 bits and saturates.
constexpr double kMaxExp = 1e7;
// With at most 100 entries per wave and 1000 waves per stage, a stage holds up to 1000 x 100 x
// 1000 = 1e8 monsters. StageData::TotalMonsterCount adds its waves in plain int, so before raising
// one of these limits compare that product with 2,147,483,647.
constexpr double kMaxMonstersPerEntry = 1000.0;
constexpr const char* kStagePictureExpected =
    "the path of a picture under assets/, such as \"stages/stage_01.svg\"";
// The kind under which the listed ids are keyed. It differs from "monster template", the kind they
// refer to; under one shared kind an entry's own id would stand among the ids it is looked up in.
constexpr const char* kListedMonster = "listed monster template";

// The filter for a cell template's colour. HasColor is false for Normal whatever the flags are, so
// a template of that colour could match no stage.
bool NotNormal(int c) {
    return CellColor(c) != CellColor::Normal;
}

// What the records of one file are checked against: the files read before it.
struct Context {
    // Set before the first file is read, since the check of a cell template dereferences it. The
    // data belongs to LoadGameData's caller and has to live until loading ends.
    const MonsterData* monsters = nullptr;
    std::string monsterFile;  // monsters/monsters.json, as opened
    std::vector<std::string> builtInTemplates;
    // This and the next list are null until LoadGameData has read the two template files. The
    // checks of WaveMonsterData and StageData dereference them, so no stage may be read before
    // that.
    const std::vector<MonsterTemplateInfo>* monsterTemplates = nullptr;
    const std::vector<CellTemplateInfo>* cellTemplates = nullptr;
    std::string cellFile;
    std::string listedMonsterFile;  // monster_templates.json, as opened
    bool listedStage = false;  // a stage of the stage table, which the lobby shows
};

// --- game_constants.json

// --- battle_scene.json

struct BattleModelSection {
    // The defaults come from a default-built BattleTuning, so a member that may be left out falls
    // back to the battle's own value and no second copy of the number has to be kept in step.
    int playerMaxHp = BattleTuning{}.playerMaxHp;
    int FeverGaugeMax = BattleTuning{}.FeverGaugeMax;
    int playerAttackBasic = BattleTuning{}.playerAttackBasic;
    float touchTime = BattleTuning{}.touchTime;
    float feverOnboardInputBlockerDuration = BattleTuning{}.feverOnboardInputBlockerDuration;
    float feverOnboardDelayDuration = BattleTuning{}.feverOnboardDelayDuration;
    float resultDelay = BattleTuning{}.resultDelay;
    bool CHEAT_maxFever = false;
    std::vector<ColorEnergy> colorEnergies;

    static constexpr const char* kEnergies =
        "a list of colour energy records for Blue, Purple, Yellow and Green";
    static constexpr auto Members() {
        using S = BattleModelSection;
        // touchTime, resultDelay and CHEAT_maxFever may be left out; the others are required. Hit
        // points and gauge size start at 1, while an attack of 0 is allowed.
        return std::tuple{
            Member{"playerMaxHp", &S::playerMaxHp}.Required().Between(1, kMaxHitPoints).Expect("hit points, at least 1"),
            Member{"FeverGaugeMax", &S::FeverGaugeMax}.Required().Between(1, kMaxEnergy).Expect(
                "a gauge size of at least 1"),
            Member{"playerAttackBasic", &S::playerAttackBasic}.Required().Between(0, kMaxHitPoints).Expect(
                "a damage >= 0"),
            Member{"touchTime", &S::touchTime}.Between(0, kMaxSeconds).Expect(kSeconds),
            Member{"feverOnboardInputBlockerDuration", &S::feverOnboardInputBlockerDuration}
                .Required()
                .Between(0, kMaxSeconds)
                .Expect(kSeconds),
            Member{"feverOnboardDelayDuration", &S::feverOnboardDelayDuration}.Required().Between(0, kMaxSeconds).Expect(
                kSeconds),
            Member{"resultDelay", &S::resultDelay}.Between(0, kMaxSeconds).Expect(kSeconds),
            Member{"CHEAT_maxFever", &S::CHEAT_maxFever},
            Member{"colorEnergies", &S::colorEnergies}.Required().Expect(kEnergies)};
    }
    static void Check(BattleModelSection& s, const data::Place& place, data::Loader&) {
        // Compares each record with those before it, so the later of two alike is the one
        // reported: with Blue at items 0 and 2, the refusal stands at item 2.
        for (size_t i = 0; i < s.colorEnergies.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (s.colorEnergies[j].Color == s.colorEnergies[i].Color)
                    data::Place(place.Item("colorEnergies", i))
                        .Refuse("Color", "a second energy record for " +
                                             std::string(ToString(s.colorEnergies[i].Color)) +
                                             "; records are looked up by colour, so this one would never be used");
        // Asks for each colour by name because the number of records proves nothing: Blue, Blue,
        // Purple, Yellow are four records and still leave Green without one. Heart is not asked
        // for.
        for (CellColor c : {CellColor::Blue, CellColor::Purple, CellColor::Yellow, CellColor::Green}) {
            bool found = std::any_of(s.colorEnergies.begin(), s.colorEnergies.end(),
                                     [c](const ColorEnergy& e) { return e.Color == c; });
            if (!found)
                place.Refuse("colorEnergies", "no energy record for " + std::string(ToString(c)) + "; " +
                                                  kEnergies + " are needed");
        }
    }
};

struct TurnManagerSection {
    float EnemyTurnTime = BattleTuning{}.EnemyTurnTime;
    int PlayerTurnCount = BattleTuning{}.PlayerTurnCount;
    float PlayerAttackPreDelay = BattleTuning{}.PlayerAttackPreDelay;
    float PlayerAttackPostDelay = BattleTuning{}.PlayerAttackPostDelay;
    static constexpr auto Members() {
        using S = TurnManagerSection;
        // The first two may be left out and then keep BattleTuning's values; the two attack delays
        // are required. A delay may be 0, but a turn needs at least one touch.
        return std::tuple{
            Member{"EnemyTurnTime", &S::EnemyTurnTime}.Between(0, kMaxSeconds).Expect(kSeconds),
            Member{"PlayerTurnCount", &S::PlayerTurnCount}.Between(1, 1000).Expect("a touch count of at least 1"),
            Member{"PlayerAttackPreDelay", &S::PlayerAttackPreDelay}.Required().Between(0, kMaxSeconds).Expect(kSeconds),
            Member{"PlayerAttackPostDelay", &S::PlayerAttackPostDelay}.Required().Between(0, kMaxSeconds).Expect(
                kSeconds)};
    }
};

struct BannerSection {
    float ClipSeconds = BattleTuning{}.StageStartNoticeSeconds;
    static constexpr auto Members() {
        // Above(0) excludes 0 itself, unlike the Between(0, ...) of the delays, so the banner
        // always has a length; 600 seconds is still accepted.
        return std::tuple{Member{"ClipSeconds", &BannerSection::ClipSeconds}.Required().Above(0).AtMost(kMaxSeconds).Expect(
            "a length in seconds > 0")};
    }
};

struct PerkChoiceSection {
    float OpenGuardSeconds = BattleTuning{}.PerkChoiceOpenGuardSeconds;
    static constexpr auto Members() {
        return std::tuple{Member{"OpenGuardSeconds", &PerkChoiceSection::OpenGuardSeconds}.Between(0, kMaxSeconds).Expect(
            kSeconds)};
    }
};

struct BattleSceneFile {
    BattleModelSection BattleModel;
    TurnManagerSection TurnManager;
    BannerSection StageStartNoticeUI;
    PerkChoiceSection PerkSelectListUI;
    static constexpr auto Members() {
        using S = BattleSceneFile;
        // PerkSelectListUI is the one section that may be missing. It then stays default-built,
        // and Tuning() hands on the guard time BattleTuning already had.
        return std::tuple{
            Member{"BattleModel", &S::BattleModel}.Required().Expect("the battle model's values"),
            Member{"TurnManager", &S::TurnManager}.Required().Expect("the turn cycle's values"),
            Member{"StageStartNoticeUI", &S::StageStartNoticeUI}.Required().Expect("the stage banner's values"),
            Member{"PerkSelectListUI", &S::PerkSelectListUI}.Expect("the perk choice's values")};
    }

    // Flattens the four sections into the one struct the battle uses; two values change their name
    // on the way, ClipSeconds and OpenGuardSeconds. A new tuning value needs a field, an entry in
    // Members and a line here. Without the line, the authored number would be read and then
    // dropped, and the BattleTuning default would stay in force.
    BattleTuning Tuning() const {
        BattleTuning t;
        t.playerMaxHp = BattleModel.playerMaxHp;
        t.FeverGaugeMax = BattleModel.FeverGaugeMax;
        t.playerAttackBasic = BattleModel.playerAttackBasic;
        t.touchTime = BattleModel.touchTime;
        t.feverOnboardInputBlockerDuration = BattleModel.feverOnboardInputBlockerDuration;
        t.feverOnboardDelayDuration = BattleModel.feverOnboardDelayDuration;
        t.resultDelay = BattleModel.resultDelay;
        t.CHEAT_maxFever = BattleModel.CHEAT_maxFever;
        t.colorEnergies = BattleModel.colorEnergies;
        t.EnemyTurnTime = TurnManager.EnemyTurnTime;
        t.PlayerTurnCount = TurnManager.PlayerTurnCount;
        t.PlayerAttackPreDelay = TurnManager.PlayerAttackPreDelay;
        t.PlayerAttackPostDelay = TurnManager.PlayerAttackPostDelay;
        t.StageStartNoticeSeconds = StageStartNoticeUI.ClipSeconds;
        t.PerkChoiceOpenGuardSeconds = PerkSelectListUI.OpenGuardSeconds;
        return t;
    }
};

// --- monster_templates.json, cell_templates.json

// The monsters' hit points are written once, in the templates the battle builds them from; the
// list here only says which of them the stages may name.
struct MonsterTemplatesFile {
    std::vector<MonsterTemplateInfo> Templates;
    static constexpr auto Members() {
        return std::tuple{
            Member{"Templates", &MonsterTemplatesFile::Templates}
                .Required()
                .Expect("a list of monster templates")
                .NotEmpty("a list of at least one monster template")
                .AtMostItems(1000)};
    }
};

struct CellTemplatesFile {
    std::vector<CellTemplateInfo> CellPrefabs;
    // The list carries no AtMostItems because Check lets each colour appear only once, which
    // bounds its length by the number of colours.
    static constexpr auto Members() {
        return std::tuple{
            Member{"CellPrefabs", &CellTemplatesFile::CellPrefabs}.Required().Expect("a list of normal-cell templates").NotEmpty(
                "a list of at least one normal-cell template")};
    }
    static void Check(CellTemplatesFile& file, const data::Place& place, data::Loader&) {
        std::map<CellColor, std::string> colorAt;  // colour -> pointer of the template that spawns it
        for (size_t i = 0; i < file.CellPrefabs.size(); ++i) {
            const data::Place cell(place.Item("CellPrefabs", i));
            const CellColor c = file.CellPrefabs[i].Color;
            // For templates coloured Blue, Green, Blue, the third finds the entry made by the
            // first and is refused with that one's pointer, so the message names both places.
            if (auto it = colorAt.find(c); it != colorAt.end())
                cell.Refuse("Color", std::string(ToString(c)) + " already has a cell template at " + it->second +
                                         "; the spawners take the first, so this one would never spawn");
            colorAt[c] = cell.Node().Pointer();
        }
    }
};

// --- stages

// --- perks.json

// A perk as authored: its prerequisite is named, and becomes a pointer into the table once every
// perk is read.
struct PerkRecord {
    std::string Id;
    std::string Image;
    CellColor Color = CellColor::Normal;
    int NeedLevel = 0;
    // 0 is allowed and means never offered. CheckLowestNeed multiplies by this count, so such a
    // perk adds nothing to its sums.
    int ObtainableCount = 1;
    // Empty means no prerequisite; ReadPerkTable then skips the lookup.
    std::string Prerequisites;
    std::string DescriptionEn;
    std::string DescriptionKr;
    std::vector<PerkEffectData> Effects;
};

struct PerksFile {
    std::vector<PerkRecord> Perks;
    static constexpr auto Members() {
        // The level-up choice offers perks from this table; with none a level-up could offer nothing.
        return std::tuple{
            Member{"Perks", &PerksFile::Perks}.Required().Expect("a list of perks").NotEmpty("a list of at least one perk").AtMostItems(
                1000)};
    }
};

// Tells which effects must name a Color. HealAmountPercent, the unlocks from 500 on and the custom
// damages are not tied to an authored colour. A new type falls into the default and counts as
// colourless until it is listed here.
bool IsPerColour(PerkEffectType t) {
    using T = PerkEffectType;
    switch (t) {
        case T::DamagePercent:
        case T::CellProbability:
        case T::ColorUnlocked:
        case T::ShootCount:
        case T::RequiredGaugePercent:
        case T::ScalePercent:
        case T::ChainCount:
        case T::BulletSpeedPercent:
        case T::PenetrationCount:
        case T::BulletDistancePercent:
            return true;
        default:
            return false;
    }
}

// Tells which effects must carry a Value; the excluded ones are plain switches. This works the
// other way round from IsPerColour: a new type counts as taking a value unless it is excluded
// here.
bool TakesValue(PerkEffectType t) {
    using T = PerkEffectType;
    return t != T::None && t != T::ColorUnlocked && t != T::HealUnlocked && !IsSpecialEffect(t);
}

}  // namespace game_data_defs

}  // namespace game

namespace game::data {

using game::game_data_defs::Context;

template <>
struct DefinitionOf<GameConstants> {
    static constexpr auto Members() {
        // A cost of 0 is refused for a level, and so is a fever of 0 seconds, but a heal of 0 hit
        // points is accepted. The three members have no fallback here: each is required.
        return std::tuple{
            Member{"ExpForLevel", &GameConstants::ExpForLevel}
                .Required()
                .Expect("a list of experience costs, one per level")
                .Items("an experience cost of at least 1")
                .Between(1, game_data_defs::kMaxExp)
                .NotEmpty("a list of at least one experience cost")
                .AtMostItems(1000),
            Member{"PlayerHealBasic", &GameConstants::PlayerHealBasic}.Required().Between(0, game_data_defs::kMaxHitPoints).Expect(
                "hit points per heart count, >= 0"),
            Member{"FeverTime", &GameConstants::FeverTime}.Required().Above(0).AtMost(game_data_defs::kMaxSeconds).Expect(
                "a fever length in seconds > 0")};
    }
};

// Each milestone's token names it to the attribution tracker: two alike would merge two milestones
// there, and a token of another shape is refused by the tracker without a word.
template <>
struct DefinitionOf<AnalyticsConfig> {
    // Used both as the expected text and at the end of Check's refusal. It only describes the
    // shape; the test itself is written out in Check, so the two have to be changed together.
    static constexpr const char* kToken = "a token of six lowercase letters and digits";
    static constexpr auto Members() {
        return std::tuple{
            Member{"ReporterId", &AnalyticsConfig::ReporterId}.Required().NotEmpty("the reporter's id for this game"),
            Member{"AttributionAppToken", &AnalyticsConfig::AttributionAppToken}.Required().NotEmpty(
                "the attribution tracker's token for this game"),
            Member{"SocialAppId", &AnalyticsConfig::SocialAppId}.Required().NotEmpty(
                "the social platform's id for this game"),
            Member{"SessionTimeTokens", &AnalyticsConfig::SessionTimeTokens}
                .Required()
                .Expect("a list of six tokens, one per play-time milestone (2, 5, 10, 20, 30, 60 minutes)")
                .Items(kToken),
            Member{"CollectorUrl", &AnalyticsConfig::CollectorUrl}.Expect("an http:// or https:// address, or \"\"")};
    }
    static void Check(AnalyticsConfig& c, const Place& place, Loader&) {
        const std::string& url = c.CollectorUrl;
        if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            place.Refuse("CollectorUrl", "\"" + url + "\" is not an http:// or https:// address");
        const auto& tokens = c.SessionTimeTokens;
        // Members cannot express an exact length, so it is tested here. The position of a token in
        // the list decides its milestone, which is why a missing one cannot simply be skipped.
        if (tokens.size() != 6)
            place.Refuse("SessionTimeTokens", "a list of " + std::to_string(tokens.size()) +
                                                  " tokens; six are needed, one per play-time milestone");
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            // The ranges are compared directly instead of through isalnum, which depends on the
            // locale and would let capitals through. Length is tested first, so an empty token
            // fails too.
            const bool shaped = t.size() == 6 && std::all_of(t.begin(), t.end(), [](char ch) {
                                    return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
                                });
            if (!shaped)
                Place(place.Item("SessionTimeTokens", i)).Refuse("\"" + t + "\" is not " + kToken);
            // Looks only at earlier tokens, so the later of two alike is reported. Indices start
            // at 0 and milestones at 1: if items 0 and 3 are equal, item 3 is refused as the token
            // of milestone 1.
            for (size_t j = 0; j < i; ++j)
                if (tokens[j] == t)
                    Place(place.Item("SessionTimeTokens", i))
                        .Refuse("\"" + t + "\" is the token of milestone " + std::to_string(j + 1) +
                                " too; each milestone needs its own");
        }
    }
};

template <>
struct DefinitionOf<ColorEnergy> {
    // MaxValue is the energy an attack needs without perks, and CheckLowestNeed works from it.
    // Starting it at 1 keeps the unmodified need above 0. CurValue may be left out.
    static constexpr auto Members() {
        return std::tuple{Member{"Color", &ColorEnergy::Color}.Required(),
                          Member{"CurValue", &ColorEnergy::CurValue}.Between(0, game_data_defs::kMaxEnergy).Expect(
                              "an energy >= 0"),
                          Member{"MaxValue", &ColorEnergy::MaxValue}.Required().Between(1, game_data_defs::kMaxEnergy).Expect(
                              "an energy of at least 1")};
    }
};

template <>
struct DefinitionOf<MonsterTemplateInfo> {
    // Only the id is authored. MaxHpBasic has no member here, because LoadGameData copies it from
    // the monster data once the ids are known to exist there.
    static constexpr auto Members() {
        return std::tuple{Member{"Id", &MonsterTemplateInfo::Id}
                              .Required()
                              .NotEmpty("a template id that is not empty")
                              .Expect("the id of a monster template in monsters/monsters.json")
                              .Key(game_data_defs::kListedMonster)
                              .RefersTo("monster template")};
    }
};

template <>
struct DefinitionOf<CellTemplateInfo> {
    static constexpr auto Members() {
        return std::tuple{Member{"Id", &CellTemplateInfo::Id}
                              .Required()
                              .NotEmpty("a template id that is not empty")
                              .Expect("a template id")
                              .Key("cell template"),
                          Member{"Color", &CellTemplateInfo::Color}.Required().Only(game_data_defs::NotNormal)};
    }
    // Keeps the id usable as the name of a spawned object: it must not clash with a built-in or
    // monster template, and it must contain "Cell" with that capital, so "BlueCell" passes and
    // "blue_cell" does not. It needs the context's monster data and built-in names, which
    // LoadGameData sets before the cell templates are read.
    static void Check(CellTemplateInfo& t, const Place& place, Loader& loader) {
        const Context& ctx = loader.Context<Context>();
        const auto& builtIn = ctx.builtInTemplates;
        if (std::find(builtIn.begin(), builtIn.end(), t.Id) != builtIn.end())
            place.Refuse("Id", "\"" + t.Id + "\" is the name of a built-in template; name the cell template otherwise");
        // The spawners see a cell where they find an object whose name holds this word.
        if (t.Id.find("Cell") == std::string::npos)
            place.Fail("Id", "a template id containing \"Cell\" (the spawners take only such objects for cells)");
        // Generic, so that the same search serves the three lists below; all it asks of their
        // elements is an Id.
        auto named = [&t](const auto& list) {
            return std::any_of(list.begin(), list.end(), [&t](const auto& m) { return m.Id == t.Id; });
        };
        const MonsterData& m = *ctx.monsters;
        if (named(m.Templates) || named(m.BossNotices) || named(m.Effects))
            place.Refuse("Id", "\"" + t.Id + "\" is also the name of a template in " + ctx.monsterFile +
                                   "; the two would replace each other");
    }
};

template <>
struct DefinitionOf<WaveMonsterData> {
    static constexpr auto Members() {
        return std::tuple{Member{"MonsterPrefab", &WaveMonsterData::MonsterPrefab}.Required().Expect(
                              "the id of a monster template listed in monster_templates.json"),
                          // Each monster of a wave is queued and spawned one by one.
                          Member{"Count", &WaveMonsterData::Count}
                              .Required()
                              .Between(1, game_data_defs::kMaxMonstersPerEntry)
                              .Expect("a monster count of at least 1")};
    }
    // Resolves the template id and also completes the record: the hit points found are copied into
    // the entry, where WaveData's check and TotalHp read them. The listed templates must therefore
    // have their MaxHpBasic before any stage is read.
    static void Check(WaveMonsterData& m, const Place& place, Loader& loader) {
        const Context& ctx = loader.Context<Context>();
        const auto& list = *ctx.monsterTemplates;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const MonsterTemplateInfo& t) { return t.Id == m.MonsterPrefab; });
        // The copy below dereferences the iterator, so an id that is not listed has to end here.
        if (it == list.end())
            place.Fail("MonsterPrefab", "the id of a monster template listed in " + ctx.listedMonsterFile);
        m.MaxHpBasic = it->MaxHpBasic;
    }
};

template <>
struct DefinitionOf<WaveData> {
    static constexpr auto Members() {
        using game_data_defs::kSeconds;
        // Delay and Duration may be 0. HpMultiplier may not, since it would take every hit point
        // away; values between 0 and 1 weaken the wave, and WaveData's check limits how far.
        return std::tuple{
            Member{"Delay", &WaveData::Delay}.Between(0, game_data_defs::kMaxSeconds).Expect(kSeconds),
            Member{"Duration", &WaveData::Duration}.Between(0, game_data_defs::kMaxSeconds).Expect(kSeconds),
            Member{"TotalExp", &WaveData::TotalExp}.Between(0, game_data_defs::kMaxExp).Expect("an experience >= 0"),
            Member{"HpMultiplier", &WaveData::HpMultiplier}.Above(0).AtMost(1000).Expect("a hit-point factor > 0"),
            // A wave without monsters could never be cleared, and the stage never won.
            Member{"Monsters", &WaveData::Monsters}
                .Required()
                .Expect("a list of monster entries")
                .NotEmpty("a list of at least one monster entry")
                .AtMostItems(100)};
    }
    // A monster spawned with 0 hit points could never be hit, and so never be released.
    static void Check(WaveData& w, const Place& place, Loader&) {
        // Tests each entry by itself, because a wave's total could hide one weak monster, and
        // truncates as int does. With a multiplier of 0.5, MaxHpBasic 3 gives 1.5, hence 1, and
        // passes; MaxHpBasic 1 gives 0.5, hence 0, and fails. MaxHpBasic must already have been
        // filled in by the check of the entries.
        for (const WaveMonsterData& m : w.Monsters)
            if (int(w.HpMultiplier * float(m.MaxHpBasic)) < 1)
                place.Fail("HpMultiplier",
                           "a hit-point factor that leaves every monster of the wave at least 1 hit point (\"" +
                               m.MonsterPrefab + "\" has MaxHpBasic " + std::to_string(m.MaxHpBasic) + ")");
    }
};

template <>
struct DefinitionOf<StageData> {
    static constexpr auto Members() {
        using game_data_defs::kStagePictureExpected;
        return std::tuple{
            Member{"StageCellType", &StageData::StageCellType}.Required(),
            Member{"NoFeverGauge", &StageData::NoFeverGauge},
            Member{"LightColor", &StageData::LightColor},
            Member{"DarkColor", &StageData::DarkColor},
            Member{"ContentSprite", &StageData::ContentSprite}.Expect(kStagePictureExpected).NotEmpty().Picture(),
            Member{"ClearSprite", &StageData::ClearSprite}.Expect(kStagePictureExpected).NotEmpty().Picture(),
            // A stage is won when its last wave is cleared; with none there is nothing to win.
            Member{"Waves", &StageData::Waves}.Required().Expect("a list of waves").NotEmpty("a list of at least one wave").AtMostItems(
                1000)};
    }
    // Holds the rules that depend on the cell templates and on which file the stage comes from.
    // Whether a member was left out is asked of the JSON through place.Find, since the struct
    // cannot tell an omitted colour from an authored white.
    static void Check(StageData& s, const Place& place, Loader& loader) {
        const Context& ctx = loader.Context<Context>();
        // One matching colour is enough. A stage flagged blue and purple (2 | 4 = 6) passes with
        // only a Purple template, as 6 & 4 is not 0. A stage with no flags matches nothing and
        // fails.
        bool anyTemplate = std::any_of(ctx.cellTemplates->begin(), ctx.cellTemplates->end(),
                                       [&](const CellTemplateInfo& t) { return HasColor(s.StageCellType, t.Color); });
        if (!anyTemplate)
            place.Fail("StageCellType", "at least one colour that has a normal-cell template in " + ctx.cellFile +
                                            " (a stage without one could spawn no cells)");
        // The lobby shows a listed stage by these two pictures, so such a stage must name both; the
        // test stage is never listed and may leave them out.
        if (ctx.listedStage)
            for (const char* member : {"ContentSprite", "ClearSprite"})
                if (!place.Find(member)) place.Fail(member, game_data_defs::kStagePictureExpected);
        // A listed stage tints the battle's scenery with its own two colours; left out, every stage
        // would look alike. The test stage may keep the white defaults.
        if (ctx.listedStage)
            for (const char* member : {"LightColor", "DarkColor"})
                if (!place.Find(member))
                    place.Fail(member, "a colour as a list of four numbers from 0 to 1 (red, green, blue, alpha)");
    }
};

template <>
struct DefinitionOf<StageTable> {
    static constexpr auto Members() {
        // The lobby builds an item for every stage.
        return std::tuple{Member{"Stages", &StageTable::Stages}
                              .Required()
                              .Expect("a list of stages")
                              .NotEmpty("a list of at least one stage")
                              .AtMostItems(1000)};
    }
};

template <>
struct DefinitionOf<PerkEffectData> {
    static constexpr auto Members() {
        // Color and Value are optional here because it depends on Type whether they are needed;
        // Check asks for them. The range of Value is the widest one, narrowed there for some
        // types.
        return std::tuple{Member{"Type", &PerkEffectData::Type}.Required(),
                          Member{"Color", &PerkEffectData::Color},
                          Member{"Value", &PerkEffectData::Value}.Between(-1000, 1000).Expect("an integer amount")};
    }
    static void Check(PerkEffectData& e, const Place& place, Loader&) {
        // Looks for the written member rather than at e.Color, which holds some colour even when
        // the author gave none.
        if (game_data_defs::IsPerColour(e.Type) && !place.Find("Color"))
            place.Fail("Color", "the colour this effect changes");
        if (game_data_defs::TakesValue(e.Type) && !place.Find("Value"))
            place.Fail("Value", "the amount this effect adds");
        // At -100 % or below a colour attack would need no energy and fire in every frame of its phase.
        if (e.Type == PerkEffectType::RequiredGaugePercent && e.Value <= -100)
            place.Fail("Value", "a change above -100 percent");
        // The counts repeat a shot, a pierce or a chain hop for each one.
        using T = PerkEffectType;
        // The member's own range would let -1 or 500 through; as a number of repeats the first
        // makes no sense and the second would flood the battle.
        if ((e.Type == T::ShootCount || e.Type == T::PenetrationCount || e.Type == T::ChainCount) &&
            (e.Value < 0 || e.Value > 20))
            place.Fail("Value", "a count from 0 to 20");
    }
};

template <>
struct DefinitionOf<game_data_defs::PerkRecord> {
    using R = game_data_defs::PerkRecord;
    static constexpr auto Members() {
        // Id is keyed as "perk" and Prerequisites refers to that same kind, which ties the table
        // to itself. Effects must be written but may be an empty list.
        return std::tuple{
            Member{"Id", &R::Id}.Required().Expect("a perk id").NotEmpty("a perk id that is not empty").Key("perk",
                                                                                                         "perk id"),
            Member{"Image", &R::Image}.Expect("the path of a picture under assets/, such as \"perks/blue_unlock.svg\"").Picture(),
            Member{"Color", &R::Color}.Required(),
            Member{"NeedLevel", &R::NeedLevel}.Required().Between(0, 1000).Expect("a perk level >= 0"),
            Member{"ObtainableCount", &R::ObtainableCount}.Required().Between(0, 100).Expect(
                "a count >= 0 (0: never offered)"),
            Member{"Prerequisites", &R::Prerequisites}.Expect("the id of a perk in this table").RefersTo("perk"),
            Member{"DescriptionEn", &R::DescriptionEn}.Required().Expect("a description"),
            Member{"DescriptionKr", &R::DescriptionKr}.Expect("a description"),
            Member{"Effects", &R::Effects}.Required().Expect("a list of effects").AtMostItems(16)};
    }
};

}  // namespace game::data

namespace game {

namespace game_data_defs {

using data::DataFile;
using data::JsonNode;
using data::Loader;
using data::Place;

// Templates the game registers by itself; the scene keeps creating copies by these names, so a cell
// template by one of them would replace it or be replaced.
std::vector<std::string> BuiltInTemplateNames() {
    std::vector<std::string> names = BoardTemplateNames();
    namespace tpl = battle_templates;
    // These names come on top of the board's own. A new built-in template has to be added here, or
    // a cell template could take its name without being refused.
    for (const char* name :
         {tpl::kFeverReady, tpl::kFeverReadyVfx, tpl::kFeverNotYourTurn, tpl::kFeverNotFull,
          tpl::kTurnNoticeYourTurn, tpl::kTurnNoticeEnemyTurn, tpl::kFeverStart, tpl::kAttackStartVfx,
          hud::kDamageNumberTemplate, hud::kTouchVfxTemplate, hud::kTouchVfxLoopTemplate})
        names.emplace_back(name);
    return names;
}

// Every perk gained as often as it may be: the lowered need of the effect's colour must still be
// at least 1 energy, or that colour's attack would fire in every frame of its phase.
void CheckLowestNeed(const Place& effect, const PerkEffectData& e, int obtainableCount, const BattleTuning& battle,
                     std::map<CellColor, long long>& lowest) {
    // Effects that raise the need are left out: a player may never take them, so they cannot be
    // counted on to offset the others.
    if (e.Value >= 0) return;
    long long& total = lowest[e.Color];
    // The sum runs over all perks read so far, per colour, starting at 0. An effect of -15
    // obtainable 4 times gives -60; another of -10 obtainable 4 times brings it to -100. Each
    // passes alone, but together they leave no need, so the second one is refused.
    total += (long long)e.Value * obtainableCount;
    const auto energy = std::find_if(battle.colorEnergies.begin(), battle.colorEnergies.end(),
                                     [&](const ColorEnergy& c) { return c.Color == e.Color; });
    if (energy == battle.colorEnergies.end()) return;  // no attack of this colour to fire
    // From -100 down the need counts as 0 without asking NeededAmount. Above that the total lies
    // between -99 and 0, so the cast to int loses nothing.
    const int needed = total <= -100 ? 0 : ColorAttack::NeededAmount(energy->MaxValue, int(total));
    if (needed >= 1) return;
    const std::string colour(ToString(e.Color));
    effect.Refuse("Value", "with every perk gained as often as it may be, RequiredGaugePercent for " + colour +
                               " reaches " + std::to_string(total) + " and the " + colour +
                               " attack would need 0 energy or less (" + std::to_string(energy->MaxValue) +
                               " without perks); the perks together must leave it a need of at least 1");
}

// Reads the perks in three steps: all records first, then the rules that compare perks with one
// another while they are copied to PerkData, and last the prerequisite pointers. The battle tuning
// must have been read already, because its colour energies decide how far the gauge needs may
// fall.
std::vector<PerkData> ReadPerkTable(Loader& loader, const DataFile& file, const BattleTuning& battle) {
    const Place root(file.Root());
    const PerksFile read = loader.Read<PerksFile>(file.Root());
    // Runs after the whole table is read, so a perk may require one that stands further down. The
    // pointer step at the end relies on it.
    loader.CheckReferences();
    std::map<PerkEffectType, std::string> customGrantedAt;  // type -> pointer of the effect that grants it
    std::map<CellColor, long long> lowestGauge;  // the most a battle can lower each colour's need, in %
    std::vector<PerkData> perks;
    perks.reserve(read.Perks.size());
    for (size_t i = 0; i < read.Perks.size(); ++i) {
        const PerkRecord& r = read.Perks[i];
        const Place perk(root.Item("Perks", i));
        for (size_t k = 0; k < r.Effects.size(); ++k) {
            const Place effect(perk.Item("Effects", k));
            const PerkEffectType t = r.Effects[k].Type;
            // The definition of an effect has already refused a single change of -100 or below and
            // one without a colour; this adds up what several perks do together.
            if (t == PerkEffectType::RequiredGaugePercent)
                CheckLowestNeed(effect, r.Effects[k], r.ObtainableCount, battle, lowestGauge);
            if (!IsCustomDamage(t)) continue;
            // The buffs refuse a custom damage type that is already granted: one perk, gained once.
            const std::string typeName(*ToString(t));
            // The map is filled effect by effect, so two effects of the same type within one perk
            // are caught as well as two in different perks.
            if (auto it = customGrantedAt.find(t); it != customGrantedAt.end())
                effect.Refuse("Type", typeName + " is already granted at " + it->second +
                                          "; a custom damage type may be granted by one effect of one perk only");
            if (r.ObtainableCount > 1)
                effect.Refuse("Type", typeName + " is granted by a perk with ObtainableCount " +
                                          std::to_string(r.ObtainableCount) +
                                          "; a perk granting a custom damage type must be obtainable once at most");
            customGrantedAt[t] = effect.Node().Pointer();
        }
        // An omitted prerequisite is an empty string and cannot equal the id, which has to be
        // non-empty.
        if (r.Prerequisites == r.Id)
            perk.Fail("Prerequisites", "the id of another perk (a perk cannot require itself)");
        // Prerequisites is left out of this copy on purpose; the loop below sets it.
        PerkData p;
        p.Id = r.Id;
        p.Image = r.Image;
        p.Color = r.Color;
        p.NeedLevel = r.NeedLevel;
        p.ObtainableCount = r.ObtainableCount;
        p.DescriptionEn = r.DescriptionEn;
        p.DescriptionKr = r.DescriptionKr;
        p.Effects = r.Effects;
        perks.push_back(std::move(p));
    }
    // Prerequisites point into the table once it no longer grows.
    for (size_t i = 0; i < perks.size(); ++i) {
        // Each record added exactly one perk, so index i means the same perk in both lists.
        const std::string& id = read.Perks[i].Prerequisites;
        if (id.empty()) continue;
        auto it = std::find_if(perks.begin(), perks.end(), [&](const PerkData& p) { return p.Id == id; });
        perks[i].Prerequisites = &*it;  // the reference check found it
    }
    // The prerequisite pointers aim at this vector's elements. Returning or moving the vector
    // keeps the elements where they are, but in a copy the pointers would still lead to the old
    // table.
    return perks;
}

}  // namespace game_data_defs

// The loaded monster data is a temporary that lives only until the call returns. That is enough
// because the hit points are copied into the result and the pointer in the context is used only
// while loading.
GameData LoadGameData(const std::string& directory) {
    return LoadGameData(directory, LoadMonsterData(directory));
}

// Reads the files in dependency order; each step uses what earlier ones left in d, ctx or the
// loader, so a read cannot be moved up freely. The monster data is only borrowed for the duration
// of the call.
GameData LoadGameData(const std::string& directory, const MonsterData& monsterData) {
    using namespace game_data_defs;
    GameData d;
    Loader loader;
    loader.SetAssetsDirectory(AssetsBesideData(directory));
    Context ctx;
    ctx.monsters = &monsterData;
    ctx.monsterFile = directory + "/" + kMonsterTemplatesFile;
    ctx.builtInTemplates = BuiltInTemplateNames();
    // The context is handed over once and filled in further between the reads below, so it has to
    // stay alive and in place until the last of them.
    loader.SetContext(ctx);

    d.GameConstants = loader.Read<GameConstants>(DataFile(directory, "game_constants.json").Root());
    d.Battle = loader.Read<BattleSceneFile>(DataFile(directory, "battle_scene.json").Root()).Tuning();

    // Registers the ids from the monster data first, since the listed templates refer to them by
    // this kind. The text must match the one in RefersTo.
    for (const MonsterTemplateData& t : monsterData.Templates) loader.Add("monster template", t.Id);
    const DataFile monsters(directory, "monster_templates.json");
    d.MonsterTemplates = loader.Read<MonsterTemplatesFile>(monsters.Root()).Templates;
    // Has to come before the next line, which dereferences the result of FindTemplate for every
    // listed id.
    loader.CheckReferences();
    for (MonsterTemplateInfo& info : d.MonsterTemplates) info.MaxHpBasic = monsterData.FindTemplate(info.Id)->MaxHpBasic;

    const DataFile cells(directory, "cell_templates.json");
    d.CellTemplates = loader.Read<CellTemplatesFile>(cells.Root()).CellPrefabs;

    // Set only now that both lists are complete, hit points included. They point into d, so
    // neither list may be replaced while stages are still being read.
    ctx.monsterTemplates = &d.MonsterTemplates;
    ctx.cellTemplates = &d.CellTemplates;
    ctx.cellFile = cells.name;
    ctx.listedMonsterFile = monsters.name;
    // Switched on for the stage table alone: its stages must name both pictures and both tints. It
    // goes off again before the test stage, which may omit them.
    ctx.listedStage = true;
    d.StageTable = loader.Read<StageTable>(DataFile(directory, "stage_table.json").Root());
    ctx.listedStage = false;
    d.TestStage = loader.Read<StageData>(DataFile(directory, "test_stage.json").Root());

    // Needs d.Battle from above, for the energy each colour's attack costs without perks.
    d.PerkTable = ReadPerkTable(loader, DataFile(directory, "perks.json"), d.Battle);
    d.Analytics = loader.Read<AnalyticsConfig>(DataFile(directory, "analytics.json").Root());
    return d;
}

}  // namespace game
