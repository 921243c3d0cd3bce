/*
 * Turns a JSON board file into a BoardData and refuses values that cannot work together. The
 * reader applies the range each member declares, then CheckBoardData tests relations between
 * members, which no single range can express. A problem travels as text until LoadBoardData throws
 * it with the path in front, so callers get either a usable board or an exception.
 */
#include "game/board/board_data.h"

#include "game/reading/data_error.h"
#include "game/reading/definition.h"
#include "game/reading/data_root.h"

namespace game {

engine::AnimationCurve ToCurve(const std::vector<BoardCurveKey>& keys) {
    engine::AnimationCurve curve;
    for (const BoardCurveKey& k : keys) curve.AddKey({k.time, k.value, k.inTangent, k.outTangent});
    return curve;
}

// Tests run in order and the first failure is returned, so later ones lean on earlier ones:
// Cell.Radius is known to be above 0 before the well's area is divided by its square.
std::string CheckBoardData(const BoardData& d) {
    auto positive = [](float v) { return v > 0.0f; };
    if (!positive(d.Layout.CameraHalfHeight)) return "Layout.CameraHalfHeight must be above 0";
    // Written as a negated comparison so that a NaN on either side fails as well.
    if (!(d.Layout.Right > d.Layout.Left)) return "Layout.Right must be right of Layout.Left";
    if (!(d.Layout.Ceiling > d.Layout.Floor)) return "Layout.Ceiling must be above Layout.Floor";
    if (!positive(d.Layout.WallThickness)) return "Layout.WallThickness must be above 0";
    if (d.Layout.SpawnerCount < 0) return "Layout.SpawnerCount must not be negative";
    if (!positive(d.Cell.Radius)) return "Cell.Radius must be above 0";
    if (!positive(d.Cell.Mass)) return "Cell.Mass must be above 0";
    if (!positive(d.Manager.cellDistance)) return "Manager.cellDistance must be above 0";
    if (d.Manager.setDelay < 0.0f || d.Manager.destroyDelayNormal < 0.0f ||
        d.Manager.destroyDelayFever < 0.0f || d.Manager.bombDestroyBombDelayNormal < 0.0f ||
        d.Manager.bombDestroyBombDelayFever < 0.0f)
        return "Manager delays must not be negative";
    if (!positive(d.Manager.bombDistance)) return "Manager.bombDistance must be above 0";
    if (d.Trail.VelocityCurve.empty()) return "Trail.VelocityCurve needs at least one key";
    // A cell wider than the well, or dropped by a spawner outside it, is stuck in the walls or
    // falls past the board: the board then never settles and the battle never ends.
    const float r = d.Cell.Radius;
    if (2.0f * r > d.Layout.Right - d.Layout.Left) return "Cell.Radius must let a cell fit between Layout.Left and Layout.Right";
    // The spawners refill the well until it is full: a well of many thousand cells stalls every step.
    const float wellCells = (d.Layout.Right - d.Layout.Left) * (d.Layout.Ceiling - d.Layout.Floor) / (4.0f * r * r);
    // With the default layout: 8.3 wide times 6.35 high over 4 * 0.47 * 0.47 gives about 60 cells.
    if (wellCells > float(kMaxCellsInWell))
        return "the well (Layout.Left to Layout.Right, Layout.Floor to Layout.Ceiling) would hold about " +
               std::to_string(int64_t(wellCells)) + " cells of Cell.Radius; at most " + std::to_string(kMaxCellsInWell) +
               " are played";
    if (d.Layout.SpawnerCount > 0) {
        const float midX = (d.Layout.Left + d.Layout.Right) * 0.5f;
        // Half the distance between the outermost spawners. The defaults give 1.1 * 5 * 0.5 =
        // 2.75, so the outer cells reach 3.22 from the middle, inside the wall at 4.15.
        const float half = d.Layout.SpawnerSpacing * float(d.Layout.SpawnerCount - 1) * 0.5f;
        if (midX - half - r < d.Layout.Left || midX + half + r > d.Layout.Right)
            return "Layout.SpawnerCount and Layout.SpawnerSpacing must keep every spawner's cell between Layout.Left "
                   "and Layout.Right";
        if (!(d.Layout.SpawnerY > d.Layout.Floor + r && d.Layout.SpawnerY <= d.Layout.Ceiling))
            return "Layout.SpawnerY must be above Layout.Floor by a cell's radius and not above Layout.Ceiling";
    }
    return {};
}

BoardData LoadBoardData(const std::string& path) {
    const data::DataFile file = data::DataFile::Open(path);
    data::Loader loader;
    const BoardData board = loader.Read<BoardData>(file.Root());
    if (std::string problem = CheckBoardData(board); !problem.empty()) throw DataError(path + ": " + problem);
    return board;
}

std::string DefaultBoardDataPath() {
    return DefaultDataDirectory() + "/board/board.json";
}

}  // namespace game
