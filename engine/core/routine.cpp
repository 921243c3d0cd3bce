/*
 * Runs coroutines that wait on time, frames, conditions or each other. Start takes over a
 * coroutine frame, files its shared state in routines_ and runs the first step; an awaiter then
 * stores what to wait for, and Tick uses Ready to choose which states Resume continues. End and
 * Finish only mark a state and queue it in ended_, and Collect destroys the frames once depth_ is
 * back at 0, so a running routine can stop itself. The clock's frame number must move on between
 * Ticks, or nothing that has suspended is resumed.
 */
#include "engine/core/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Waits compare clocks built from float frame deltas; a hair of slack keeps "1.5 s" from
// landing one frame late through rounding.
constexpr double kTimeSlack = 1e-6;

// The suspending routine may be nested, so it is stored as the leaf for Resume to continue. The
// frame number lets Ready refuse a second run in the same frame.
void Suspend(Routine::Handle h, WaitKind kind) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->wait = kind;
    s->suspendFrame = s->scheduler->GetClock().frame;
}

std::string DescribeError(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

// A nested routine that ends hands control straight to the one awaiting it. After an error, or at
// the top level, control goes back to Resume instead: an error therefore ends the whole chain, and
// the outer routine cannot catch it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.state && !p.state->error) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// The nested routine shares the outer one's state and becomes its leaf; returning its handle
// starts it at once. Its frame still belongs to the awaited Routine object.
std::coroutine_handle<> Routine::await_suspend(Handle outer) noexcept {
    RoutineState* s = outer.promise().state;
    h_.promise().state = s;
    h_.promise().continuation = outer;
    s->leaf = h_;
    return h_;
}

// The deadline is absolute: 0.5 s asked for at game time 10 gives until = 10.5. A wait of zero
// still lasts until a later frame, because of suspendFrame.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::GameSeconds);
    RoutineState* s = h.promise().state;
    s->until = s->scheduler->GetClock().gameTime + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::RealSeconds);
    RoutineState* s = h.promise().state;
    s->until = s->scheduler->GetClock().realTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::Frame);
}

// Reached only when await_ready found the condition false. From here the state holds the
// predicate, and Ready calls it again on later frames.
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, WaitKind::Until);
    h.promise().state->predicate = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
}

// Called from inside a running routine, this only marks the state; the Collect that follows the
// outermost Resume destroys the frame.
void RoutineHandle::Stop() {
    auto s = state_.lock();
    if (!s || s->finished) return;
    s->scheduler->End(*s);
    s->scheduler->Collect();  // at once when nothing is being resumed
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s) End(*s);
    // Clearing these lets Collect run in full instead of putting its work off.
    depth_ = 0;
    ticking_ = false;
    Collect();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner,
                                      std::shared_ptr<const LifeToken> ownerLife) {
    // From here the scheduler owns the frame, and Collect is what destroys it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->top = h;
    state->leaf = h;
    state->owner = owner;
    state->hasOwner = owner != nullptr;
    state->ownerLife = std::move(ownerLife);
    h.promise().state = state.get();
    // One begun for an owner already dead is stopped at the next Tick and never joins its list, which
    // must not outlive the owner.
    if (owner && state->ownerLife && state->ownerLife->alive) Link(*state);
    // The slot must equal the state's index in routines_, since Collect finds it that way.
    state->slot = routines_.size();
    routines_.push_back(state);
    RoutineHandle handle(state);
    Resume(*state);
    Collect();
    return handle;
}

void RoutineScheduler::Link(RoutineState& s) {
    RoutineState*& head = s.owner->ownedRoutines_;
    s.ownerPrev = nullptr;
    s.ownerNext = head;
    if (head) head->ownerPrev = &s;
    head = &s;
    s.linked = true;
}

// Does nothing for a state that was never linked or is already off the list. A state without a
// predecessor is the head, so the owner's own pointer has to move on.
void RoutineScheduler::Unlink(RoutineState& s) {
    if (!s.linked) return;
    if (s.ownerPrev)
        s.ownerPrev->ownerNext = s.ownerNext;
    else
        s.owner->ownedRoutines_ = s.ownerNext;
    if (s.ownerNext) s.ownerNext->ownerPrev = s.ownerPrev;
    s.ownerPrev = s.ownerNext = nullptr;
    s.linked = false;
}

void RoutineScheduler::End(RoutineState& s) {
    s.stopped = true;
    Unlink(s);
    // A state may be ended twice, but must be queued once: Collect would otherwise move from a
    // slot it has already emptied.
    if (!s.ended) {
        s.ended = true;
        ended_.push_back(&s);
    }
}

