// The board's authored values, read from data/board/board.json. Every member has a default, so a
// file lists only what it changes; an unknown member, one of the wrong kind or a value out of its range
// stops the load with a message naming the file, the JSON pointer and what was expected.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/curve.h"
#include "game/reading/definition.h"

namespace game {

// The ranges the board can run with; generous, so tuning never meets them.
namespace board_limits {
inline constexpr double kReach = 1000.0;  // world units either way of the origin
inline constexpr double kSize = 100.0;    // sizes and distances in world units
inline constexpr double kSeconds = 600.0;
inline constexpr double kFactor = 1000.0;  // scales, forces, dampings
}  // namespace board_limits

// About how many cells a full well may hold (its area over a cell's square); the shipped board holds 60.
inline constexpr int kMaxCellsInWell = 1000;

struct BoardCurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    static constexpr auto Members() {
        using namespace board_limits;
        return std::tuple{data::Member{"time", &BoardCurveKey::time}.Between(0, kSeconds),
                          data::Member{"value", &BoardCurveKey::value}.Between(-1e6, 1e6),
                          data::Member{"inTangent", &BoardCurveKey::inTangent}.Between(-1e6, 1e6),
                          data::Member{"outTangent", &BoardCurveKey::outTangent}.Between(-1e6, 1e6)};
    }
};

engine::AnimationCurve ToCurve(const std::vector<BoardCurveKey>& keys);

// World units; the camera shows CameraHalfHeight above and below y = 0, 9:16 wide.
struct BoardLayout {
    float CameraHalfHeight = 8.0f;
    float Left = -4.15f;  // inner faces of the walls
    float Right = 4.15f;
    float Floor = -7.55f;   // top face of the floor
    float Ceiling = -1.2f;  // lower face of the lid that keeps thrown cells in the well
    float WallThickness = 2.0f;
    int SpawnerCount = 6;
    float SpawnerSpacing = 1.1f;
    float SpawnerY = -1.5f;
    float TrailTargetX = 0.0f;  // where trails deliver: the battle display's attack count
    float TrailTargetY = -0.6f;
    static constexpr auto Members() {
        using namespace board_limits;
        return std::tuple{data::Member{"CameraHalfHeight", &BoardLayout::CameraHalfHeight}.Above(0).AtMost(kReach),
                          data::Member{"Left", &BoardLayout::Left}.Between(-kReach, kReach),
                          data::Member{"Right", &BoardLayout::Right}.Between(-kReach, kReach),
                          data::Member{"Floor", &BoardLayout::Floor}.Between(-kReach, kReach),
                          data::Member{"Ceiling", &BoardLayout::Ceiling}.Between(-kReach, kReach),
                          data::Member{"WallThickness", &BoardLayout::WallThickness}.Above(0).AtMost(kSize),
                          // With no spawner no cell ever falls and the battle cannot end; each one
                          // drops cells of its own.
                          data::Member{"SpawnerCount", &BoardLayout::SpawnerCount}.Between(1, 100).Expect(
                              "a spawner count of at least 1"),
                          data::Member{"SpawnerSpacing", &BoardLayout::SpawnerSpacing}.Between(0, kSize),
                          data::Member{"SpawnerY", &BoardLayout::SpawnerY}.Between(-kReach, kReach),
                          data::Member{"TrailTargetX", &BoardLayout::TrailTargetX}.Between(-kReach, kReach),
                          data::Member{"TrailTargetY", &BoardLayout::TrailTargetY}.Between(-kReach, kReach)};
    }
};

struct BoardCellBody {
    float Radius = 0.47f;
    float SpriteSize = 0.98f;
    float Mass = 1.0f;
    float GravityScale = 1.6f;
    float Friction = 0.3f;
    float Bounciness = 0.05f;
    float LinearDamping = 0.1f;
    float AngularDamping = 0.5f;
    static constexpr auto Members() {
        using namespace board_limits;
        return std::tuple{data::Member{"Radius", &BoardCellBody::Radius}.Above(0).AtMost(kSize),
                          data::Member{"SpriteSize", &BoardCellBody::SpriteSize}.Between(0, kSize),
                          data::Member{"Mass", &BoardCellBody::Mass}.Above(0).AtMost(1e6),
                          // Cells must fall into the well; much faster and the physics steps cannot keep them in.
                          data::Member{"GravityScale", &BoardCellBody::GravityScale}.Above(0).AtMost(20),
                          // The physics takes friction and bounciness as shares: below 0 they add energy.
                          data::Member{"Friction", &BoardCellBody::Friction}.Between(0, 1),
                          data::Member{"Bounciness", &BoardCellBody::Bounciness}.Between(0, 1),
                          data::Member{"LinearDamping", &BoardCellBody::LinearDamping}.Between(0, kFactor),
                          data::Member{"AngularDamping", &BoardCellBody::AngularDamping}.Between(0, kFactor)};
    }
};

