// A small typed event: listeners subscribe with a callable and get a token back to unsubscribe
// with. A raise calls the listeners listed when it began: one subscribed meanwhile waits for the
// next raise, one unsubscribed meanwhile (itself or another) is still called in this round, and a
// raise inside a listener sees the list as it is at that moment.
#pragma once

#include <cstdint>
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
        ++live_;
        return token;
    }
    // Unknown or already removed tokens are ignored.
    void Unsubscribe(Token token) {
        for (size_t i = 0; i < listeners_.size(); ++i) {
            Entry& e = listeners_[i];
            if (e.token != token || e.removedAt != 0) continue;
            --live_;
            if (raising_ > 0) {
                // The slot stays until the outermost raise is over: rounds walk the list by index.
                e.removedAt = ++clock_;
                ++removed_;
            } else {
                listeners_.erase(listeners_.begin() + ptrdiff_t(i));
            }
            return;
        }
    }
    bool HasListeners() const { return live_ > 0; }
    int ListenerCount() const { return live_; }

    void Raise(Args... args) const {
        struct Round {
            const Event* self;
            explicit Round(const Event* e) : self(e) { ++self->raising_; }
            ~Round() {
                if (--self->raising_ == 0 && self->removed_ > 0) self->DropRemoved();
            }
        } round(this);
        const uint64_t began = ++clock_;
        const size_t count = listeners_.size();  // later subscribers wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            Entry& e = listeners_[i];
            if (e.removedAt != 0 && e.removedAt < began) continue;
            if (e.running) {
                // Already running further up this stack (a raise inside a raise): its callable is
                // on that frame.
                Listener& outer = *e.running;
                outer(args...);
                continue;
            }
            // The callable runs from here, not from the list, which may grow (and move) while it
            // runs; it goes back when the call ends, even by an exception.
            struct Lent {
                const Event* self;
                size_t at;
                Listener call;
                ~Lent() {
                    Entry& home = self->listeners_[at];
                    home.listener = std::move(call);
                    home.running = nullptr;
                }
            } lent{this, i, std::move(e.listener)};
            e.running = &lent.call;
            lent.call(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        Listener listener;
        Listener* running = nullptr;  // where the callable is while it is being called
        uint64_t removedAt = 0;       // when it was unsubscribed during a raise; 0 while listed
    };
    void DropRemoved() const {
        std::erase_if(listeners_, [](const Entry& e) { return e.removedAt != 0; });
        removed_ = 0;
    }

    mutable std::vector<Entry> listeners_;
    Token nextToken_ = 1;
    int live_ = 0;
    mutable int raising_ = 0;
    mutable int removed_ = 0;
    mutable uint64_t clock_ = 0;
};

}  // namespace game
