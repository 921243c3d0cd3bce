#include "game/data/monster_data_loader.h"

#include <algorithm>
#include <set>

#include "game/reading/data_reads.h"
#include "game/common/game_data.h"
#include "game/reading/json_node.h"

namespace game {

namespace {

using data::DataFile;
using data::JsonNode;
using data::ReadTint;
using data::ReadVec2;
using Json = nlohmann::ordered_json;

constexpr const char* kTemplatesFile = kMonsterTemplatesFile;
constexpr const char* kAreaFile = "monsters/battle_area.json";

float Positive(const JsonNode& parent, std::string_view name, std::string_view what) {
    const std::string expected = std::string(what) + " above 0";
    JsonNode node = parent.Member(name, expected);
    const float v = node.Number(expected);
    if (v <= 0.0f) node.Fail(expected);
    return v;
}

std::string Id(const JsonNode& parent, std::set<std::string>& seen) {
    JsonNode node = parent.Member("Id", "a template id");
    std::string id = node.String("a template id");
    if (id.empty()) node.Fail("a template id that is not empty");
    if (!seen.insert(id).second) node.Refuse("the id \"" + id + "\" is used twice");
    return id;
}

std::string OptionalString(const JsonNode& parent, std::string_view name, std::string_view expected) {
    auto m = parent.OptionalMember(name);
    return m ? m->String(expected) : std::string();
}

MonsterEffectData ReadEffect(const JsonNode& node, std::set<std::string>& ids) {
    node.Object({"Id", "Art", "ArtSize", "Color", "Particles", "Lifetime", "FlashArt", "FlashSize"});
    MonsterEffectData fx;
    fx.Id = Id(node, ids);
    fx.Art = OptionalString(node, "Art", "a picture path, or \"\" for soft discs");
    if (auto m = node.OptionalMember("ArtSize")) fx.ArtSize = ReadVec2(*m, true);
    if (auto m = node.OptionalMember("Color")) fx.Color = ReadTint(*m);
    if (auto m = node.OptionalMember("Particles")) fx.Particles = m->IntAtLeast(0, "a particle count >= 0");
    fx.Lifetime = Positive(node, "Lifetime", "seconds");
    fx.FlashArt = OptionalString(node, "FlashArt", "a picture path, or \"\" for none");
    if (auto m = node.OptionalMember("FlashSize")) fx.FlashSize = ReadVec2(*m, true);
    return fx;
}

BossNoticeData ReadNotice(const JsonNode& node, std::set<std::string>& ids) {
    node.Object({"Id", "Art", "Text", "Position", "ArtSize", "Lifetime"});
    BossNoticeData n;
    n.Id = Id(node, ids);
    n.Art = node.Member("Art", "a picture path").String("a picture path");
    n.Text = OptionalString(node, "Text", "the banner's text");
    if (auto m = node.OptionalMember("Position")) n.Position = ReadVec2(*m);
    if (auto m = node.OptionalMember("ArtSize")) n.ArtSize = ReadVec2(*m, true);
    // The notice holds the onboarding's input block until it is gone, so it must go.
    n.Lifetime = Positive(node, "Lifetime", "seconds");
    return n;
}

MonsterTemplateData ReadTemplate(const JsonNode& node, std::set<std::string>& ids,
                                 const std::set<std::string>& notices, const std::set<std::string>& effects) {
    node.Object({"Id",
                 "Art",
                 "ArtSize",
                 "MoveSpeed",
                 "MaxHpBasic",
                 "AttackDamageBasic",
                 "AttackPeriod",
                 "size",
                 "useMonsterFixedSpawnPoint",
                 "SpawnPoint",
                 "useBossNotice",
                 "BossNotice",
                 "useFeverOnboard",
                 "showHpBarOnSpawn",
                 "HpBarOffset",
                 "HpBarWidth",
                 "AttackClipSeconds",
                 "AttackStrikeTime",
                 "destroyVfx",
                 "attackVfx"});
    MonsterTemplateData t;
    t.Id = Id(node, ids);
    t.Art = node.Member("Art", "a picture path").String("a picture path");
    if (auto m = node.OptionalMember("ArtSize")) t.ArtSize = ReadVec2(*m, true);
    t.MoveSpeed = node.Member("MoveSpeed", "a speed").NumberAtLeast(0.0f, "a speed in units per second >= 0");
    t.MaxHpBasic = node.Member("MaxHpBasic", "hit points").IntAtLeast(1, "hit points, at least 1");
    t.AttackDamageBasic = node.Member("AttackDamageBasic", "a damage").IntAtLeast(0, "a damage >= 0");
    // A period of 0 would start a strike in every frame.
    t.AttackPeriod = Positive(node, "AttackPeriod", "seconds between strikes");
    t.size = node.Member("size", "a body radius").NumberAtLeast(0.0f, "a body radius >= 0");
    if (auto m = node.OptionalMember("useMonsterFixedSpawnPoint"))
        t.useMonsterFixedSpawnPoint = m->Bool("true or false");
    if (auto m = node.OptionalMember("SpawnPoint")) t.SpawnPoint = ReadVec2(*m);
    if (auto m = node.OptionalMember("useBossNotice")) t.useBossNotice = m->Bool("true or false");
    if (auto m = node.OptionalMember("useFeverOnboard")) t.useFeverOnboard = m->Bool("true or false");
    if (auto m = node.OptionalMember("showHpBarOnSpawn")) t.showHpBarOnSpawn = m->Bool("true or false");
    if (auto m = node.OptionalMember("HpBarOffset")) t.HpBarOffset = ReadVec2(*m);
    if (node.OptionalMember("HpBarWidth")) t.HpBarWidth = Positive(node, "HpBarWidth", "a bar width");
    if (node.OptionalMember("AttackClipSeconds"))
        t.AttackClipSeconds = Positive(node, "AttackClipSeconds", "an attack length in seconds");
    if (auto m = node.OptionalMember("AttackStrikeTime")) {
        const std::string expected = "seconds into the attack, from 0 to its AttackClipSeconds";
        t.AttackStrikeTime = m->NumberAtLeast(0.0f, expected);
        if (t.AttackStrikeTime > t.AttackClipSeconds) m->Fail(expected);
    } else {
        t.AttackStrikeTime = std::min(t.AttackStrikeTime, t.AttackClipSeconds);
    }
    const std::string noticeExpected = "the id of a boss notice listed in BossNotices";
    if (auto m = node.OptionalMember("BossNotice")) {
        t.BossNotice = m->String(noticeExpected);
        if (!t.BossNotice.empty() && !notices.count(t.BossNotice)) m->Fail(noticeExpected);
    }
    if (t.useBossNotice && t.BossNotice.empty())
        node.Refuse("useBossNotice is set but no BossNotice is named; name " + noticeExpected);
    if (t.useFeverOnboard && !t.useBossNotice)
        node.Refuse("useFeverOnboard takes effect only together with useBossNotice; set both or neither");
    const std::string effectExpected = "the id of an effect listed in Effects, or \"\" for none";
    for (const char* member : {"destroyVfx", "attackVfx"}) {
        if (auto m = node.OptionalMember(member)) {
            std::string id = m->String(effectExpected);
            if (!id.empty() && !effects.count(id)) m->Fail(effectExpected);
            (std::string_view(member) == "destroyVfx" ? t.destroyVfx : t.attackVfx) = id;
        }
    }
    return t;
}

BattleAreaData ReadArea(const JsonNode& root) {
    root.Object({"BattleBoard", "CenterAnchor", "PlayerAttackAnchor", "SpawnBoxes", "initialChanceValue"});
    BattleAreaData a;
    JsonNode board = root.Member("BattleBoard", "the battle board's rectangle");
    board.Object({"xMin", "xMax", "yMin", "yMax"});
    a.xMin = board.Member("xMin", "a number").Number("a number");
    a.xMax = board.Member("xMax", "a number").Number("a number");
    a.yMin = board.Member("yMin", "a number").Number("a number");
    a.yMax = board.Member("yMax", "a number").Number("a number");
    if (a.xMax <= a.xMin) board.Member("xMax", "").Fail("a number above xMin");
    if (a.yMax <= a.yMin) board.Member("yMax", "").Fail("a number above yMin");
    a.CenterAnchor = ReadVec2(root.Member("CenterAnchor", "a point"));
    if (auto m = root.OptionalMember("PlayerAttackAnchor")) a.PlayerAttackAnchor = ReadVec2(*m);
    constexpr const char* kBoxes = "a list of at least one spawn box";
    JsonNode boxesNode = root.Member("SpawnBoxes", kBoxes);
    auto boxes = boxesNode.Items(kBoxes);
    // With no box the wave generator cannot place a monster and fails in every enemy-phase frame.
    if (boxes.empty()) boxesNode.Fail(kBoxes);
    for (auto& box : boxes) {
        box.Object({"Center", "Extents"});
        SpawnBox b;
        b.Center = ReadVec2(box.Member("Center", "a point"));
        JsonNode extents = box.Member("Extents", "half the box's width and height");
        b.Extents = ReadVec2(extents);
        if (b.Extents.x < 0.0f || b.Extents.y < 0.0f) extents.Fail("two numbers >= 0, [x, y]");
        a.SpawnBoxes.push_back(b);
    }
    a.initialChanceValue = root.Member("initialChanceValue", "a chance")
                               .IntAtLeast(1, "a chance of at least 1 (each box's weight at a wave's start)");
    return a;
}

}  // namespace

MonsterData LoadMonsterData(const std::string& directory) {
    MonsterData d;
    {
        const DataFile file(directory, kTemplatesFile);
        JsonNode root = file.Root();
        root.Object({"Templates", "BossNotices", "Effects"});
        std::set<std::string> ids;  // one namespace: all of them become engine templates
        std::set<std::string> notices, effects;
        if (auto m = root.OptionalMember("Effects"))
            for (auto& e : m->Items("a list of effects")) {
                d.Effects.push_back(ReadEffect(e, ids));
                effects.insert(d.Effects.back().Id);
            }
        if (auto m = root.OptionalMember("BossNotices"))
            for (auto& n : m->Items("a list of boss notices")) {
                d.BossNotices.push_back(ReadNotice(n, ids));
                notices.insert(d.BossNotices.back().Id);
            }
        for (auto& t :
             root.Member("Templates", "a list of monster templates").Items("a list of monster templates"))
            d.Templates.push_back(ReadTemplate(t, ids, notices, effects));
    }
    const DataFile area(directory, kAreaFile);
    d.Area = ReadArea(area.Root());
    return d;
}

void CheckMonsterData(const MonsterData& monsters, const GameData& data, const std::string& directory) {
    const std::string file = directory + "/" + kTemplatesFile;
    for (const MonsterTemplateInfo& info : data.MonsterTemplates) {
        const MonsterTemplateData* t = monsters.FindTemplate(info.Id);
        if (!t)
            throw DataError(file + ": no template \"" + info.Id +
                            "\", which the stage data lists among its monster templates");
    }
}

}  // namespace game
