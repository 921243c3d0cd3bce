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

struct BoardCurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    static constexpr auto Members() {
        return std::tuple{data::Member{"time", &BoardCurveKey::time},
                          data::Member{"value", &BoardCurveKey::value},
                          data::Member{"inTangent", &BoardCurveKey::inTangent},
                          data::Member{"outTangent", &BoardCurveKey::outTangent}};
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
        return std::tuple{data::Member{"CameraHalfHeight", &BoardLayout::CameraHalfHeight}.Above(0),
                          data::Member{"Left", &BoardLayout::Left},
                          data::Member{"Right", &BoardLayout::Right},
                          data::Member{"Floor", &BoardLayout::Floor},
                          data::Member{"Ceiling", &BoardLayout::Ceiling},
                          data::Member{"WallThickness", &BoardLayout::WallThickness}.Above(0),
                          data::Member{"SpawnerCount", &BoardLayout::SpawnerCount}.AtLeast(0),
                          data::Member{"SpawnerSpacing", &BoardLayout::SpawnerSpacing},
                          data::Member{"SpawnerY", &BoardLayout::SpawnerY},
                          data::Member{"TrailTargetX", &BoardLayout::TrailTargetX},
                          data::Member{"TrailTargetY", &BoardLayout::TrailTargetY}};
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
        return std::tuple{data::Member{"Radius", &BoardCellBody::Radius}.Above(0),
                          data::Member{"SpriteSize", &BoardCellBody::SpriteSize},
                          data::Member{"Mass", &BoardCellBody::Mass}.Above(0),
                          data::Member{"GravityScale", &BoardCellBody::GravityScale},
                          data::Member{"Friction", &BoardCellBody::Friction},
                          data::Member{"Bounciness", &BoardCellBody::Bounciness},
                          data::Member{"LinearDamping", &BoardCellBody::LinearDamping},
                          data::Member{"AngularDamping", &BoardCellBody::AngularDamping}};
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
            data::Member{"cellDistance", &BoardTuning::cellDistance}.Above(0),
            data::Member{"setDelay", &BoardTuning::setDelay}.AtLeast(0),
            data::Member{"destroyDelayNormal", &BoardTuning::destroyDelayNormal}.AtLeast(0),
            data::Member{"destroyDelayFever", &BoardTuning::destroyDelayFever}.AtLeast(0),
            data::Member{"bombDestroyBombDelayNormal", &BoardTuning::bombDestroyBombDelayNormal}.AtLeast(0),
            data::Member{"bombDestroyBombDelayFever", &BoardTuning::bombDestroyBombDelayFever}.AtLeast(0),
            data::Member{"bombDistance", &BoardTuning::bombDistance}.Above(0),
            data::Member{"bombDistanceIncrement", &BoardTuning::bombDistanceIncrement},
            data::Member{"bombScaleIncrement", &BoardTuning::bombScaleIncrement},
            data::Member{"bombForce", &BoardTuning::bombForce},
            data::Member{"pickSlack", &BoardTuning::pickSlack}.AtLeast(0)};
    }
};

struct BoardTrail {
    std::vector<BoardCurveKey> AngleVelCurve{{0.0f, 90.0f, 0.0f, 0.0f}, {0.6f, 900.0f, 0.0f, 0.0f}};
    std::vector<BoardCurveKey> VelocityCurve{{0.0f, 3.0f, 0.0f, 0.0f}, {0.7f, 20.0f, 0.0f, 0.0f}};
    float HeadSize = 0.5f;
    float RibbonTime = 0.22f;  // real seconds each ribbon sample lives
    float RibbonWidth = 0.24f;
    static constexpr auto Members() {
        return std::tuple{data::Member{"AngleVelCurve", &BoardTrail::AngleVelCurve},
                          data::Member{"VelocityCurve", &BoardTrail::VelocityCurve}.NotEmpty("a list of at least one key"),
                          data::Member{"HeadSize", &BoardTrail::HeadSize},
                          data::Member{"RibbonTime", &BoardTrail::RibbonTime},
                          data::Member{"RibbonWidth", &BoardTrail::RibbonWidth}};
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
        return std::tuple{data::Member{"PopLifeTime", &BoardEffects::PopLifeTime},
                          data::Member{"PopParticles", &BoardEffects::PopParticles},
                          data::Member{"LabelLifeTime", &BoardEffects::LabelLifeTime},
                          data::Member{"LabelRise", &BoardEffects::LabelRise},
                          data::Member{"NumberFontSize", &BoardEffects::NumberFontSize},
                          data::Member{"CountFontSize", &BoardEffects::CountFontSize},
                          data::Member{"LineWidth", &BoardEffects::LineWidth}};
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
