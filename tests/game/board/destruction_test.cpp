// The destruction sequence through the engine: layer timing, counts by place, bombs and their chain
// reaction, the push, the touch display and the haptic pulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/physics/rigidbody2d.h"
#include "engine/render/text_renderer.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using board_test::kDt;
using game::Cell;
using game::CellColor;
using State = game::CellManager::State;

// Count labels in the order they were made; the tuning below keeps them alive for the whole test.
std::vector<std::string> CountLabels(const Board& b) {
    std::vector<std::string> out;
    for (engine::Object* o : b.Manager()->CellNumberSpawner->Children())
        if (o->Name() == std::string(game::board_templates::kCellMultiplier) + "(Clone)")
            out.push_back(o->GetComponentInChildren<engine::TextRenderer>(true)->Text);
    return out;
}

// Tuning hook for the Board constructor. CountLabels reads the spawner's present children, so a
// label that expired before the board went idle would be missing from its list.
void LongLabels(game::BoardData& d) {
    d.Effects.LabelLifeTime = 60.0f;
}

// n cells of one colour in rows of four, one unit apart, from the lower-left corner.
std::vector<Cell*> PlaceGrid(Board& b, int n, CellColor color, engine::Vec2 origin = {-1.5f, -6.5f}) {
    std::vector<Cell*> out;
    // Column is i % 4 and row i / 4: with the default origin, i = 5 lands at (-0.5, -5.5). The
    // pointers dangle once the destruction takes their cells.
    for (int i = 0; i < n; ++i)
        out.push_back(&b.Place(color, origin + engine::Vec2{float(i % 4), float(i / 4)}));
    return out;
}

// Rounds to the nearest frame, because float division can land just under a whole number and plain
// truncation would then lose a frame.
int FramesFor(float seconds) {
    return int(std::lround(seconds / kDt));
}

// The row gives depths 0, 1, 1, 2 around the root: both neighbours share a layer and the far cell
// waits for the next. The gaps between the noted frames are compared with destroyDelayNormal.
TEST(ChainDestruction, LayersVanishOneDestroyDelayApartAndTheBoardIdlesOneDelayAfterTheLast) {
    Board b(board_test::kAllColors, LongLabels);
    b.ToPlayerPhase();
    Cell& root = b.Place(CellColor::Blue, {0.0f, -4.0f});
    Cell& right = b.Place(CellColor::Blue, {1.0f, -4.0f});
    Cell& left = b.Place(CellColor::Blue, {-1.0f, -4.0f});
    Cell& far = b.Place(CellColor::Blue, {2.0f, -4.0f});
    std::vector<engine::Weak<Cell>> cells{engine::WeakOf(&root), engine::WeakOf(&right),
                                          engine::WeakOf(&left), engine::WeakOf(&far)};
    b.Tap(root.Position());
    ASSERT_EQ(b.Depths(), (std::vector<int>{0, 1, 1, 2}));

    // Frame by frame from the release: when each cell is gone and when the board is idle again.
    std::vector<int> goneAt(cells.size(), -1);
    int idleAt = -1;
    // Looks before it runs, so frame 0 is the board as Tap left it. A board that never idles
    // leaves idleAt at -1.
    for (int f = 0; f < 120 && idleAt < 0; ++f) {
        for (size_t i = 0; i < cells.size(); ++i)
            if (goneAt[i] < 0 && !cells[i]) goneAt[i] = f;
        if (b.State() == State::Idle) idleAt = f;
        b.Run(1);
    }
    const int delay = FramesFor(b.Manager()->destroyDelayNormal);
    EXPECT_EQ(goneAt[0], 0);  // the root went in the frame of the release
    // One frame of slack absorbs the rounding of the delay to whole frames; cells of the same
    // depth get none and must go together.
    EXPECT_NEAR(goneAt[1], delay, 1);
    EXPECT_EQ(goneAt[2], goneAt[1]);
    EXPECT_NEAR(goneAt[3] - goneAt[1], delay, 1);
    EXPECT_NEAR(idleAt - goneAt[3], delay, 1);
    EXPECT_EQ(CountLabels(b), (std::vector<std::string>{"x1", "x1", "x1", "x1"}));
    EXPECT_EQ(b.LiveCells(), 0u);  // four cells leave no bomb
    EXPECT_EQ(b.Manager()->Stats().BombsMade, 0);
}

