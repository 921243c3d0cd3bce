// Touches a new player makes with a mouse or a quick finger: a tap inside one frame, a press in the
// gap between two cells, a press while the last chain is still vanishing.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "tests/game/board/board_fixture.h"

namespace {

using board_test::Board;
using game::Cell;
using game::CellColor;
using State = game::CellManager::State;

// Press and release land in the same latched frame, as a quick click does.
void QuickTap(Board& b, engine::Vec2 world) {
    engine::ScriptPointer p;
    p.Press(0, b.Screen(world)).Release(0);
    b.Play(p);
    b.Run(1);
}

TEST(ForgivingTouch, ATapWithinOneFrameWorksLikeASlowOne) {
    struct Case {
        const char* name;
        bool bomb;
    };
    for (const Case& c : {Case{"cell", false}, Case{"bomb", true}}) {
        SCOPED_TRACE(c.name);
        Board b;
        b.ToPlayerPhase();
        Cell& a = c.bomb ? b.PlaceBomb(CellColor::Blue, {0.0f, -4.0f}, 1.5f) : b.Place(CellColor::Blue, {0.0f, -4.0f});
        const engine::Weak<Cell> weak = engine::WeakOf(&a);
        b.Place(CellColor::Blue, {1.0f, -4.0f});
        QuickTap(b, a.Position());
        EXPECT_EQ(b.Manager()->Stats().Releases, 1);
        EXPECT_EQ(b.TouchesLeft(), 2);
        ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
        EXPECT_FALSE(weak);
    }
}

TEST(ForgivingTouch, APressInTheGapTakesTheNearestCellWithinTheSlack) {
    // Two cells that touch; the slack reaches a fraction of a radius beyond each rim.
    const float radius = game::BoardData{}.Cell.Radius;
    struct Case {
        const char* name;
        engine::Vec2 at;
        int expected;  // index of the cell picked, -1 for none
    };
    const float reach = radius * (1.0f + game::BoardData{}.Manager.pickSlack);
    const Case cases[] = {
        {"inside the left cell", {-radius * 0.5f, -4.0f}, 0},
        {"gap below the contact, nearer the left", {-0.05f, -4.0f - radius * 0.8f}, 0},
        {"gap below the contact, nearer the right", {0.05f, -4.0f - radius * 0.8f}, 1},
        {"just beyond the left rim", {-radius - radius - (reach - radius) * 0.5f, -4.0f}, 0},
        {"beyond the slack", {-radius - reach - 0.05f, -4.0f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.ToPlayerPhase();
        Cell* cells[] = {&b.Place(CellColor::Blue, {-radius, -4.0f}), &b.Place(CellColor::Green, {radius, -4.0f})};
        b.Press(c.at);
        b.Run(2);
        EXPECT_EQ(b.Manager()->SelectedCell(), c.expected < 0 ? nullptr : cells[c.expected]);
        b.Release();
        b.Run(2);
        EXPECT_EQ(b.Manager()->Stats().Releases, c.expected < 0 ? 0 : 1);
    }
}

// A chain of two blues tapped away, so the board is busy destroying it; returns a green cell apart
// from it for the next press.
Cell& BusyWithAChain(Board& b) {
    b.ToPlayerPhase();
    Cell& first = b.Place(CellColor::Blue, {-1.0f, -4.0f});
    b.Place(CellColor::Blue, {0.0f, -4.0f});
    Cell& later = b.Place(CellColor::Green, {3.0f, -4.0f});
    b.Tap(first.Position());
    return later;
}

TEST(ForgivingTouch, AFingerHeldThroughADestructionStartsItsChainOnceTheBoardIsIdle) {
    Board b;
    Cell& later = BusyWithAChain(b);
    ASSERT_EQ(b.State(), State::DestroyChain);

    b.Press(later.Position());
    b.Run(2);
    EXPECT_EQ(b.Manager()->SelectedCell(), nullptr);
    EXPECT_EQ(b.Manager()->NotYetShown(), 1);  // the board told the finger it is busy
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    b.Run(1);
    EXPECT_EQ(b.Manager()->SelectedCell(), &later);
    b.Release();
    b.Run(1);
    EXPECT_EQ(b.Manager()->Stats().Releases, 2);
    EXPECT_EQ(b.TouchesLeft(), 1);
}

TEST(ForgivingTouch, APressLiftedWhileTheBoardIsBusyDipsTheCellAndSpendsNothing) {
    Board b;
    Cell& later = BusyWithAChain(b);
    ASSERT_EQ(b.State(), State::DestroyChain);

    QuickTap(b, later.Position());
    EXPECT_EQ(b.Manager()->NotYetShown(), 1);
    b.Run(2);
    // The dip shrinks the picture a little, never the collider.
    EXPECT_LT(later.renderer->GetObject().LocalScale().x, 1.0f);
    ASSERT_GT(b.RunUntil([&] { return b.State() == State::Idle; }), 0);
    b.Run(30);
    EXPECT_FLOAT_EQ(later.renderer->GetObject().LocalScale().x, 1.0f);
    EXPECT_EQ(b.Manager()->Stats().Releases, 1);
    EXPECT_EQ(b.TouchesLeft(), 2);
    EXPECT_EQ(b.Manager()->SelectedCell(), nullptr);
}

}  // namespace
