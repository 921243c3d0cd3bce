/*
 * Checks what a game::Event does when its own listeners change the listener list, raise the event
 * again or throw while Raise is running. The tests subscribe lambdas that append a tag to a calls
 * vector, raise the event and compare the vector with the exact order expected. The rule they
 * share is that a round calls the listeners listed when it began, and changes to the list count
 * for rounds begun later.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/common/event.h"

namespace {

TEST(Event, ListenersMayUnsubscribeWhileTheEventIsRaised) {
    game::Event<int> e;
    EXPECT_FALSE(e.HasListeners());
    std::vector<std::string> calls;
    // Declared before the first Subscribe because that listener captures it by reference; the real
    // token is stored only afterwards.
    game::Event<int>::Token second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(e.HasListeners());
    e.Raise(1);  // b was listed when the round began and is still called
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    // A token that was never handed out removes nothing, so the first listener still counts.
    e.Unsubscribe(12345);
    EXPECT_EQ(e.ListenerCount(), 1);
}

TEST(Event, ListenersAddedDuringARaiseWaitForTheNextOne) {
    game::Event<int> e;
    std::vector<std::string> calls;
    // Enough newcomers that the list has to grow while the first listener is still running.
    e.Subscribe([&](int v) {
        std::string tag = "a" + std::to_string(v);
        for (int i = 0; i < 64; ++i) e.Subscribe([&calls, i](int w) {
            if (i == 0) calls.push_back("n" + std::to_string(w));
        });
        calls.push_back(tag);
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(e.ListenerCount(), 65);
    calls.clear();
    e.Raise(2);
    // Only the newcomer with i == 0 writes, so one "n2" stands for the 64 added in the first
    // round.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "n2"}));
}

TEST(Event, AListenerMayUnsubscribeItselfAndKeepUsingWhatItHolds) {
    game::Event<> e;
    std::vector<std::string> calls;
    game::Event<>::Token self = 0;
    const std::string held(100, 'x');  // too long to sit inside the listener object itself
    self = e.Subscribe([&, held] {
        // The lambda goes on reading its captured string after this, so the event must not destroy
        // a listener that is still running.
        e.Unsubscribe(self);
        for (int i = 0; i < 64; ++i) e.Subscribe([] {});
        calls.push_back(held);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{held}));
    EXPECT_EQ(e.ListenerCount(), 64);
}

TEST(Event, ARaiseInsideARaiseSeesTheListenersAsTheyAreThen) {
    game::Event<int> e;
    std::vector<std::string> calls;
    game::Event<int>::Token b = 0;
    e.Subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Ends the recursion: only the outer round, at depth 0, changes the list and raises again.
        if (depth > 0) return;
        e.Unsubscribe(b);
        e.Subscribe([&](int d) { calls.push_back("c" + std::to_string(d)); });
        e.Raise(1);
    });
    b = e.Subscribe([&](int d) { calls.push_back("b" + std::to_string(d)); });
    e.Raise(0);
    // The inner round began after b left and c came; the outer one still calls b, never c.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "c1", "b0"}));
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(Event, AThrowingListenerEndsTheRaiseAndLeavesTheEventSound) {
    game::Event<> e;
    std::vector<std::string> calls;
    game::Event<>::Token thrower = 0, later = 0;
    thrower = e.Subscribe([&] {
        calls.push_back("t");
        e.Unsubscribe(later);
        e.Unsubscribe(thrower);
        throw std::runtime_error("boom");
    });
    later = e.Subscribe([&] { calls.push_back("later"); });
    e.Subscribe([&] { calls.push_back("last"); });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    // Both removals made before the throw hold, leaving just the "last" listener.
    EXPECT_EQ(e.ListenerCount(), 1);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"t", "last"}));
}

}  // namespace
