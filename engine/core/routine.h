// Timed sequences as C++20 coroutines. A routine is begun by a component (Component::StartRoutine);
// its first step runs at once. It may wait for game seconds, real seconds, one frame, a condition,
// or another routine (co_await SubRoutine()). All routines end when their owner is destroyed or its
// object deactivated, when their scene unloads, or when stopped through their handle.
//
//   engine::Routine Blink(Sprite* s) {
//       for (int i = 0; i < 3; ++i) { s->SetVisible(false); co_await engine::WaitSeconds(0.1f); ... }
//   }
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library (Emscripten's libc++ 13) has coroutines under
// std::experimental only; the compiler finds them through these names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until };

// Shared by a top-level routine and every routine nested inside it.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> top;
    std::coroutine_handle<> leaf;  // the innermost routine, which the next resumption continues
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int suspendFrame = 0;
    std::function<bool()> predicate;
    std::exception_ptr error;
    Component* owner = nullptr;
    std::shared_ptr<const LifeToken> ownerLife;
    // The owner's live routines form a list through their states, so ending them all visits only them.
    RoutineState* ownerPrev = nullptr;
    RoutineState* ownerNext = nullptr;
    bool linked = false;
    size_t slot = 0;       // index in the scheduler's list
    bool ended = false;    // stopped or finished, and waiting to be taken out
    bool hasOwner = false;
    bool stopped = false;
    bool finished = false;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine from another one runs it inline: its first step at once, and the outer
    // routine goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

// Awaitables. Each is satisfied no earlier than the next frame's routine phase.
struct WaitSeconds {  // game time: stands still while the time scale is 0
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // real time: runs on while the game is paused
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// With GCC 12, write `WaitUntil until{...}; co_await until;`: a temporary awaiter whose predicate
// captures values by copy is destroyed twice when awaited directly.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// What a caller keeps to stop a routine later. Empty once the routine has ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

class RoutineScheduler {
  public:
    struct Clock {
        int frame = 0;
        double gameTime = 0.0;
        double realTime = 0.0;
    };

    ~RoutineScheduler();

    // Begins a routine and runs its first step at once. owner may be null for engine-level routines.
    RoutineHandle Start(Routine routine, Component* owner, std::shared_ptr<const LifeToken> ownerLife);
    // Resumes every routine whose wait is over.
    void Tick();
    void StopOwnedBy(const Component* owner);
    void StopAll();
    size_t Count() const;

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }

  private:
    friend class RoutineHandle;

    void Resume(RoutineState& s);
    bool Ready(RoutineState& s);
    void End(RoutineState& s);     // stopped: out of its owner's list, taken out at the next Collect
    void Finish(RoutineState& s);  // done, likewise
    void Link(RoutineState& s);
    void Unlink(RoutineState& s);
    void Collect();
    void Squeeze();

    Clock clock_;
    // In start order, which is resumption order. A routine taken out leaves an empty slot, squeezed
    // out once enough have gathered and no Tick is walking the list.
    std::vector<std::shared_ptr<RoutineState>> routines_;
    size_t holes_ = 0;
    std::vector<RoutineState*> ended_;                   // since the last Collect
    std::vector<std::shared_ptr<RoutineState>> dying_;   // Collect's working list, kept warm
    int depth_ = 0;  // > 0 while routines are being resumed; removals wait until it is 0
    bool ticking_ = false;
};

}  // namespace engine
