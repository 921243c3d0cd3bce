#include "engine/ui/ui_raycaster.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {

void TakeEnabledCanvases(Object& o, std::vector<Canvas*>& out) {
    for (auto& c : o.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled())
            out.push_back(canvas);
    for (Object* child : o.Children()) TakeEnabledCanvases(*child, out);
}

// Whether the object and every parent are still there to be hit: alive, active, not being
// destroyed. A destroy asked for this frame takes an object out of the UI at once, before its
// disable call at the end of the frame.
bool StillInScene(const Object& o) {
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return false;
    for (const Object* a = &o; a; a = a->Parent())
        if (a->IsDestroying()) return false;
    return true;
}

}  // namespace

UiRaycaster::UiRaycaster(Engine& engine) : engine_(engine) {
    for (Object* root : engine.RootObjects()) TakeEnabledCanvases(*root, canvases_);
}

UiRaycaster* UiRaycaster::Of(const Engine& engine) {
    return engine.GetModule<UiRaycaster>();
}

UiRaycaster& UiRaycaster::Require(Engine& engine) {
    if (UiRaycaster* r = Of(engine)) return *r;
    return engine.AddModule<UiRaycaster>(engine);
}

void UiRaycaster::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    NoteUiChange();
}

void UiRaycaster::Unregister(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
    NoteUiChange();
}

// Whether a comes before b in a walk of the scene from its roots (parents before children, siblings
// in order). Neither is the other's ancestor: both are tops of UI trees.
bool UiRaycaster::SceneOrderBefore(const Object& a, const Object& b) {
    pathA_.clear();
    pathB_.clear();
    for (const Object* o = &a; o; o = o->Parent()) pathA_.push_back(o);
    for (const Object* o = &b; o; o = o->Parent()) pathB_.push_back(o);
    // From the roots down to where the two paths part.
    size_t i = pathA_.size(), j = pathB_.size();
    while (i > 0 && j > 0 && pathA_[i - 1] == pathB_[j - 1]) {
        --i;
        --j;
    }
    if (i == 0 || j == 0) return i == 0;  // an ancestor comes first
    const Object* x = pathA_[i - 1];
    const Object* y = pathB_[j - 1];
    const Object* parent = x->Parent();
    const std::vector<Object*>& siblings = parent ? parent->Children() : engine_.RootObjects();
    for (const Object* s : siblings) {
        if (s == x) return true;
        if (s == y) return false;
    }
    return false;
}

const std::vector<Canvas*>& UiRaycaster::RootCanvases() {
    ordered_.clear();
    for (Canvas* c : canvases_)
        if (IsShownRootCanvas(*c)) ordered_.push_back(c);
    // Insertion sort: a handful of canvases, mostly in order already; ties need the scene order.
    for (size_t i = 1; i < ordered_.size(); ++i) {
        Canvas* c = ordered_[i];
        size_t j = i;
        for (; j > 0; --j) {
            const Canvas* p = ordered_[j - 1];
            const bool before = c->sortOrder != p->sortOrder ? c->sortOrder < p->sortOrder
                                                             : SceneOrderBefore(c->GetObject(), p->GetObject());
            if (!before) break;
            ordered_[j] = ordered_[j - 1];
        }
        ordered_[j] = c;
    }
    return ordered_;
}

Object* UiRaycaster::Raycast(Vec2 screenPosition) {
    ++walks_;
    return RaycastCanvases(RootCanvases(), UiScreenSize(engine_), screenPosition);
}

Object* UiRaycaster::HitAt(Vec2 screenPosition) {
    if (!engine_.InFrame()) return Raycast(screenPosition);
    const int frame = engine_.GetTime().frameCount;
    const Vec2 screen = UiScreenSize(engine_);
    SharedHit& s = shared_;
    if (s.valid && s.frame == frame && s.version == version_ && s.position == screenPosition &&
        s.screen == screen) {
        if (!s.hadHit) return nullptr;
        // A hit that went away since (destroyed, no longer a target) does not stand.
        if (Object* o = s.hit.Get(); o && StillInScene(*o) && CatchesPointer(*o)) return o;
    }
    Object* hit = Raycast(screenPosition);
    s.valid = true;
    s.frame = frame;
    s.version = version_;
    s.position = screenPosition;
    s.screen = screen;
    s.hit = hit ? hit->Handle() : Weak<Object>{};
    s.hadHit = hit != nullptr;
    return hit;
}

Object* UiRaycaster::PointerHit(int pointerId) {
    const Input* input = engine_.GetModule<Input>();
    if (!input) return nullptr;
    const PointerState& p = input->Pointer(pointerId);
    if (!p.present) return nullptr;
    return HitAt(p.position);
}

void NoteUiChange(const Engine& engine) {
    if (UiRaycaster* r = UiRaycaster::Of(engine)) r->NoteUiChange();
}

}  // namespace engine::ui
