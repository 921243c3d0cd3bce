/*
 * Turns the frame's pointer events into enter, exit, down, up, click and drag calls on UI objects.
 * BeginFrame feeds each event to Press, Move or Release, and each of these updates the hover
 * first, so handlers see the current object under the pointer. One data_ record carries the
 * gesture from press to release. Handlers may destroy objects, so targets are held as weak handles
 * and read again after calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_raycaster.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

// Gives the component as an H, or null when it does not implement H, is inactive, is being
// destroyed or declines events for now.
template <class H>
H* Accepting(Component* c) {
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->IsActiveAndEnabled() || c->IsDestroying() || !h->ReceivesUiEvents()) return nullptr;
    return h;
}

template <class H>
bool Handles(const Object& o) {
    for (auto& c : o.Components())
        if (Accepting<H>(c.get())) return true;
    return false;
}

// The first object from o up through its parents that handles H.
template <class H>
Object* FindHandler(Object* o) {
    // A dead object is passed over, but the walk still goes on to its parent.
    for (; o; o = o->Parent())
        if (o->IsAlive() && Handles<H>(*o)) return o;
    return nullptr;
}

// Calls every component of o that handles H, each as its own guarded call. A handler may change
// anything, so the frame's shared hit is walked again afterwards.
template <class H, class F>
void Execute(Engine& engine, Object* o, const char* call, F&& fn) {
    if (!o || !o->IsAlive()) return;
    // Copied first, because a handler that adds or removes components would upset a loop over the
    // object's own list.
    std::vector<Component*> components;
    for (auto& c : o->Components()) components.push_back(c.get());
    bool called = false;
    for (Component* c : components) {
        if (!c->Life()->alive) continue;
        // Asked again just before each call, so a component that an earlier handler disabled is
        // skipped.
        if (H* h = Accepting<H>(c)) {
            called = true;
            engine.Guard(c, call, [&] { fn(*h); });
        }
    }
    if (called) NoteUiChange(engine);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), raycaster_(UiRaycaster::Require(engine)) {}

void EventSystem::BeginFrame(Engine& engine) {
    Input* input = engine.GetModule<Input>();
    if (!input) return;
    input->Latch(engine.GetTime().frameCount);
    // WorldPosition needs this height to flip y: 100 on a screen 1920 high becomes 1820.
    data_.screenHeight = UiScreenSize(engine).y;
    for (const PointerEvent& e : input->PointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Press:
                Press(e.position);
                break;
            case PointerEvent::Type::Move:
                Move(e.position);
                break;
            case PointerEvent::Type::Release:
                Release(e.position, e.source != PointerSource::Mouse);
                break;
        }
    }
    // The UI may have moved or changed under a pointer that stayed still.
    const PointerState& p = input->Pointer(0);
    if (p.present)
        Hover(raycaster_.HitAt(p.position));
    else
        Hover(nullptr);
}

// Drops the press and the hover without calling any handler, so objects of the scene get no up,
// end-drag or exit from here.
void EventSystem::OnSceneUnloading(Engine&) {
    ResetPress();
    hovered_.clear();
    data_.pointerEnter.Reset();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    return raycaster_.PointerHit(pointerId) != nullptr;
}

void EventSystem::ResetPress() {
    pressed_ = false;
    data_.pointerPress.Reset();
    data_.rawPointerPress.Reset();
    data_.pointerDrag.Reset();
    data_.dragging = false;
    data_.eligibleForClick = false;
}

void EventSystem::Hover(Object* target) {
    Object* current = data_.pointerEnter.Get();
    // A null target with a non-empty chain must go on: the hovered object may have been destroyed,
    // leaving its handle null while its surviving parents still need their exits.
    if (target == current && (target || hovered_.empty())) return;
    std::vector<Object*> chain;
    for (Object* o = target; o; o = o->Parent()) chain.push_back(o);
    auto inChain = [&chain](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };

    // hovered_ runs from the innermost object outwards, so the first match is the nearest shared
    // ancestor. It and its parents hear nothing: going from chain A, P, R to B, P, R sends an exit
    // to A and an enter to B only.
    Object* common = nullptr;
    for (const Weak<Object>& w : hovered_)
        if (Object* o = w.Get(); o && inChain(o)) {
            common = o;
            break;
        }
    std::vector<Weak<Object>> old = std::move(hovered_);
    hovered_.clear();
    // Set before the exit calls, so an exit handler already sees the new target in pointerEnter.
    data_.pointerEnter = target ? target->Handle() : Weak<Object>{};
    for (const Weak<Object>& w : old) {
        Object* o = w.Get();
        if (!o) continue;
        if (o == common) break;
        Execute<IPointerExitHandler>(engine_, o, "OnPointerExit",
                                     [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    for (Object* o : chain) hovered_.push_back(o->Handle());
    // Walks a copy, since hovered_ may change while a handler runs, for example when
    // OnSceneUnloading clears it.
    for (const Weak<Object>& w : std::vector<Weak<Object>>(hovered_)) {
        Object* o = w.Get();
        if (!o) continue;
        if (o == common) break;
        Execute<IPointerEnterHandler>(engine_, o, "OnPointerEnter",
                                      [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::Press(Vec2 position) {
    if (pressed_) ResetPress();
    data_.delta = {};
    data_.position = position;
    data_.pressPosition = position;
    Object* hit = raycaster_.HitAt(position);
    Hover(hit);
    hit = data_.pointerEnter.Get();  // an enter handler may have removed it

    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.rawPointerPress = hit ? hit->Handle() : Weak<Object>{};
    Object* down = FindHandler<IPointerDownHandler>(hit);
    // The nearest down handler takes the press; a click handler is the fallback, so objects that
    // only handle clicks can still be matched in Release. If a child takes the down and only its
    // parent handles clicks, no click follows.
    Object* press = down ? down : FindHandler<IPointerClickHandler>(hit);
    data_.pointerPress = press ? press->Handle() : Weak<Object>{};
    Object* drag = FindHandler<IDragHandler>(hit);
    data_.pointerDrag = drag ? drag->Handle() : Weak<Object>{};
    pressed_ = true;

    if (down)
        Execute<IPointerDownHandler>(engine_, down, "OnPointerDown",
                                     [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // Read from the weak handle, because the down handler may have destroyed the drag target.
    if (Object* d = data_.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            engine_, d, "OnInitializePotentialDrag",
            [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(Vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    Hover(raycaster_.HitAt(position));
    if (!pressed_) return;
    Object* drag = data_.pointerDrag.Get();
    if (!drag) return;
    // Measured from where the press began, not from the last event, so slow movement adds up. Once
    // set, dragging lasts until the press is reset, even if the pointer comes back.
    if (!data_.dragging && Vec2::Distance(position, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        Execute<IBeginDragHandler>(engine_, drag, "OnBeginDrag",
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A drag takes the gesture from whatever took the press.
        Object* press = data_.pointerPress.Get();
        // When one object takes both press and drag, it keeps the press and can still be clicked.
        // Otherwise, as with a button inside a dragged parent, the button gets its up now, and the
        // cleared handle keeps Release from sending another up or a click.
        if (press && press != drag) {
            data_.eligibleForClick = false;
            data_.pointerPress.Reset();
            Execute<IPointerUpHandler>(engine_, press, "OnPointerUp",
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        }
    }
    // The begin-drag and up handlers may have destroyed the target. If it lives, its first OnDrag
    // follows OnBeginDrag within the same move.
    drag = data_.pointerDrag.Get();
    if (data_.dragging && drag)
        Execute<IDragHandler>(engine_, drag, "OnDrag", [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Vec2 position, bool endsHover) {
    data_.delta = position - data_.position;
    data_.position = position;
    Hover(raycaster_.HitAt(position));
    if (pressed_) {
        Object* press = data_.pointerPress.Get();
        if (press)
            Execute<IPointerUpHandler>(engine_, press, "OnPointerUp",
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        // Searched from the object now under the pointer, so a release away from the pressed
        // object gives no click.
        Object* clickHandler = FindHandler<IPointerClickHandler>(data_.pointerEnter.Get());
        press = data_.pointerPress.Get();
        if (press && press == clickHandler && data_.eligibleForClick)
            Execute<IPointerClickHandler>(engine_, press, "OnPointerClick",
                                          [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        Object* drag = data_.pointerDrag.Get();
        if (data_.dragging && drag)
            Execute<IEndDragHandler>(engine_, drag, "OnEndDrag",
                                     [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
        // Comes last, because the up, click and end-drag handlers above still read the press and
        // drag fields of data_.
        ResetPress();
    }
    // A pointer other than a mouse does not stay over the screen after release, so what it hovered
    // gets its exits here.
    if (endsHover) Hover(nullptr);
}

}  // namespace engine::ui
