// A small typed event: listeners subscribe with a function and get a token to unsubscribe with.
//
//   engine::Event<int> onCount;
//   auto token = onCount.Subscribe([](int n) { ... });
//   onCount.Invoke(3);
//   onCount.Unsubscribe(token);
//
// Invoke calls the listeners in subscription order. A listener may subscribe or unsubscribe others
// (or itself) while the event runs: one added then waits for the next Invoke, one removed is not
// called any more. A listener's exception ends the Invoke and reaches its caller.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

using EventToken = uint64_t;  // 0 is never handed out

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    EventToken Subscribe(Listener listener) {
        if (!listener) return 0;
        EventToken token = nextToken_++;
        listeners_.push_back({token, std::move(listener)});
        return token;
    }
    // Returns whether the token was subscribed.
    bool Unsubscribe(EventToken token) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [token](const Entry& e) { return e.token == token; });
        if (it == listeners_.end()) return false;
        if (invoking_ > 0)
            it->listener = nullptr;  // dropped once the running Invoke is over
        else
            listeners_.erase(it);
        return true;
    }
    bool HasListeners() const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [](const Entry& e) { return bool(e.listener); });
    }
    size_t ListenerCount() const {
        return size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                    [](const Entry& e) { return bool(e.listener); }));
    }
    void Clear() {
        if (invoking_ > 0)
            for (auto& e : listeners_) e.listener = nullptr;
        else
            listeners_.clear();
    }

    void Invoke(Args... args) {
        ++invoking_;
        struct Done {
            Event* self;
            ~Done() {
                if (--self->invoking_ == 0) self->Compact();
            }
        } done{this};
        size_t count = listeners_.size();  // listeners added by a listener wait for the next Invoke
        for (size_t i = 0; i < count; ++i) {
            if (!listeners_[i].listener) continue;
            Listener call = listeners_[i].listener;  // the listener may unsubscribe itself while it runs
            call(args...);
        }
    }

  private:
    struct Entry {
        EventToken token;
        Listener listener;
    };
    void Compact() {
        listeners_.erase(
            std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.listener; }),
            listeners_.end());
    }

    std::vector<Entry> listeners_;
    EventToken nextToken_ = 1;
    int invoking_ = 0;
};

// A listener that calls a component's method while the component lives and does nothing after it is
// destroyed, for binding scene buttons to widgets:
//   button.onClick.Subscribe(engine::BindWeak(onOff, &OnOffBase::On));
template <class C, class T, class... Args>
requires std::is_base_of_v<T, C> std::function<void(Args...)> BindWeak(C* component,
                                                                       void (T::*method)(Args...)) {
    Weak<C> weak = WeakOf(component);
    return [weak, method](Args... args) {
        if (C* c = weak.Get()) (c->*method)(args...);
    };
}

}  // namespace engine
