// Spawners, cells and the board cover through the engine: the spawn colours and weights, the box
// test, the drop offset, upgraded looks, and the cover by phase.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/board_palette.h"
#include "game/board/cell_spawner.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;
using game::CellSpawner;
using game::stageCellType;

// Runs spawners, cells and the cover in a headless battle scene and checks what they produce. A
// Board has no spawner by default, so the spawner tests pass OneSpawner as its tuning step, which
// is applied before the scene loads. Colour bonuses go into the battle model's BuffModel; the
// spawner is then called from inside a frame through CallInFrame, and its weights, draws or cells
// are read back. Gravity stays off, so a dropped cell remains where it appeared and can be
// measured against the spawner.
void OneSpawner(game::BoardData& d) {
    d.Layout.SpawnerCount = 1;
}

// at() throws when the board was built without that many spawners, so a test that leaves out
// OneSpawner stops here.
CellSpawner& SpawnerOf(Board& b, size_t i = 0) {
    return *b.board.spawners.at(i)->GetComponent<CellSpawner>();
}

// Lists the weights in the order of s.Colors(), so results compare by position. The table is
// shared by the spawners of an engine, and at() throws for a colour with no entry, so the weights
// must be filled in first.
std::vector<float> Weights(const CellSpawner& s) {
    std::vector<float> out;
    for (CellColor c : s.Colors()) out.push_back(CellSpawner::probabilities.Get().at(c));
    return out;
}

TEST(CellSpawner, TakesTheStageColoursInTemplateOrderWithEqualWeights) {
    Board b(stageCellType::heart | stageCellType::blue, OneSpawner);
    b.Run(2);
    const CellSpawner& s = SpawnerOf(b);
    EXPECT_EQ(s.Colors(), (std::vector<CellColor>{CellColor::Heart, CellColor::Blue}));
    b.CallInFrame([&] { SpawnerOf(b).UpdateProbabilities(); });
    // Two colours share 100 evenly, 50 each.
    EXPECT_EQ(Weights(s), (std::vector<float>{50.0f, 50.0f}));
}