// Tapped at its left end, the row is destroyed from left to right, so the rightmost cell goes last
// and marks the bomb's place.
TEST(ChainDestruction, AChainOfFiveLeavesABombWhereItsLastCellWas) {
    Board b;
    b.ToPlayerPhase();
    std::vector<Cell*> row;
    for (int i = 0; i < 5; ++i) row.push_back(&b.Place(CellColor::Purple, {-2.0f + float(i), -4.0f}));
    const engine::Vec2 last = row.back()->Position();
    b.Tap(row.front()->Position());
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);

    ASSERT_EQ(b.LiveCells(), 1u);
    const Cell& bomb = *Cell::CellContainer[0];
    EXPECT_EQ(bomb.type, game::CellType::bomb);
    EXPECT_EQ(bomb.color, CellColor::Purple);
    EXPECT_EQ(bomb.Position(), last);
    EXPECT_FLOAT_EQ(bomb.destroyRange, b.Manager()->bombDistance);
    EXPECT_FLOAT_EQ(bomb.GetObject().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(bomb.destroyBombToSkillGauge, 10.0f);
    EXPECT_FALSE(bomb.destroyReady);
}

struct CountCase {
    int chain;
    bool fever;
    std::vector<int> counts;
    engine::HapticPreset lastPulse;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter in its output, in place of a dump of the raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "chain of " << c.chain << (c.fever ? " in a fever" : "");
}

class CountsByPlace : public testing::TestWithParam<CountCase> {};

// Outside a fever the count rises with the place: 1 for cells 1 to 5, 2 for 6 to 10, 3 for the
// 11th and 12th, so a chain of 12 sends 5 + 10 + 6 = 21. In a fever each cell counts 3, which
// makes 36.
TEST_P(CountsByPlace, EachCellCarriesTheCountOfItsPlaceInTheDestruction) {
    const CountCase& c = GetParam();
    Board b(board_test::kAllColors, LongLabels);
    if (c.fever)
        b.ToFeverPhase();
    else
        b.ToPlayerPhase();
    std::vector<Cell*> cells = PlaceGrid(b, c.chain, CellColor::Green);
    // Drops pulses recorded during setup, so that the record afterwards holds one per destroyed
    // cell.
    b.Haptics().ClearRecord();
    b.Tap(cells.front()->Position());
    ASSERT_EQ(int(b.Manager()->SelectedCells.size()), c.chain);
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);

    std::vector<std::string> expected;
    int total = 0;
    for (int v : c.counts) {
        expected.push_back("x" + std::to_string(v));
        total += v;
    }
    EXPECT_EQ(CountLabels(b), expected);
    EXPECT_EQ(b.Manager()->Stats().CountSent, total);
    const auto& pulses = b.Haptics().RecentPulses();
    ASSERT_EQ(int(pulses.size()), c.chain);
    EXPECT_EQ(pulses.back(), c.lastPulse);
    if (!c.fever) {
        for (int i = 0; i < c.chain; ++i) {
            // The pulse changes at the same places as the count: index 4 is still light, index 5 a
            // selection, index 10 medium. For a fever just the last pulse is compared.
            const engine::HapticPreset want = i < 5    ? engine::HapticPreset::LightImpact
                                              : i < 10 ? engine::HapticPreset::Selection
                                                       : engine::HapticPreset::MediumImpact;
            EXPECT_EQ(pulses[size_t(i)], want) << "cell " << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountsByPlace,
    testing::Values(
        CountCase{1, false, {1}, engine::HapticPreset::LightImpact},
        CountCase{5, false, {1, 1, 1, 1, 1}, engine::HapticPreset::LightImpact},
        CountCase{6, false, {1, 1, 1, 1, 1, 2}, engine::HapticPreset::Selection},
        CountCase{10, false, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, engine::HapticPreset::Selection},
        CountCase{12, false, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}, engine::HapticPreset::MediumImpact},
        CountCase{12, true, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, engine::HapticPreset::MediumImpact},
        CountCase{2, true, {3, 3}, engine::HapticPreset::MediumImpact}));

// Expected bomb for a chain of n: range 1.8 + 0.1 * (n - 5), scale 1 + 0.05 * (n - 5), count 10 +
// 3 * (n - 5). For n = 7 that is 2.0, 1.1 and 16.
struct BombCase {
    int chain;
    float range;  // with bombDistance 1.8 and bombDistanceIncrement 0.1
    float scale;  // with bombScaleIncrement 0.05
    float count;
};

void PrintTo(const BombCase& c, std::ostream* os) {
    *os << "chain of " << c.chain;
}

class BombBySize : public testing::TestWithParam<BombCase> {};