// CellManager's tuning.
struct BoardTuning {
    float cellDistance = 1.25f;
    float setDelay = 0.05f;
    float destroyDelayNormal = 0.06f;
    float destroyDelayFever = 0.03f;
    float bombDestroyBombDelayNormal = 0.25f;
    float bombDestroyBombDelayFever = 0.15f;
    float bombDistance = 1.8f;
    float bombDistanceIncrement = 0.12f;
    float bombScaleIncrement = 0.04f;
    float bombForce = 2.0f;
    // A press that no cell contains takes the nearest cell whose rim is within this fraction of a
    // cell's radius: the gaps between touching cells are where a new player's finger lands.
    float pickSlack = 0.3f;
    static constexpr auto Members() {
        return std::tuple{
            data::Member{"cellDistance", &BoardTuning::cellDistance}.Above(0).AtMost(board_limits::kSize),
            data::Member{"setDelay", &BoardTuning::setDelay}.Between(0, board_limits::kSeconds),
            data::Member{"destroyDelayNormal", &BoardTuning::destroyDelayNormal}.Between(0, board_limits::kSeconds),
            data::Member{"destroyDelayFever", &BoardTuning::destroyDelayFever}.Between(0, board_limits::kSeconds),
            data::Member{"bombDestroyBombDelayNormal", &BoardTuning::bombDestroyBombDelayNormal}.Between(
                0, board_limits::kSeconds),
            data::Member{"bombDestroyBombDelayFever", &BoardTuning::bombDestroyBombDelayFever}.Between(
                0, board_limits::kSeconds),
            data::Member{"bombDistance", &BoardTuning::bombDistance}.Above(0).AtMost(board_limits::kSize),
            data::Member{"bombDistanceIncrement", &BoardTuning::bombDistanceIncrement}.Between(0, board_limits::kSize),
            data::Member{"bombScaleIncrement", &BoardTuning::bombScaleIncrement}.Between(0, board_limits::kFactor),
            data::Member{"bombForce", &BoardTuning::bombForce}.Between(0, 1e6),
            data::Member{"pickSlack", &BoardTuning::pickSlack}.Between(0, board_limits::kFactor)};
    }
};

struct BoardTrail {
    std::vector<BoardCurveKey> AngleVelCurve{{0.0f, 90.0f, 0.0f, 0.0f}, {0.6f, 900.0f, 0.0f, 0.0f}};
    std::vector<BoardCurveKey> VelocityCurve{{0.0f, 3.0f, 0.0f, 0.0f}, {0.7f, 20.0f, 0.0f, 0.0f}};
    float HeadSize = 0.5f;
    float RibbonTime = 0.22f;  // real seconds each ribbon sample lives
    float RibbonWidth = 0.24f;
    static constexpr auto Members() {
        using namespace board_limits;
        return std::tuple{data::Member{"AngleVelCurve", &BoardTrail::AngleVelCurve}.AtMostItems(100),
                          data::Member{"VelocityCurve", &BoardTrail::VelocityCurve}
                              .NotEmpty("a list of at least one key")
                              .AtMostItems(100),
                          data::Member{"HeadSize", &BoardTrail::HeadSize}.Between(0, kSize),
                          data::Member{"RibbonTime", &BoardTrail::RibbonTime}.Between(0, kSeconds),
                          data::Member{"RibbonWidth", &BoardTrail::RibbonWidth}.Between(0, kSize)};
    }
};

struct BoardEffects {
    float PopLifeTime = 0.45f;  // cell destruction effect
    int PopParticles = 10;
    float LabelLifeTime = 0.7f;  // "x{0}" count labels
    float LabelRise = 0.6f;
    float NumberFontSize = 0.42f;  // order numbers, before the growth by place
    float CountFontSize = 0.44f;
    float LineWidth = 0.12f;
    static constexpr auto Members() {
        using namespace board_limits;
        return std::tuple{data::Member{"PopLifeTime", &BoardEffects::PopLifeTime}.Between(0, kSeconds),
                          // Each popped cell makes its particles at once.
                          data::Member{"PopParticles", &BoardEffects::PopParticles}.Between(0, 1000),
                          data::Member{"LabelLifeTime", &BoardEffects::LabelLifeTime}.Between(0, kSeconds),
                          data::Member{"LabelRise", &BoardEffects::LabelRise}.Between(-kSize, kSize),
                          data::Member{"NumberFontSize", &BoardEffects::NumberFontSize}.Between(0, kSize),
                          data::Member{"CountFontSize", &BoardEffects::CountFontSize}.Between(0, kSize),
                          data::Member{"LineWidth", &BoardEffects::LineWidth}.Between(0, kSize)};
    }
};

struct BoardData {
    BoardLayout Layout;
    BoardCellBody Cell;
    BoardTuning Manager;
    BoardTrail Trail;
    BoardEffects Effects;
    static constexpr auto Members() {
        return std::tuple{
            data::Member{"Layout", &BoardData::Layout}, data::Member{"Cell", &BoardData::Cell},
            data::Member{"Manager", &BoardData::Manager}, data::Member{"Trail", &BoardData::Trail},
            data::Member{"Effects", &BoardData::Effects}};
    }
};

// Reads a board file. Throws DataError naming the file: unreadable, not JSON, an unknown member, a
// member of the wrong kind, or a value the board cannot work with (a size or distance not above 0).
BoardData LoadBoardData(const std::string& path);
// Checks values the board cannot work with; returns an empty string when all is well.
std::string CheckBoardData(const BoardData& data);
// data/board/board.json of the running program's data root.
std::string DefaultBoardDataPath();

}  // namespace game