void RoutineScheduler::Finish(RoutineState& s) {
    s.finished = true;
    Unlink(s);
    if (!s.ended) {
        s.ended = true;
        ended_.push_back(&s);
    }
}

void RoutineScheduler::Resume(RoutineState& s) {
    ++depth_;
    // The old wait is cleared before resuming, because the routine sets its next one while it
    // runs.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.leaf.resume();
    // The error is tested before done(): an error in a nested routine leaves the top one
    // suspended, so done() alone would miss it.
    if (s.error) {
        log::ErrorF("routine", "{} ended by an error: {}",
                    s.owner ? DescribeComponent(*s.owner) : "engine routine", DescribeError(s.error));
        End(s);
    } else if (s.top.done()) {
        Finish(s);
    }
    --depth_;
}

bool RoutineScheduler::Ready(RoutineState& s) {
    if (s.stopped || s.finished) return false;
    if (s.hasOwner && !(s.ownerLife && s.ownerLife->alive)) {
        End(s);
        return false;
    }
    // A routine suspended in frame 7 is ready in frame 8 at the earliest, even if its time is
    // already up.
    if (clock_.frame <= s.suspendFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return clock_.gameTime + kTimeSlack >= s.until;
        case WaitKind::RealSeconds:
            return clock_.realTime + kTimeSlack >= s.until;
        case WaitKind::Until:
            try {
                return s.predicate && s.predicate();
            } catch (const std::exception& e) {
                log::ErrorF("routine", "{} ended by an error in its wait condition: {}",
                            s.owner ? DescribeComponent(*s.owner) : "engine routine", e.what());
                End(s);
                return false;
            }
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines begun during this pass were just run once; they wait for a later frame by their
    // suspendFrame. Slots only empty while the list is walked; they are squeezed out afterwards.
    ticking_ = true;
    // The count is fixed first, so routines appended during the pass are not visited.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (!routines_[i]) continue;
        // The copy keeps the state alive while the routine runs, even if a new routine makes the
        // vector reallocate.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (Ready(*s)) Resume(*s);
    }
    ticking_ = false;
    Collect();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (owner) {
        // Only the owner's own live routines; ending one takes it off the list.
        while (RoutineState* s = owner->ownedRoutines_) End(*s);
    }
    Collect();
}

void RoutineScheduler::StopAll() {
    for (auto& s : routines_)
        if (s) End(*s);
    Collect();
}

size_t RoutineScheduler::Count() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(),
                                [](const auto& s) { return s && !s->stopped && !s->finished; }));
}

void RoutineScheduler::Collect() {
    // A frame must not be destroyed while its coroutine is running.
    if (depth_ > 0) return;
    if (!ended_.empty()) {
        // Destroying a frame can run destructors that stop, begin or collect other routines: take
        // the ended out of the list first. They go in start order. A nested Collect finds the
        // working list taken and uses a fresh one.
        std::vector<std::shared_ptr<RoutineState>> dying;
        dying.swap(dying_);
        for (RoutineState* s : ended_) {
            dying.push_back(std::move(routines_[s->slot]));
            ++holes_;
        }
        ended_.clear();
        if (dying.size() > 1)
            std::sort(dying.begin(), dying.end(), [](const auto& a, const auto& b) { return a->slot < b->slot; });
        for (auto& s : dying) {
            if (s->top) {
                auto top = s->top;
                // The state is emptied and marked finished before the frame goes, so destructors
                // that reach it through a handle find it ended.
                s->top = {};
                s->leaf = {};
                s->finished = true;
                top.destroy();
            }
        }
        dying.clear();
        // The emptied buffer is handed back for its capacity; if a nested Collect left a larger
        // one, that stays.
        if (dying.capacity() > dying_.capacity()) dying.swap(dying_);
    }
    // Squeezing waits until a quarter of the slots are empty, say 25 of 100, so its cost is spread
    // over many removals.
    if (!ticking_ && holes_ > 0 && holes_ * 4 >= routines_.size()) Squeeze();
}

// Moves live states down in order and renumbers them: A, empty, C, empty, E becomes A, C, E with
// slots 0, 1, 2. During a Tick this would shift states past the walking index.
void RoutineScheduler::Squeeze() {
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i]) continue;
        if (kept != i) routines_[kept] = std::move(routines_[i]);
        routines_[kept]->slot = kept;
        ++kept;
    }
    routines_.erase(routines_.begin() + ptrdiff_t(kept), routines_.end());
    holes_ = 0;
}

}  // namespace engine
