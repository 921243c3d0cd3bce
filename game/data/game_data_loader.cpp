#include "game/data/game_data_loader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "game/battle/battle_scene_core.h"
#include "game/board/board_templates.h"
#include "game/combat/color_attack.h"
#include "game/reading/data_reads.h"
#include "game/reading/data_root.h"
#include "game/reading/json_node.h"
#include "game/data/monster_data_loader.h"
#include "game/common/perk_effect_type.h"
#include "game/ui/hud_templates.h"
#include "game/common/stage_cell_type.h"

namespace game {

namespace {

using data::JsonNode;
using data::ReadTint;
using File = data::DataFile;
using Json = nlohmann::ordered_json;

constexpr const char* kSeconds = "a number of seconds >= 0";

std::string ColorChoices(bool withNormal) {
    std::string s;
    for (CellColor c : kAllCellColors)
        if (withNormal || c != CellColor::Normal) s += (s.empty() ? "" : ", ") + std::string(ToString(c));
    return "one of the colours " + s;
}

CellColor ReadColor(const JsonNode& node, bool allowNormal = true) {
    const std::string expected = ColorChoices(allowNormal);
    auto c = ParseCellColor(node.String(expected));
    if (!c || (!allowNormal && *c == CellColor::Normal)) node.Fail(expected);
    return *c;
}

// --- game_constants.json

GameConstants ReadGameConstants(const File& file) {
    JsonNode root = file.Root();
    root.Object({"ExpForLevel", "PlayerHealBasic", "FeverTime"});
    GameConstants c;
    auto costs = root.Member("ExpForLevel", "a list of experience costs, one per level")
                     .Items("a list of experience costs, one per level");
    if (costs.empty()) root.Member("ExpForLevel", "").Fail("a list of at least one experience cost");
    for (auto& cost : costs) c.ExpForLevel.push_back(cost.IntAtLeast(1, "an experience cost of at least 1"));
    c.PlayerHealBasic = root.Member("PlayerHealBasic", "hit points per heart count")
                            .IntAtLeast(0, "hit points per heart count, >= 0");
    c.FeverTime = root.Member("FeverTime", "the fever's length in seconds").NumberAtLeast(0.0f, kSeconds);
    if (c.FeverTime <= 0.0f) root.Member("FeverTime", "").Fail("a fever length in seconds > 0");
    return c;
}

// --- battle_scene.json

float OptionalSeconds(const JsonNode& parent, std::string_view name, float fallback) {
    auto m = parent.OptionalMember(name);
    return m ? m->NumberAtLeast(0.0f, kSeconds) : fallback;
}

BattleTuning ReadBattleTuning(const File& file) {
    JsonNode root = file.Root();
    root.Object({"BattleModel", "TurnManager", "StageStartNoticeUI"});
    BattleTuning t;

    JsonNode model = root.Member("BattleModel", "the battle model's values");
    model.Object({"playerMaxHp", "FeverGaugeMax", "playerAttackBasic", "touchTime",
                  "feverOnboardInputBlockerDuration", "feverOnboardDelayDuration", "resultDelay",
                  "CHEAT_maxFever", "colorEnergies"});
    t.playerMaxHp = model.Member("playerMaxHp", "hit points").IntAtLeast(1, "hit points, at least 1");
    t.FeverGaugeMax =
        model.Member("FeverGaugeMax", "a gauge size").IntAtLeast(1, "a gauge size of at least 1");
    t.playerAttackBasic = model.Member("playerAttackBasic", "a damage").IntAtLeast(0, "a damage >= 0");
    if (auto m = model.OptionalMember("touchTime")) t.touchTime = m->Number("a number of seconds");
    t.feverOnboardInputBlockerDuration =
        model.Member("feverOnboardInputBlockerDuration", kSeconds).NumberAtLeast(0.0f, kSeconds);
    t.feverOnboardDelayDuration =
        model.Member("feverOnboardDelayDuration", kSeconds).NumberAtLeast(0.0f, kSeconds);
    t.resultDelay = OptionalSeconds(model, "resultDelay", 3.5f);
    if (auto m = model.OptionalMember("CHEAT_maxFever")) t.CHEAT_maxFever = m->Bool("true or false");

    constexpr const char* kEnergies = "a list of colour energy records for Blue, Purple, Yellow and Green";
    JsonNode energies = model.Member("colorEnergies", kEnergies);
    for (auto& e : energies.Items(kEnergies)) {
        e.Object({"Color", "CurValue", "MaxValue"});
        ColorEnergy energy;
        energy.Color = ReadColor(e.Member("Color", "a colour"));
        for (const auto& other : t.colorEnergies)
            if (other.Color == energy.Color)
                e.Member("Color", "")
                    .Refuse("a second energy record for " + std::string(ToString(energy.Color)) +
                            "; records are looked up by colour, so this one would never be used");
        if (auto m = e.OptionalMember("CurValue")) energy.CurValue = m->IntAtLeast(0, "an energy >= 0");
        energy.MaxValue =
            e.Member("MaxValue", "the energy an attack needs").IntAtLeast(1, "an energy of at least 1");
        t.colorEnergies.push_back(energy);
    }
    for (CellColor c : {CellColor::Blue, CellColor::Purple, CellColor::Yellow, CellColor::Green}) {
        bool found = std::any_of(t.colorEnergies.begin(), t.colorEnergies.end(),
                                 [c](const ColorEnergy& e) { return e.Color == c; });
        if (!found)
            energies.Refuse("no energy record for " + std::string(ToString(c)) + "; " + kEnergies +
                            " are needed");
    }

    JsonNode turns = root.Member("TurnManager", "the turn cycle's values");
    turns.Object({"EnemyTurnTime", "PlayerTurnCount", "PlayerAttackPreDelay", "PlayerAttackPostDelay"});
    t.EnemyTurnTime = OptionalSeconds(turns, "EnemyTurnTime", 1.5f);
    if (auto m = turns.OptionalMember("PlayerTurnCount"))
        t.PlayerTurnCount = m->IntAtLeast(1, "a touch count of at least 1");
    t.PlayerAttackPreDelay = turns.Member("PlayerAttackPreDelay", kSeconds).NumberAtLeast(0.0f, kSeconds);
    t.PlayerAttackPostDelay = turns.Member("PlayerAttackPostDelay", kSeconds).NumberAtLeast(0.0f, kSeconds);

    JsonNode banner = root.Member("StageStartNoticeUI", "the stage banner's values");
    banner.Object({"ClipSeconds"});
    JsonNode clip = banner.Member("ClipSeconds", "the banner's length in seconds");
    t.StageStartNoticeSeconds = clip.Number("a length in seconds > 0");
    if (t.StageStartNoticeSeconds <= 0.0f) clip.Fail("a length in seconds > 0");
    return t;
}

// --- monster_templates.json, cell_templates.json

// The monsters' hit points are written once, in the templates the battle builds them from; the
// list here only says which of them the stages may name.
std::vector<MonsterTemplateInfo> ReadMonsterTemplates(const File& file, const MonsterData& monsters,
                                                      const std::string& monsterFile) {
    JsonNode root = file.Root();
    root.Object({"Templates"});
    std::vector<MonsterTemplateInfo> list;
    for (auto& t :
         root.Member("Templates", "a list of monster templates").Items("a list of monster templates")) {
        t.Object({"Id"});
        MonsterTemplateInfo info;
        JsonNode id = t.Member("Id", "a template id");
        info.Id = id.String("a template id");
        if (info.Id.empty()) id.Fail("a template id that is not empty");
        for (const auto& other : list)
            if (other.Id == info.Id) id.Refuse("the id \"" + info.Id + "\" is listed twice");
        const MonsterTemplateData* full = monsters.FindTemplate(info.Id);
        if (!full) id.Fail("the id of a monster template in " + monsterFile);
        info.MaxHpBasic = full->MaxHpBasic;
        list.push_back(info);
    }
    return list;
}

// Templates the game registers by itself; the scene keeps creating copies by these names, so a cell
// template by one of them would replace it or be replaced.
std::vector<std::string> BuiltInTemplateNames() {
    std::vector<std::string> names = BoardTemplateNames();
    namespace tpl = battle_templates;
    for (const char* name :
         {tpl::kFeverReady, tpl::kFeverReadyVfx, tpl::kFeverNotYourTurn, tpl::kFeverNotFull,
          tpl::kTurnNoticeYourTurn, tpl::kTurnNoticeEnemyTurn, tpl::kFeverStart, tpl::kAttackStartVfx,
          hud::kDamageNumberTemplate, hud::kTouchVfxTemplate, hud::kTouchVfxLoopTemplate})
        names.emplace_back(name);
    return names;
}

bool MonsterDataNames(const MonsterData& monsters, const std::string& id) {
    auto named = [&id](const auto& list) {
        return std::any_of(list.begin(), list.end(), [&id](const auto& t) { return t.Id == id; });
    };
    return named(monsters.Templates) || named(monsters.BossNotices) || named(monsters.Effects);
}

std::vector<CellTemplateInfo> ReadCellTemplates(const File& file, const MonsterData& monsters,
                                                const std::string& monsterFile) {
    JsonNode root = file.Root();
    root.Object({"CellPrefabs"});
    const std::vector<std::string> builtIn = BuiltInTemplateNames();
    std::vector<CellTemplateInfo> list;
    std::map<CellColor, std::string> colorAt;  // colour -> pointer of the template that spawns it
    for (auto& t : root.Member("CellPrefabs", "a list of normal-cell templates")
                       .Items("a list of normal-cell templates")) {
        t.Object({"Id", "Color"});
        CellTemplateInfo info;
        JsonNode id = t.Member("Id", "a template id");
        info.Id = id.String("a template id");
        if (info.Id.empty()) id.Fail("a template id that is not empty");
        if (std::find(builtIn.begin(), builtIn.end(), info.Id) != builtIn.end())
            id.Refuse("\"" + info.Id + "\" is the name of a built-in template; name the cell template otherwise");
        // The spawners see a cell where they find an object whose name holds this word.
        if (info.Id.find("Cell") == std::string::npos)
            id.Fail("a template id containing \"Cell\" (the spawners take only such objects for cells)");
        for (const auto& other : list)
            if (other.Id == info.Id) id.Refuse("the id \"" + info.Id + "\" is used twice");
        if (MonsterDataNames(monsters, info.Id))
            id.Refuse("\"" + info.Id + "\" is also the name of a template in " + monsterFile +
                      "; the two would replace each other");
        JsonNode color = t.Member("Color", "a colour");
        info.Color = ReadColor(color, /*allowNormal=*/false);
        if (auto it = colorAt.find(info.Color); it != colorAt.end())
            color.Refuse(std::string(ToString(info.Color)) + " already has a cell template at " + it->second +
                         "; the spawners take the first, so this one would never spawn");
        colorAt[info.Color] = t.Pointer();
        list.push_back(info);
    }
    return list;
}

// --- stages

struct StageContext {
    const std::vector<MonsterTemplateInfo>& monsters;
    const std::vector<CellTemplateInfo>& cells;
    std::string monsterFile;
    std::string cellFile;
};

WaveData ReadWave(const JsonNode& node, const StageContext& ctx) {
    node.Object({"Delay", "Duration", "TotalExp", "HpMultiplier", "Monsters"});
    WaveData w;
    w.Delay = OptionalSeconds(node, "Delay", 0.0f);
    w.Duration = OptionalSeconds(node, "Duration", 0.0f);
    if (auto m = node.OptionalMember("TotalExp")) w.TotalExp = m->IntAtLeast(0, "an experience >= 0");
    if (auto m = node.OptionalMember("HpMultiplier")) {
        w.HpMultiplier = m->Number("a hit-point factor > 0");
        if (w.HpMultiplier <= 0.0f) m->Fail("a hit-point factor > 0");
    }
    constexpr const char* kMonsters = "a list of monster entries";
    for (auto& entry : node.Member("Monsters", kMonsters).Items(kMonsters)) {
        entry.Object({"MonsterPrefab", "Count"});
        WaveMonsterData m;
        JsonNode prefab = entry.Member("MonsterPrefab", "a monster template id");
        const std::string expected = "the id of a monster template listed in " + ctx.monsterFile;
        m.MonsterPrefab = prefab.String(expected);
        auto it = std::find_if(ctx.monsters.begin(), ctx.monsters.end(),
                               [&](const MonsterTemplateInfo& t) { return t.Id == m.MonsterPrefab; });
        if (it == ctx.monsters.end()) prefab.Fail(expected);
        m.MaxHpBasic = it->MaxHpBasic;
        m.Count = entry.Member("Count", "a monster count").IntAtLeast(1, "a monster count of at least 1");
        w.Monsters.push_back(m);
    }
    // A monster spawned with 0 hit points could never be hit, and so never be released.
    for (const WaveMonsterData& m : w.Monsters)
        if (int(w.HpMultiplier * float(m.MaxHpBasic)) < 1)
            node.Member("HpMultiplier", "")
                .Fail("a hit-point factor that leaves every monster of the wave at least 1 hit point (\"" +
                      m.MonsterPrefab + "\" has MaxHpBasic " + std::to_string(m.MaxHpBasic) + ")");
    return w;
}

constexpr const char* kStagePictureExpected =
    "the path of a picture under assets/, such as \"stages/stage_01.svg\"";

// listed: a stage of the stage table, which the lobby shows (the test stage is not).
StageData ReadStage(const JsonNode& node, const StageContext& ctx, bool listed) {
    node.Object({"StageCellType", "NoFeverGauge", "LightColor", "DarkColor", "ContentSprite", "ClearSprite",
                 "Waves"});
    StageData s;
    constexpr const char* kFlags = "a list of colour flags (heart, blue, purple, yellow, green)";
    JsonNode flags = node.Member("StageCellType", kFlags);
    for (auto& f : flags.Items(kFlags)) {
        auto flag = ParseStageCellFlag(f.String(kFlags));
        if (!flag) f.Fail("one of the colour flags heart, blue, purple, yellow, green");
        if ((int(s.StageCellType) & int(*flag)) != 0) f.Refuse("this colour flag is listed twice");
        s.StageCellType |= *flag;
    }
    bool anyTemplate = std::any_of(ctx.cells.begin(), ctx.cells.end(), [&](const CellTemplateInfo& t) {
        return HasColor(s.StageCellType, t.Color);
    });
    if (!anyTemplate)
        flags.Fail("at least one colour that has a normal-cell template in " + ctx.cellFile +
                   " (a stage without one could spawn no cells)");
    if (auto m = node.OptionalMember("NoFeverGauge")) s.NoFeverGauge = m->Bool("true or false");
    if (auto m = node.OptionalMember("LightColor")) s.LightColor = ReadTint(*m);
    if (auto m = node.OptionalMember("DarkColor")) s.DarkColor = ReadTint(*m);
    // The lobby shows a listed stage by these two pictures, so such a stage must name both; the test
    // stage is never listed and may leave them out. A name given is never empty: it would show nothing.
    auto readPicture = [&](const char* member, std::string& sprite) {
        std::optional<JsonNode> m =
            listed ? node.Member(member, kStagePictureExpected) : node.OptionalMember(member);
        if (!m) return;
        sprite = m->String(kStagePictureExpected);
        if (sprite.empty()) m->Fail(kStagePictureExpected);
    };
    readPicture("ContentSprite", s.ContentSprite);
    readPicture("ClearSprite", s.ClearSprite);
    constexpr const char* kWaves = "a list of waves";
    for (auto& w : node.Member("Waves", kWaves).Items(kWaves)) s.Waves.push_back(ReadWave(w, ctx));
    return s;
}

StageTable ReadStageTable(const File& file, const StageContext& ctx) {
    JsonNode root = file.Root();
    root.Object({"Stages"});
    StageTable table;
    JsonNode stages = root.Member("Stages", "a list of stages");
    for (auto& s : stages.Items("a list of stages"))
        table.Stages.push_back(ReadStage(s, ctx, /*listed=*/true));
    if (table.Stages.empty()) stages.Fail("a list of at least one stage");
    return table;
}

// --- perks.json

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

bool TakesValue(PerkEffectType t) {
    using T = PerkEffectType;
    return t != T::None && t != T::ColorUnlocked && t != T::HealUnlocked && !IsSpecialEffect(t);
}

std::string EffectTypeChoices() {
    std::string s;
    for (PerkEffectType t : AllPerkEffectTypes()) s += (s.empty() ? "" : ", ") + std::string(*ToString(t));
    return "one of the effect types " + s;
}

PerkEffectData ReadEffect(const JsonNode& node) {
    node.Object({"Type", "Color", "Value"});
    PerkEffectData e;
    JsonNode type = node.Member("Type", "an effect type");
    auto t = ParsePerkEffectType(type.String(EffectTypeChoices()));
    if (!t) type.Fail(EffectTypeChoices());
    e.Type = *t;
    if (IsPerColour(e.Type))
        e.Color = ReadColor(node.Member("Color", "the colour this effect changes"));
    else if (auto m = node.OptionalMember("Color"))
        e.Color = ReadColor(*m);
    if (TakesValue(e.Type))
        e.Value = node.Member("Value", "the amount this effect adds").Int("an integer amount");
    else if (auto m = node.OptionalMember("Value"))
        e.Value = m->Int("an integer amount");
    // At -100 % or below a colour attack would need no energy and fire in every frame of its phase.
    if (e.Type == PerkEffectType::RequiredGaugePercent && e.Value <= -100)
        node.Member("Value", "").Fail("a change above -100 percent");
    return e;
}

// Every perk gained as often as it may be: the lowered need of the effect's colour must still be
// at least 1 energy, or that colour's attack would fire in every frame of its phase.
void CheckLowestNeed(const JsonNode& node, const PerkEffectData& effect, int obtainableCount,
                     const BattleTuning& battle, std::map<CellColor, long long>& lowest) {
    if (effect.Value >= 0) return;
    long long& total = lowest[effect.Color];
    total += (long long)effect.Value * obtainableCount;
    const auto energy = std::find_if(battle.colorEnergies.begin(), battle.colorEnergies.end(),
                                     [&](const ColorEnergy& c) { return c.Color == effect.Color; });
    if (energy == battle.colorEnergies.end()) return;  // no attack of this colour to fire
    const int needed = total <= -100 ? 0 : ColorAttack::NeededAmount(energy->MaxValue, int(total));
    if (needed >= 1) return;
    const std::string colour(ToString(effect.Color));
    node.Member("Value", "").Refuse(
        "with every perk gained as often as it may be, RequiredGaugePercent for " + colour + " reaches " +
        std::to_string(total) + " and the " + colour + " attack would need 0 energy or less (" +
        std::to_string(energy->MaxValue) + " without perks); the perks together must leave it a need of "
        "at least 1");
}

std::vector<PerkData> ReadPerkTable(const File& file, const BattleTuning& battle) {
    JsonNode root = file.Root();
    root.Object({"Perks"});
    std::vector<PerkData> perks;
    std::vector<std::string> prerequisiteIds;
    std::vector<JsonNode> prerequisiteNodes;
    std::map<PerkEffectType, std::string> customGrantedAt;  // type -> pointer of the perk that grants it
    std::map<CellColor, long long> lowestGauge;  // the most a battle can lower each colour's need, in %
    auto list = root.Member("Perks", "a list of perks").Items("a list of perks");
    perks.reserve(list.size());
    for (auto& p : list) {
        p.Object({"Id", "Image", "Color", "NeedLevel", "ObtainableCount", "Prerequisites", "DescriptionEn",
                  "DescriptionKr", "Effects"});
        PerkData perk;
        JsonNode id = p.Member("Id", "a perk id");
        perk.Id = id.String("a perk id");
        if (perk.Id.empty()) id.Fail("a perk id that is not empty");
        for (const auto& other : perks)
            if (other.Id == perk.Id) id.Refuse("the perk id \"" + perk.Id + "\" is used twice");
        if (auto m = p.OptionalMember("Image")) perk.Image = m->String("a sprite name");
        perk.Color = ReadColor(p.Member("Color", "the perk's colour line"));
        perk.NeedLevel = p.Member("NeedLevel", "a perk level").IntAtLeast(0, "a perk level >= 0");
        perk.ObtainableCount =
            p.Member("ObtainableCount", "a count").IntAtLeast(0, "a count >= 0 (0: never offered)");
        std::string prerequisite;
        if (auto m = p.OptionalMember("Prerequisites")) {
            prerequisite = m->String("the id of another perk, or nothing");
            if (!prerequisite.empty()) prerequisiteNodes.push_back(*m);
        }
        prerequisiteIds.push_back(prerequisite);
        perk.DescriptionEn = p.Member("DescriptionEn", "a description").String("a description");
        if (auto m = p.OptionalMember("DescriptionKr")) perk.DescriptionKr = m->String("a description");
        constexpr const char* kEffects = "a list of effects";
        for (auto& e : p.Member("Effects", kEffects).Items(kEffects)) {
            perk.Effects.push_back(ReadEffect(e));
            const PerkEffectType t = perk.Effects.back().Type;
            if (t == PerkEffectType::RequiredGaugePercent)
                CheckLowestNeed(e, perk.Effects.back(), perk.ObtainableCount, battle, lowestGauge);
            if (!IsCustomDamage(t)) continue;
            // The buffs refuse a custom damage type that is already granted: one perk, gained once.
            const std::string typeName(*ToString(t));
            JsonNode typeNode = e.Member("Type", "");
            if (auto it = customGrantedAt.find(t); it != customGrantedAt.end())
                typeNode.Refuse(typeName + " is already granted at " + it->second +
                                "; a custom damage type may be granted by one effect of one perk only");
            if (perk.ObtainableCount > 1)
                typeNode.Refuse(typeName + " is granted by a perk with ObtainableCount " +
                                std::to_string(perk.ObtainableCount) +
                                "; a perk granting a custom damage type must be obtainable once at most");
            customGrantedAt[t] = e.Pointer();
        }
        perks.push_back(std::move(perk));
    }
    // Resolve prerequisites once every id is known (the vector no longer grows).
    size_t nodeIndex = 0;
    for (size_t i = 0; i < perks.size(); ++i) {
        if (prerequisiteIds[i].empty()) continue;
        const JsonNode& node = prerequisiteNodes[nodeIndex++];
        auto it = std::find_if(perks.begin(), perks.end(),
                               [&](const PerkData& p) { return p.Id == prerequisiteIds[i]; });
        if (it == perks.end()) node.Fail("the id of a perk in this table");
        if (&*it == &perks[i]) node.Fail("the id of another perk (a perk cannot require itself)");
        perks[i].Prerequisites = &*it;
    }
    return perks;
}

}  // namespace

GameData LoadGameData(const std::string& directory) {
    return LoadGameData(directory, LoadMonsterData(directory));
}

GameData LoadGameData(const std::string& directory, const MonsterData& monsterData) {
    GameData d;
    d.GameConstants = ReadGameConstants(File(directory, "game_constants.json"));
    d.Battle = ReadBattleTuning(File(directory, "battle_scene.json"));
    const std::string monsterFile = directory + "/" + kMonsterTemplatesFile;
    const File monsters(directory, "monster_templates.json");
    d.MonsterTemplates = ReadMonsterTemplates(monsters, monsterData, monsterFile);
    const File cells(directory, "cell_templates.json");
    d.CellTemplates = ReadCellTemplates(cells, monsterData, monsterFile);
    const StageContext ctx{d.MonsterTemplates, d.CellTemplates, monsters.name, cells.name};
    d.StageTable = ReadStageTable(File(directory, "stage_table.json"), ctx);
    d.TestStage = ReadStage(File(directory, "test_stage.json").Root(), ctx, /*listed=*/false);
    d.PerkTable = ReadPerkTable(File(directory, "perks.json"), d.Battle);
    return d;
}

}  // namespace game