TEST_P(BombBySize, RangeScaleAndCountGrowWithTheChain) {
    const BombCase& c = GetParam();
    Board b;
    b.ToPlayerPhase();
    std::vector<Cell*> cells = PlaceGrid(b, c.chain, CellColor::Yellow);
    b.Tap(cells.front()->Position());
    // Read straight after the tap, while the last cell still exists: the root goes in the frame of
    // the release, the deeper layers later. Once the board is idle, that cell is gone.
    const engine::Vec2 last = b.Manager()->SelectedCells.back().cell->Position();
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    ASSERT_EQ(b.LiveCells(), 1u);
    const Cell& bomb = *Cell::CellContainer[0];
    EXPECT_EQ(bomb.Position(), last);
    EXPECT_NEAR(bomb.destroyRange, c.range, 1e-5f);
    EXPECT_NEAR(bomb.GetObject().LocalScale().x, c.scale, 1e-5f);
    EXPECT_NEAR(bomb.GetObject().LocalScale().y, c.scale, 1e-5f);
    EXPECT_FLOAT_EQ(bomb.destroyBombToSkillGauge, c.count);
}

INSTANTIATE_TEST_SUITE_P(Table, BombBySize,
                         testing::Values(BombCase{5, 1.8f, 1.0f, 10.0f}, BombCase{6, 1.9f, 1.05f, 13.0f},
                                         BombCase{7, 2.0f, 1.1f, 16.0f}, BombCase{12, 2.5f, 1.35f, 31.0f}));

TEST(ChainDestruction, FourCellsLeaveNoBomb) {
    Board b;
    b.ToPlayerPhase();
    std::vector<Cell*> cells = PlaceGrid(b, 4, CellColor::Heart);
    b.Tap(cells.front()->Position());
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    EXPECT_EQ(b.LiveCells(), 0u);
}

// The root bomb catches two more bombs and a heart. The caught bombs must not blow up with it:
// each goes through its own BombDelay and DestroyChain, west before east because it was created
// first. The loop samples the board after each frame and rebuilds that order from state changes
// and dead handles.
TEST(BombChainReaction, CaughtBombsExplodeOneByOneInCreationOrderAndTheBoardIdlesAfterTheLast) {
    Board b;
    b.ToPlayerPhase();
    // Created in this order; the root is made last, so creation order is not position order.
    Cell& west = b.PlaceBomb(CellColor::Blue, {-1.5f, -4.0f}, 1.0f);
    Cell& east = b.PlaceBomb(CellColor::Green, {1.5f, -4.0f}, 1.0f);
    Cell& target = b.Place(CellColor::Heart, {0.0f, -5.0f});
    // From the root at (0, -4) this lies sqrt(6.25 + 6.25), about 3.54 units away, beyond its
    // range of 2; the two bombs are 1.5 away and the heart 1.
    Cell& survivor = b.Place(CellColor::Yellow, {2.5f, -6.5f});
    Cell& root = b.PlaceBomb(CellColor::Purple, {0.0f, -4.0f}, 2.0f);
    const engine::Weak<Cell> westH = engine::WeakOf(&west), eastH = engine::WeakOf(&east),
                             targetH = engine::WeakOf(&target), rootH = engine::WeakOf(&root);

    b.Tap(root.Position());
    ASSERT_EQ(b.SelectedList().size(), 4u);  // root, west, east, target; the survivor is out of range

    std::vector<State> states{b.State()};
    std::vector<std::string> explosions;
    bool pushChecked = false;
    int guard = 0;
    while (b.State() != State::Idle && ++guard < 600) {
        // Taken before the frame runs, so that a handle that was live here and is dead after it
        // dates the explosion to this frame.
        const bool westBefore = bool(westH), eastBefore = bool(eastH);
        b.Run(1);
        if (states.back() != b.State()) states.push_back(b.State());
        if (westBefore && !westH) explosions.push_back("west");
        if (eastBefore && !eastH) explosions.push_back("east");
        if (!pushChecked && b.State() == State::BombDelay) {
            pushChecked = true;
            // The first blast took the root and the heart in one frame, and left both bombs ready.
            EXPECT_FALSE(rootH);
            EXPECT_FALSE(targetH);
            ASSERT_TRUE(westH && eastH);
            EXPECT_TRUE(west.destroyReady);
            EXPECT_TRUE(east.destroyReady);
            // The survivor was pushed straight away from the blast, by 4 entries / d * bombForce.
            const engine::Vec2 away = survivor.Position() - engine::Vec2{0.0f, -4.0f};
            // At about 3.54 units the expected speed is 4 / 3.54 * bombForce, roughly 1.13 times
            // bombForce: the push weakens with distance and grows with the size of the selection.
            const float d = away.Length();
            const engine::Vec2 want = away / d * (4.0f / d * b.Manager()->bombForce);
            const engine::Vec2 v = survivor.Body()->Velocity();
            EXPECT_NEAR(v.x, want.x, 1e-3f);
            EXPECT_NEAR(v.y, want.y, 1e-3f);
            // Only the root's own count and the heart's so far: the caught bombs carry nothing yet.
            EXPECT_EQ(b.Manager()->Stats().CountSent, 10 + 1);
        }
    }
    // Without this, the checks inside the loop could be skipped unnoticed if BombDelay were never
    // seen.
    EXPECT_TRUE(pushChecked);
    EXPECT_EQ(states, (std::vector<State>{State::DestroyChain, State::BombDelay, State::DestroyChain,
                                          State::BombDelay, State::DestroyChain, State::Idle}));
    EXPECT_EQ(explosions, (std::vector<std::string>{"west", "east"}));
    EXPECT_EQ(b.Manager()->Stats().BombsExploded, 3);
    EXPECT_EQ(b.Manager()->Stats().CountSent, 10 + 1 + 10 + 10);
    EXPECT_EQ(b.LiveCells(), 1u);  // the survivor
}