struct WeightCase {
    stageCellType colors;
    std::vector<std::pair<CellColor, int>> bonuses;
    std::vector<float> weights;  // in the order of the stage's colours
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WeightCase; without it a case is printed as raw bytes.
void PrintTo(const WeightCase& c, std::ostream* os) {
    *os << c.bonuses.size() << " bonuses over " << c.weights.size() << " colours";
}

class SpawnWeights : public testing::TestWithParam<WeightCase> {};

TEST_P(SpawnWeights, ABonusIsTakenEvenlyFromTheOtherColoursAndFlooredAtZero) {
    const WeightCase& c = GetParam();
    Board b(c.colors, OneSpawner);
    b.Run(2);
    for (auto [color, bonus] : c.bonuses) b.Model()->BuffModel().AddCellProbability(color, bonus);
    b.CallInFrame([&] { SpawnerOf(b).UpdateProbabilities(); });
    const std::vector<float> got = Weights(SpawnerOf(b));
    // Stops before the loop below could index past the expected weights.
    ASSERT_EQ(got.size(), c.weights.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.weights[i], 0.01f) << "colour " << i;
    EXPECT_FALSE(b.Model()->BuffModel().ProbabilityDirty);
}

// Three colours start at 33.33 each: blue gains 20 and the other two give 10 each, so 53.33 and
// 23.33. With two colours, blue at 50 - 80 is floored at 0 while heart still receives the full 80,
// so the sum may exceed 100. A bonus for a colour the stage lacks changes nothing, and a lone
// colour keeps its whole bonus because there is nobody to take it from.
INSTANTIATE_TEST_SUITE_P(
    Examples, SpawnWeights,
    testing::Values(
        WeightCase{stageCellType::heart | stageCellType::blue | stageCellType::purple,
                   {{CellColor::Blue, 20}},
                   {23.33f, 53.33f, 23.33f}},
        WeightCase{stageCellType::heart | stageCellType::blue, {{CellColor::Blue, -80}}, {130.0f, 0.0f}},
        WeightCase{stageCellType::heart | stageCellType::blue, {{CellColor::Green, 30}}, {50.0f, 50.0f}},
        WeightCase{stageCellType::green, {{CellColor::Green, 30}}, {130.0f}}));

TEST(CellSpawner, AColourWithNoWeightIsNeverDrawn) {
    Board b(stageCellType::heart | stageCellType::blue, OneSpawner);
    b.Run(2);
    // No call to UpdateProbabilities follows, so the bonus has to reach the draws by the game's
    // own path. Blue ends at 0 and heart at 130.
    b.Model()->BuffModel().AddCellProbability(CellColor::Blue, -80);
    std::set<CellColor> drawn;
    b.CallInFrame([&] {
        for (int i = 0; i < 500; ++i) drawn.insert(SpawnerOf(b).SelectRandomColor());
    });
    EXPECT_EQ(drawn, (std::set<CellColor>{CellColor::Heart}));
}

TEST(CellSpawner, DrawsEachColourRoughlyByItsWeight) {
    Board b(stageCellType::heart | stageCellType::blue | stageCellType::purple, OneSpawner);
    b.Run(2);
    b.Model()->BuffModel().AddCellProbability(CellColor::Blue, 20);
    std::map<CellColor, int> drawn;
    b.CallInFrame([&] {
        for (int i = 0; i < 3000; ++i) ++drawn[SpawnerOf(b).SelectRandomColor()];
    });
    // The expected share is 53.33 of 100. Over 3000 draws the standard deviation is about 0.009,
    // so 0.04 leaves more than four of them, and the fixture's fixed seed keeps the outcome
    // repeatable.
    EXPECT_NEAR(drawn[CellColor::Blue] / 3000.0, 0.5333, 0.04);
    EXPECT_NEAR(drawn[CellColor::Heart] / 3000.0, 0.2333, 0.04);
}

TEST(CellSpawner, DropsOneCellAndWaitsWhileACellIsInItsBox) {
    Board b(board_test::kAllColors, OneSpawner);
    b.Run(30);
    EXPECT_EQ(b.LiveCells(), 1u);  // without gravity the first cell stays under the spawner
    const engine::Vec2 spawner = b.board.spawners[0]->Position();
    const engine::Vec2 at = Cell::CellContainer[0]->Position();
    // Only the height is checked, because the sideways offset is random.
    EXPECT_NEAR(at.y, spawner.y - 0.5f, 1e-4f);
}

TEST(CellSpawner, SpawnsWhenOnlyObjectsThatAreNotCellsAreInItsBox) {
    Board b(board_test::kAllColors, OneSpawner);
    const engine::Vec2 spawner = b.board.spawners[0]->Position();
    // A still effect with a collider right in the box: it does not count.
    engine::Object& effect = b.e.CreateObject("Effect");
    effect.SetPosition(spawner);
    // A trigger overlaps the box without pushing a cell that drops through it.
    effect.AddComponent<engine::BoxCollider2D>().SetTrigger(true);
    b.Run(30);
    EXPECT_EQ(b.LiveCells(), 1u);

    // Take the cell away: the next steps drop another one.
    b.e.Destroy(&Cell::CellContainer[0]->GetObject());
    b.Run(3);
    // The old cell was destroyed, so a count of one means a replacement has dropped.
    EXPECT_EQ(b.LiveCells(), 1u);
}

TEST(CellSpawner, NothingSpawnsUnderACellAlreadyInTheBox) {
    Board b(board_test::kAllColors, OneSpawner);
    const engine::Vec2 spawner = b.board.spawners[0]->Position();
    // Placed before any frame is run, so the spawner has had no chance to drop its own cell, and
    // off centre, so the test covers the box's extent and not just its middle.
    b.Place(CellColor::Green, spawner + engine::Vec2{0.3f, 0.2f});
    b.Run(30);
    EXPECT_EQ(b.LiveCells(), 1u);
}

TEST(CellSpawner, TheDropOffsetIsNeverZeroAndNeverAWholeUnit) {
    Board b(board_test::kAllColors, OneSpawner);
    b.Run(2);
    const engine::Vec2 spawner = b.board.spawners[0]->Position();
    float smallest = 1.0f, largest = 0.0f;
    bool left = false, right = false;
    std::set<int> angles;
    b.CallInFrame([&] {
        for (int i = 0; i < 600; ++i) {
            Cell* c = SpawnerOf(b).RandomSpawn();
            ASSERT_NE(c, nullptr);
            const engine::Vec2 d = c->Position() - spawner;
            EXPECT_NEAR(d.y, -0.5f, 1e-5f);
            const float off = std::fabs(d.x);
            EXPECT_NEAR(off * 100.0f, std::round(off * 100.0f), 1e-3f);  // whole hundredths
            smallest = std::min(smallest, off);
            largest = std::max(largest, off);
            left = left || d.x < 0.0f;
            right = right || d.x > 0.0f;
            const float angle = c->GetObject().Rotation();
            EXPECT_NEAR(angle, std::round(angle), 1e-3f);
            angles.insert(int(std::lround(angle)));
            // Each cell is removed once measured, so 600 of them do not pile up under the spawner.
            b.e.Destroy(&c->GetObject());
        }
    });
    // Offsets run from 0.01 to 0.99 on either side; the small slack is for float rounding.
    EXPECT_GE(smallest, 0.01f - 1e-6f);
    EXPECT_LE(largest, 0.99f + 1e-6f);
    EXPECT_TRUE(left && right);
    // The set is sorted, so its ends are the smallest and largest angle: whole degrees from 0 to
    // 359.
    EXPECT_GE(*angles.begin(), 0);
    EXPECT_LT(*angles.rbegin(), 360);
}

TEST(CellUpgrade, ACellOfAnUnlockedColourSpawnsUpgradedAndABombKeepsItsPicture) {
    Board b(stageCellType::blue, OneSpawner);
    b.Run(2);
    b.Model()->BuffModel().Unlock(CellColor::Blue);
    Cell* spawned = nullptr;
    b.CallInFrame([&] { spawned = SpawnerOf(b).RandomSpawn(); });
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->renderer->Sprite.Path, game::UpgradeSpritePath(CellColor::Blue));

