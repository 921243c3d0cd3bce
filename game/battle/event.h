// A small typed event: listeners subscribe with a callable and get a token back to unsubscribe
// with. Raising calls a copy of the listener list, so a listener may unsubscribe (itself or
// another) while it is being called without disturbing the current round.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Listener listener) {
        Token token = nextToken_++;
        listeners_.push_back({token, std::move(listener)});
        return token;
    }
    // Unknown or already removed tokens are ignored.
    void Unsubscribe(Token token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    bool HasListeners() const { return !listeners_.empty(); }
    int ListenerCount() const { return int(listeners_.size()); }

    void Raise(Args... args) const {
        auto round = listeners_;
        for (auto& e : round) e.listener(args...);
    }

  private:
    struct Entry {
        Token token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Token nextToken_ = 1;
};

}  // namespace game
