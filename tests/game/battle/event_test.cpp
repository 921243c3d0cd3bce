/*
 * Checks that a listener may be removed in the middle of a raise, and that the removal counts from
 * the next raise.
 */
#include <gtest/gtest.h>

#include "game/battle/event.h"

namespace {

TEST(Event, ListenersMayUnsubscribeWhileTheEventIsRaised) {
    game::Event<int> e;
    EXPECT_FALSE(e.HasListeners());
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference and reads the token
    // assigned later.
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
    e.Unsubscribe(12345);
    EXPECT_EQ(e.ListenerCount(), 1);
}

}  // namespace