    Cell& bomb = b.PlaceBomb(CellColor::Blue, {-2.0f, -5.0f}, 1.0f);
    // A copy, not a reference, since a reference would follow the change this test looks for.
    const std::string before = bomb.renderer->Sprite.Path;
    bomb.Upgrade();
    EXPECT_EQ(bomb.renderer->Sprite.Path, before);
}

TEST(CellUpgrade, UnlockingAColourOrHealingUpgradesTheLiveCellsOfThatColour) {
    Board b;
    b.Run(2);
    Cell& blue = b.Place(CellColor::Blue, {0.0f, -5.0f});
    Cell& green = b.Place(CellColor::Green, {1.0f, -5.0f});
    Cell& heart = b.Place(CellColor::Heart, {2.0f, -5.0f});
    b.Model()->BuffModel().Unlock(CellColor::Blue);
    // No frame runs after the unlock, so live cells must change within the call itself. The green
    // cell shows that other colours are left alone.
    EXPECT_EQ(blue.renderer->Sprite.Path, game::UpgradeSpritePath(CellColor::Blue));
    EXPECT_EQ(green.renderer->Sprite.Path, game::CellSpritePath(CellColor::Green));
    b.Model()->BuffModel().HealUnlock();
    EXPECT_EQ(heart.renderer->Sprite.Path, game::UpgradeSpritePath(CellColor::Heart));
}

TEST(HideCellPanel, CoversTheBoardExactlyOutsideThePlayerAndFeverPhases) {
    Board b;
    std::set<game::Turn> seen;
    int mismatches = 0;
    auto check = [&] {
        seen.insert(b.Turn());
        const bool playing = b.Turn() == game::Turn::Player || b.Turn() == game::Turn::Fever;
        // The cover must be active exactly when play is not, so equal values are the error.
        if (b.board.cover->ActiveSelf() == playing) ++mismatches;
    };
    b.Run(1);
    for (int i = 0; i < 30; ++i, b.Run(1)) check();  // enemy phase, then the player's
    b.CallInFrame([&] { b.Turns()->Fever(); });
    for (int i = 0; i < 60 * 8; ++i, b.Run(1)) check();  // fever start, fever, attack, pause, enemy
    // Proves that the loops really passed through these phases; otherwise zero mismatches could
    // mean that little was sampled.
    EXPECT_EQ(seen, (std::set<game::Turn>{game::Turn::Player, game::Turn::PlayerAttack, game::Turn::Enemy,
                                          game::Turn::Delay, game::Turn::Fever}));
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
