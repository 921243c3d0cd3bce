/*
 * Keeps a spawn point supplied with cells. Start takes the colours from the manager's templates,
 * removes those the stage does not list and gives the rest equal weights. Each physics step then
 * spawns a cell if the box is empty, and the colour draw first refreshes the weights when the buff
 * model has marked them dirty. The weights and that mark are shared, so the first spawner to draw
 * after a change recomputes them for the others too.
 */
#include "game/board/cell_spawner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "game/battle/battle_model.h"
#include "game/board/cell.h"
#include "game/board/cell_manager.h"
#include "game/stages/stage_data_holder.h"

namespace game {

namespace {

constexpr engine::Vec2 kBoxSize{1.0f, 1.0f};
constexpr float kBoxCastDistance = 0.01f;
constexpr float kDropBelow = 0.5f;

BuffModel* Buffs() {
    BattleModel* model = BattleModel::Instance();
    return model ? &model->BuffModel() : nullptr;
}

}  // namespace

void CellSpawner::Start() {
    colors.clear();
    if (const CellManager* manager = CellManager::Instance())
        for (const CellTemplate& t : manager->CellPrefabs) colors.push_back(t.color);

    const StageData* stage = StageDataHolder::StageData;
    const stageCellType flags = stage ? stage->StageCellType : stageCellType::none;
    // Removes one entry of the colour at most, and only for the five colours passed below; a
    // template of another colour is kept whatever the stage's flags say.
    auto dropFirst = [this, flags](CellColor c) {
        if (HasColor(flags, c)) return;
        auto it = std::find(colors.begin(), colors.end(), c);
        if (it != colors.end()) colors.erase(it);
    };
    dropFirst(CellColor::Blue);
    dropFirst(CellColor::Green);
    dropFirst(CellColor::Yellow);
    dropFirst(CellColor::Purple);
    dropFirst(CellColor::Heart);

    if (colors.empty()) {
        engine::log::Error("board", "the stage lists no colour that has a cell template; nothing will spawn");
        return;
    }
    const float each = 100.0f / float(colors.size());
    for (CellColor c : colors) probabilities[c] = each;
}

void CellSpawner::FixedUpdate() {
    if (colors.empty()) return;
    if (!BoxHoldsCell()) RandomSpawn();
}

bool CellSpawner::BoxHoldsCell() {
    engine::Physics* physics = engine::PhysicsOf(GetEngine());
    // Without physics the box counts as occupied, so the spawner stays idle instead of adding a
    // cell at every step.
    if (!physics) return true;
    return physics->BoxCastAny(GetObject().Position(), kBoxSize, 0.0f, {0.0f, 1.0f}, kBoxCastDistance,
                               [](const engine::Collider2D& c) {
                                   // Cells are recognised by name, so a template whose name lacks
                                   // "Cell" would not block the spawner and its copies would pile
                                   // up.
                                   return c.GetObject().Name().find("Cell") != std::string::npos;
                               });
}

Cell* CellSpawner::RandomSpawn() {
    CellManager* manager = CellManager::Instance();
    if (!manager || colors.empty()) return nullptr;
    const CellColor c = SelectRandomColor();
    const CellTemplate* tpl = nullptr;
    for (const CellTemplate& t : manager->CellPrefabs)
        if (t.color == c) {
            tpl = &t;
            break;
        }
    engine::Engine& e = GetEngine();
    if (!tpl) return nullptr;

    const int side = engine::random::Range(0, 2);
    const int d = engine::random::Range(1, 100);
    // A d of 25 shifts the cell by 0.25, to the left when side is 1 and otherwise to the right.
    const float offset = side == 1 ? -float(d) / 100.0f : float(d) / 100.0f;
    const int angle = engine::random::Range(0, 360);
    const engine::Vec2 at = GetObject().Position() + engine::Vec2{offset, -kDropBelow};
    engine::Object& o = e.Instantiate(tpl->Name, at, float(angle), pool.Get());
    Cell* cell = o.GetComponent<Cell>();
    if (!cell) return nullptr;
    if (BuffModel* buffs = Buffs();
        buffs && (buffs->IsUnlocked(c) || (c == CellColor::Heart && buffs->HealUnlocked())))
        cell->Upgrade();
    return cell;
}

CellColor CellSpawner::SelectRandomColor() {
    UpdateProbabilities();
    if (colors.empty()) return CellColor::Normal;
    float total = 0.0f;
    for (CellColor c : colors) total += probabilities[c];
    float r = engine::random::Range(0.0f, total);
    // Walks the weights until the draw falls inside one. With weights 40, 35 and 25 and a draw of
    // 60, the first leaves 20, which is below 35, so the second colour is chosen. The range is the
    // actual total, so the weights need not add up to 100.
    for (CellColor c : colors) {
        const float w = probabilities[c];
        if (r < w) return c;
        r -= w;
    }
    // The draw reached the very top of the range: the last colour that can come out at all, as a
    // colour floored to 0 must never spawn.
    for (auto it = colors.rbegin(); it != colors.rend(); ++it)
        if (probabilities[*it] > 0.0f) return *it;
    return colors.back();
}

// Restarts from equal shares, then gives each colour its bonus and takes it evenly from the
// others, which keeps the sum. With four colours and one bonus of 30, that colour gets 55 and the
// others 15 each. With a single colour the inner loop never divides, so n - 1 being 0 does no
// harm.
void CellSpawner::UpdateProbabilities() {
    BuffModel* buffs = Buffs();
    if (!buffs || !buffs->ProbabilityDirty) return;
    buffs->ProbabilityDirty = false;
    const size_t n = colors.size();
    if (n == 0) return;
    for (CellColor c : colors) probabilities[c] = 100.0f / float(n);
    for (CellColor c : colors) {
        auto it = buffs->CellProbability.find(c);
        const int b = it != buffs->CellProbability.end() ? it->second : 0;
        probabilities[c] += float(b);
        for (CellColor k : colors)
            if (k != c) probabilities[k] -= float(b) / float(n - 1);
    }
    // The floor comes after all bonuses, since a share that drops below 0 may be raised again by a
    // later one. Flooring can leave a total above 100.
    for (CellColor c : colors) probabilities[c] = std::max(probabilities[c], 0.0f);
}

}  // namespace game
