/*
 * Turns a skill into a policy record and carries out the two touch rules that involve chance. The
 * careless rule draws a cell first and measures its chain afterwards, while the casual rule lists
 * the groups and blasts first and then draws among them. Both take their numbers from the caller's
 * dice and use the caller's TouchOptions as working memory, overwriting what it held. The order
 * and number of draws are part of the result, so changing either changes how a seeded run plays
 * out.
 */
#include "game/board/autoplay_skill.h"

#include <algorithm>

#include "game/board/cell.h"

namespace game {

namespace {

struct SkillNameEntry {
    AutoplaySkill skill;
    const char* name;
};

constexpr SkillNameEntry kSkillNameTable[] = {
    {AutoplaySkill::Strong, "strong"},
    {AutoplaySkill::Careless, "careless"},
    {AutoplaySkill::Casual, "casual"},
};

// Fills work.chain with the chain of root among the live normal cells of its colour; work.group
// holds those cells in container order. Returns false when root is no such cell.
bool ChainOfSkillRoot(const std::vector<Cell*>& cells, Cell* root, float linkDistance, TouchOptions& work) {
    work.group.clear();
    work.points.clear();
    int rootIndex = -1;
    for (Cell* c : cells) {
        if (c->type != CellType::normal || c->color != root->color || !c->Exists()) continue;
        // SearchChain needs the index within the filtered list, not the container: a root that is
        // the sixth cell but the third of its colour has index 2.
        if (c == root) rootIndex = int(work.group.size());
        work.group.push_back(c);
        work.points.push_back(c->Position());
    }
    if (rootIndex < 0) return false;
    SearchChain(work.points, rootIndex, linkDistance, work.chain, work.scratch);
    return true;
}

int ChainDepthOf(const std::vector<ChainNode>& chain) {
    int depth = 0;
    for (const ChainNode& n : chain) depth = std::max(depth, n.depth);
    return depth;
}

// Uses the same strict range test as PlanBestTouch, and likewise starts from 1 for the bomb
// itself.
int BlastSizeOf(const std::vector<Cell*>& cells, const Cell& bomb) {
    const engine::Vec2 center = bomb.Position();
    int size = 1;
    for (const Cell* c : cells)
        if (c != &bomb && c->Exists() && engine::Vec2::Distance(c->Position(), center) < bomb.destroyRange) ++size;
    return size;
}

}  // namespace

const char* AutoplaySkillName(AutoplaySkill skill) {
    for (const SkillNameEntry& e : kSkillNameTable)
        if (e.skill == skill) return e.name;
    return "strong";
}

std::optional<AutoplaySkill> AutoplaySkillNamed(std::string_view name) {
    // The match is exact, so "Strong" with a capital finds nothing.
    for (const SkillNameEntry& e : kSkillNameTable)
        if (name == e.name) return e.skill;
    return std::nullopt;
}

std::string AutoplaySkillNames() {
    std::string names;
    for (const SkillNameEntry& e : kSkillNameTable) {
        if (!names.empty()) names += ", ";
        names += e.name;
    }
    return names;
}

AutoplaySkillPolicy PolicyOf(AutoplaySkill skill) {
    // The defaults already describe the strong player, so the other cases set only what differs.
    AutoplaySkillPolicy p;
    switch (skill) {
        case AutoplaySkill::Strong:
            break;
        case AutoplaySkill::Careless:
            p.touch = SkillTouchRule::AnyCell;
            p.feverWhenFull = false;
            p.perksAtRandom = true;
            break;
        case AutoplaySkill::Casual:
            p.touch = SkillTouchRule::Human;
            p.preferredChain = 4;
            p.bombChance = 0.35f;
            // A person looks the board over for a few tenths of a second up to about a second.
            p.thinkMinSeconds = 0.3f;
            p.thinkMaxSeconds = 1.0f;
            p.feverPauseSeconds = 0.8f;
            break;
    }
    return p;
}

SkillDice SkillDice::ForRun(uint64_t runSeed) {
    // The game's generator starts from the seed through splitmix64 as well; a fixed offset keeps the
    // two sequences apart.
    return SkillDice{runSeed ^ 0x5EED5C111DA7A5E5ull};
}

uint32_t SkillDice::Next() {
    // The state moves by a fixed odd step and wraps around in unsigned arithmetic; the lines below
    // only mix a copy. Altering a constant or a shift changes the play of every seed.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int SkillDice::Below(int n) {
    // Returns without a draw, so a choice with one option does not advance the dice.
    if (n <= 1) return 0;
    // Scales the 32-bit number instead of taking a remainder: with n = 3, a draw of 2147483648
    // (half the range) gives 1. The product needs 64 bits.
    return int((uint64_t(Next()) * uint64_t(n)) >> 32);
}

float SkillDice::Unit() {
    // Keeps 24 bits, which a float holds exactly, so the largest result stays below 1. Converting
    // all 32 bits could round up to 1.
    return float(Next() >> 8) * (1.0f / 16777216.0f);
}

float SkillDice::Between(float a, float b) {
    return a + (b - a) * Unit();
}

void ListTouchOptions(const std::vector<Cell*>& cells, float linkDistance, TouchOptions& out) {
    out.groups.clear();
    out.bombs.clear();
    for (CellColor color : kAllCellColors) {
        out.group.clear();
        out.points.clear();
        for (Cell* c : cells) {
            if (c->type != CellType::normal || c->color != color || !c->Exists()) continue;
            out.group.push_back(c);
            out.points.push_back(c->Position());
        }
        // Resets the flags for this colour, as they index the filtered group and not the
        // container.
        out.done.assign(out.group.size(), 0);
        for (size_t r = 0; r < out.group.size(); ++r) {
            if (out.done[r]) continue;
            SearchChain(out.points, int(r), linkDistance, out.chain, out.scratch);
            for (const ChainNode& n : out.chain) out.done[size_t(n.index)] = 1;
            // Since r rises, the first unmarked cell is the group's first in container order, and
            // the depth is measured from it.
            out.groups.push_back({out.group[r], int(out.chain.size()), ChainDepthOf(out.chain)});
        }
    }
    for (Cell* c : cells)
        if (c->type == CellType::bomb && c->Exists()) out.bombs.push_back({c, BlastSizeOf(cells, *c), 0});
}

TouchPlan PlanCarelessTouch(const std::vector<Cell*>& cells, float linkDistance, SkillDice& dice,
                            TouchOptions& work) {
    int normals = 0, bombs = 0;
    for (const Cell* c : cells) {
        if (!c->Exists()) continue;
        if (c->type == CellType::normal)
            ++normals;
        else if (c->type == CellType::bomb)
            ++bombs;
    }
    if (normals == 0 && bombs == 0) return {};
    const CellType wanted = normals > 0 ? CellType::normal : CellType::bomb;
    int pick = dice.Below(normals > 0 ? normals : bombs);
    for (Cell* c : cells) {
        // The order of the tests matters: pick goes down only on live cells of the wanted type. A
        // pick of 2 passes over two of them and takes the third.
        if (!c->Exists() || c->type != wanted || pick-- > 0) continue;
        if (wanted == CellType::bomb) return {c, BlastSizeOf(cells, *c), 0};
        if (!ChainOfSkillRoot(cells, c, linkDistance, work)) return {};
        // Size and depth are taken from the drawn cell itself, because the depth sets how long the
        // press is held.
        return {c, int(work.chain.size()), ChainDepthOf(work.chain)};
    }
    return {};
}

TouchPlan PlanCasualTouch(const std::vector<Cell*>& cells, float linkDistance, const AutoplaySkillPolicy& policy,
                          SkillDice& dice, TouchOptions& work) {
    ListTouchOptions(cells, linkDistance, work);
    // The chance is rolled only when there are both bombs and groups. With bombs alone one is
    // taken without that roll, and without bombs no number is spent on them.
    if (!work.bombs.empty() && (work.groups.empty() || dice.Chance(policy.bombChance)))
        return work.bombs[size_t(dice.Below(int(work.bombs.size())))];
    // Also guards the last return, which would otherwise dereference the end of an empty list.
    if (work.groups.empty()) return {};
    const auto preferred = [&policy](const TouchPlan& g) { return g.size >= policy.preferredChain; };
    const int count = int(std::count_if(work.groups.begin(), work.groups.end(), preferred));
    if (count > 0) {
        int pick = dice.Below(count);
        // Counts down over preferred groups only: for sizes 2, 5, 4, 7 and a preferred chain of 4,
        // count is 3 and a pick of 1 returns the group of 4.
        for (const TouchPlan& g : work.groups)
            if (preferred(g) && pick-- == 0) return g;
    }
    // std::max_element keeps the first of equals.
    return *std::max_element(work.groups.begin(), work.groups.end(),
                             [](const TouchPlan& a, const TouchPlan& b) { return a.size < b.size; });
}

}  // namespace game