// Two stretches are timed: up to the start of BombDelay, then from there to the explosion.
// RunUntil counts frames from its own call, so the second number is the delay alone.
TEST(BombChainReaction, TheCaughtBombWaitsBombDestroyBombDelay) {
    Board b;
    b.ToPlayerPhase();
    Cell& caught = b.PlaceBomb(CellColor::Blue, {1.2f, -4.0f}, 0.5f);
    Cell& root = b.PlaceBomb(CellColor::Purple, {0.0f, -4.0f}, 2.0f);
    const engine::Weak<Cell> caughtH = engine::WeakOf(&caught);
    b.Tap(root.Position());
    const int delayStarts = b.RunUntil([&] { return b.State() == State::BombDelay; });
    ASSERT_GT(delayStarts, 0);
    const int explodes = b.RunUntil([&] { return !caughtH; });
    EXPECT_NEAR(explodes, FramesFor(b.Manager()->bombDestroyBombDelayNormal), 1);
}

// Three lone cells spend the three touches of the turn. The display hears 2 and 1; the last chain
// leaves none and sends no number.
TEST(TouchDisplay, IsRefreshedAfterEachChainWithOneToThreeTouchesLeft) {
    Board b;
    std::vector<int> shown;
    b.Manager()->Links.ChangeTurnCountImage = [&](int t) { shown.push_back(t); };
    b.ToPlayerPhase();
    for (int i = 0; i < 3; ++i) {
        Cell& c = b.Place(CellColor::Blue, {float(i) - 1.0f, -4.0f - float(i)});
        b.Run(1);
        b.Tap(c.Position());
        ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
        b.Run(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1}));
}

TEST(TouchDisplay, ShowsTheTouchesLeftOfATurnOfMoreThanThree) {
    Board b;
    std::vector<int> shown;
    b.Manager()->Links.ChangeTurnCountImage = [&](int t) { shown.push_back(t); };
    // Has to be set before the player's phase begins, which then starts with this many touches, as
    // the assertion on TouchesLeft checks.
    b.Turns()->PlayerTurnCount = 6;
    b.ToPlayerPhase();
    ASSERT_EQ(b.TouchesLeft(), 6);
    for (int i = 0; i < 2; ++i) {
        Cell& c = b.Place(CellColor::Blue, {float(i) - 1.0f, -4.0f - float(i)});
        b.Run(1);
        b.Tap(c.Position());
        ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
        b.Run(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4}));
}

// Leaves the manager's ChangeTurnCountImage unset, so the refresh after the chain has to go
// through the turn manager's ShowTurnCount.
TEST(TouchDisplay, FallsBackToTheTurnManagersLink) {
    Board b;
    std::vector<int> shown;
    b.Turns()->Links.ShowTurnCount = [&](int t) { shown.push_back(t); };
    b.ToPlayerPhase();
    // Discards numbers shown while the phase was starting; what remains comes from the chain.
    shown.clear();
    Cell& c = b.Place(CellColor::Blue, {0.0f, -4.0f});
    b.Run(1);
    b.Tap(c.Position());
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    EXPECT_EQ(shown, (std::vector<int>{2}));
}

