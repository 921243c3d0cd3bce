/*
 * Tests engine::Event through its subscribe, invoke and unsubscribe calls, including changes made
 * to the listener list while an Invoke is running. Listeners append to a vector, so one comparison
 * checks both who ran and in what order. The last case ties a listener to a component's lifetime
 * through BindWeak.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

TEST(UiEvent, CallsListenersInOrderUntilUnsubscribed) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    EXPECT_FALSE(ev.HasListeners());
    auto a = ev.Subscribe([&](int n) { calls.push_back("a" + std::to_string(n)); });
    auto b = ev.Subscribe([&](int n) { calls.push_back("b" + std::to_string(n)); });
    EXPECT_NE(a, b);
    EXPECT_TRUE(ev.HasListeners());
    ev.Invoke(1);
    EXPECT_TRUE(ev.Unsubscribe(a));
    // The token is already spent, so a second removal reports false and b stays subscribed.
    EXPECT_FALSE(ev.Unsubscribe(a));
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    ev.Unsubscribe(b);
    EXPECT_FALSE(ev.HasListeners());
    // An empty callback is refused with token 0 and adds nothing to the list.
    EXPECT_EQ(ev.Subscribe(nullptr), 0u);
    EXPECT_FALSE(ev.HasListeners());
}

TEST(UiEvent, ChangesDuringAnInvokeAreSafe) {
    engine::Event<> ev;
    std::vector<std::string> calls;
    // Declared ahead of the listeners, which capture both by reference and read them only when
    // Invoke runs, after both are assigned.
    engine::EventToken second = 0, self = 0;
    self = ev.Subscribe([&] {
        calls.push_back("self");
        ev.Unsubscribe(self);                            // removes itself while running
        ev.Unsubscribe(second);                          // and a later one, which must not run
        ev.Subscribe([&] { calls.push_back("late"); });  // waits for the next Invoke
    });
    second = ev.Subscribe([&] { calls.push_back("second"); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "late"}));
}

TEST(UiEvent, BindWeakStopsCallingADestroyedComponent) {
    struct Counter : engine::Component {
        int n = 0;
        void Bump() { ++n; }
    };
    engine::Engine e;
    engine::Object& o = e.CreateObject("o");
    Counter& c = o.AddComponent<Counter>();
    engine::Event<> ev;
    ev.Subscribe(engine::BindWeak(&c, &Counter::Bump));
    ev.Invoke();
    EXPECT_EQ(c.n, 1);
    e.Destroy(&o);
    e.Frame(1 / 60.f);
    ev.Invoke();  // must not touch the freed component
    EXPECT_EQ(e.ObjectCount(), 0u);
}

}  // namespace