// What one trail was seen to do, frame by frame.
struct SeenTrail {
    engine::Vec2 first{};  // where it was when first seen
    float firstAge = 0.0f;
    game::CellColor color = game::CellColor::Normal;
    int count = 0;
    bool arrived = false;
    engine::Vec2 arrivedAt{};
};

// Three hearts are tapped, and a watcher records each trail's first sight and its arrival. Trails
// and cells must then pair up one to one, and the attack stack may rise just in the frames where
// trails arrive.
TEST(ChainDestruction, EveryDestroyedCellSendsATrailFromItsPlaceThatDeliversItsEnergy) {
    Board b;
    b.ToPlayerPhase();
    std::vector<Cell*> cells = PlaceGrid(b, 3, CellColor::Heart);
    b.Run(2);
    std::vector<engine::Vec2> places;
    for (Cell* c : cells) places.push_back(c->Position());
    const engine::Object* target = b.board.trailTarget.Get();
    ASSERT_NE(target, nullptr);
    const engine::Object* pool = &b.board.trails.Get()->GetObject();
    const int stackBefore = b.Model()->basicAttackStack;
    const int inFlightBefore = game::FxTrail::TrailRemainCount();  // counted over the whole run

    std::map<uint64_t, SeenTrail> seen;
    int mismatchedFrames = 0;  // frames whose stack change is not what arrived in them
    int lastStack = stackBefore;
    // Has to run after each frame from the release on: it compares the stack with its value at the
    // previous call, and a skipped frame would blend two frames' arrivals.
    auto watch = [&] {
        int delivered = 0;
        for (engine::Object* o : pool->Children()) {
            const game::FxTrail* t = o->GetComponent<game::FxTrail>();
            if (!t || !o->ActiveInHierarchy()) continue;
            // Keyed by object id, try_emplace makes a fresh record at first sight and returns the
            // old one afterwards, so the first position is kept.
            auto [it, isNew] = seen.try_emplace(o->Id());
            SeenTrail& s = it->second;
            if (isNew) {
                s.first = o->Position();
                s.firstAge = t->Age();
                s.color = t->Color();
                s.count = t->Count();
            }
            if (t->Arrived() && !s.arrived) {
                s.arrived = true;
                s.arrivedAt = o->Position();
                delivered += s.count;
            }
        }
        const int stack = b.Model()->basicAttackStack;
        if (stack - lastStack != delivered) ++mismatchedFrames;
        lastStack = stack;
    };
    b.Press(cells.front()->Position());
    b.Run(3);
    b.Release();
    watch();
    for (int i = 0; i < 60 * 10; ++i) {
        b.Run(1);
        watch();
        // Before the release is processed the board is idle with no new trails, which looks the
        // same as finished; i > 2 gives the chain time to start.
        if (i > 2 && b.State() == State::Idle && game::FxTrail::TrailRemainCount() == inFlightBefore) break;
    }
    ASSERT_EQ(seen.size(), cells.size()) << "one trail per destroyed cell";

    // Each leaves from the place of a cell of its own (within what it flew before it was first seen),
    // no two from the same place.
    std::vector<bool> taken(places.size(), false);
    for (const auto& [id, t] : seen) {
        size_t nearest = 0;
        for (size_t i = 1; i < places.size(); ++i)
            if (engine::Vec2::Distance(t.first, places[i]) < engine::Vec2::Distance(t.first, places[nearest]))
                nearest = i;
        // A trail first seen at an age of 1/60 s may be up to 0.5 + 0.05 units from its cell.
        const float flown = t.firstAge * 30.0f;  // no trail flies 30 units a second
        EXPECT_LE(engine::Vec2::Distance(t.first, places[nearest]), flown + 0.05f) << "trail " << id;
        EXPECT_FALSE(taken[nearest]) << "two trails from the cell at " << places[nearest].x << ", "
                                     << places[nearest].y;
        taken[nearest] = true;
        EXPECT_EQ(t.color, CellColor::Heart);
        EXPECT_EQ(t.count, 1);
    }

    // Each arrives at the battle display and hands over its unit there, in the frame it arrives and
    // in no other.
    for (const auto& [id, t] : seen) {
        ASSERT_TRUE(t.arrived) << "trail " << id;
        EXPECT_LT(engine::Vec2::Distance(t.arrivedAt, target->Position()), 1e-3f) << "trail " << id;
    }
    EXPECT_EQ(mismatchedFrames, 0);
    EXPECT_EQ(b.Model()->basicAttackStack, stackBefore + int(cells.size()));
}

}  // namespace
