// Recycling list layouts: a long list of entries shown inside a scrolling mask while only the
// entries in sight have live item views. Every frame, after all other per-frame work (so after the
// scroll view has moved the content), the layout works out each entry's rectangle from its index
// alone, hands the views of entries that left the mask back to a pool and fills pooled views (or new
// copies of the item template) for entries that came into it. Views are never destroyed by the
// layout; once the pool has grown to what the mask holds, scrolling creates nothing.
//
// Positions are the content's layout units measured from its top-left corner, x to the right and y
// up, so items have negative y. The owner subclasses one of the geometry layouts (vertical,
// horizontal, grid) and says how a view shows an entry (InitObj) and lets it go (ReleaseObj).
//
// ReusableLayout<> is the untyped base, for code that only needs rectangles and views by index;
// ReusableLayout<TObj, TData> is the typed layout, TObj the item view's component and TData the
// entry type.
//
// Authoring: thisRectTm is the content that scrolls (the scroll view's content), maskRectTm the
// visible window. prefab is a sample item view sitting in the scene (usually inside the content),
// built from the engine template prefabTemplate; copies are built from that template, the sample is
// hidden once the list is initialised, and the views' holder is stretched over the sample's parent.
// Missing references and an unknown template are reported when the layout is created. A subclass
// that overrides Awake, Start or LateUpdate calls the layout's own first.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace Nadir::Lib::UI::Common {

template <class TObj = void, class TData = void>
class ReusableLayout;

template <>
class ReusableLayout<void, void> : public engine::Component {
  public:
    // After every other component's steps of a frame, so the content has moved when the layout looks.
    static constexpr int kExecutionOrder = 1000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // True once a visibility pass has run since the last Init or Resize; false while disabled.
    bool IsLoadFinished() const { return isLoadFinished; }

    // Entry idx's rectangle in UI world coordinates (lower-left corner, size).
    virtual engine::Rect GetWorldRect(int idx) const = 0;
    // The object of the view showing entry idx; throws std::out_of_range when the entry is not shown.
    virtual engine::Object& GetShowingObj(int idx) const = 0;

    // Edges that touch count as overlapping.
    static bool IsOverlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
    }

  protected:
    void SetIsLoadFinished(bool finished) { isLoadFinished = finished; }

    // The visibility pass asks these of every entry each frame, so they are inline.
    // The item rectangle (x, y - height, width, height) of an item whose top-left corner is leftTop.
    static engine::Rect RectAt(engine::Vec2 leftTop, engine::Vec2 itemSize) {
        return {leftTop.x, leftTop.y - itemSize.y, itemSize.x, itemSize.y};
    }
    // r grown by the margins on every side.
    static engine::Rect Grow(const engine::Rect& r, const engine::ui::RectOffset& by) {
        return {r.x - by.left, r.y - by.bottom, r.w + by.left + by.right, r.h + by.bottom + by.top};
    }
    // The mask's rectangle in the content's layout units (see the file comment), from the world
    // rectangles of both and the content's layout size. False when the content has no area.
    static bool MaskInContent(const engine::Rect& contentWorld, const engine::Rect& maskWorld,
                              engine::Vec2 contentSize, engine::Rect& out);
    // Builds a copy of an item template under parent; throws when the template is unknown.
    static engine::Object& BuildCopy(engine::Engine& engine, const std::string& templateName,
                                     engine::Object* parent);
    [[noreturn]] static void ThrowNoView(const std::string& templateName);
    [[noreturn]] static void ThrowNotShown(int idx);

  private:
    bool isLoadFinished = false;
};

template <class TObj, class TData>
class ReusableLayout : public ReusableLayout<> {
    static_assert(std::is_base_of_v<engine::Component, TObj>, "item views are components");

  public:
    enum class ChildrenOrderOption { None = 0, Forward = 1, Reverse = 2 };

    // Takes a copy of the entries; their views appear at the next visibility pass. Every view shown
    // so far is let go (ReleaseObj) and returned to the pool first.
    virtual void Init(const std::vector<TData>& entries);
    void Clear() { Init({}); }
    // Shows or hides the content and the mask objects.
    void Enable(bool isEnable);
    // The views shown now, in entry order.
    std::vector<TObj*> GetShowingList() const;
    engine::Object& GetShowingObj(int idx) const override;
    engine::Rect GetWorldRect(int index) const override;

    // --- authoring ---
    void SetRects(engine::ui::RectTransform* content, engine::ui::RectTransform* mask) {
        thisRectTm = engine::WeakOf(content);
        maskRectTm = engine::WeakOf(mask);
    }
    void SetPrefab(TObj* sample, std::string templateName) {
        prefab = engine::WeakOf(sample);
        prefabTemplate = std::move(templateName);
    }
    void SetLayoutElement(engine::ui::LayoutElement* element) { layoutElement = engine::WeakOf(element); }
    void SetThisRectTmIsHolder(bool isHolder) { thisRectTmIsHolder = isHolder; }
    void SetResizableMaskSize(bool resizable, engine::Vec2 maxSize) {
        resizableMaskSize = resizable;
        maxMaskRectSize = maxSize;
    }
    void SetChildrenOrder(ChildrenOrderOption order) { childrenOrder = order; }
    void SetItemSize(engine::Vec2 itemSize) { size = itemSize; }
    void SetViewPadding(engine::ui::RectOffset padding) { viewPadding = padding; }

    // --- reading ---
    int Count() const { return int(data.size()); }
    engine::Vec2 CurSize() const { return curSize; }
    int ShowingCount() const { return showingCount; }
    int PoolCount() const { return int(pool.size()); }
    bool IsShowing(int idx) const { return idx >= 0 && idx < int(showing.size()) && showing[idx].Get(); }
    engine::ui::RectTransform* Holder() const { return holder.Get(); }
    // The name item views are named after: the sample's, or the template's when there is no sample.
    const std::string& TemplateName() const {
        if (TObj* p = prefab.Get()) return p->GetObject().Name();
        return prefabTemplate;
    }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override { SetIsLoadFinished(false); }

    // Lays the current entries out again (for a changed item size or mask): as Init, keeping them.
    void Resize();
    virtual TObj* Get(engine::ui::RectTransform* parent);
    virtual void Return(TObj* obj);
    // Configuration check before the entries are laid out; throws with a message saying what is wrong.
    virtual void Validate() {}

    virtual engine::Vec2 LeftTopPosition(int index) const = 0;
    virtual engine::Rect RectForIndex(int index) const = 0;
    virtual engine::Vec2 TotalSize(int count) = 0;
    virtual void InitObj(TObj& obj, const TData& entry) = 0;
    virtual void ReleaseObj(TObj& obj, const TData& entry) = 0;

    bool IsInitialized() const { return initialized; }

    engine::Weak<engine::ui::RectTransform> thisRectTm;
    engine::Weak<engine::ui::RectTransform> maskRectTm;
    engine::Weak<TObj> prefab;
    std::string prefabTemplate;
    engine::Weak<engine::ui::LayoutElement> layoutElement;

  private:
    bool thisRectTmIsHolder = false;
    bool resizableMaskSize = false;
    engine::Vec2 maxMaskRectSize{};
    ChildrenOrderOption childrenOrder = ChildrenOrderOption::None;

  protected:
    engine::Vec2 size{100.0f, 100.0f};
    engine::ui::RectOffset viewPadding{};
    std::vector<TData> data;  // the layout's own copy of the entries

  private:
    void LayOut();  // the shared tail of Init and Resize
    void ReleaseAll();
    void Show(int i);
    void Hide(int i);
    void OrderChildren();
    void Name(engine::Object& view, int i);

    engine::Vec2 curSize{};
    std::vector<engine::Weak<TObj>> pool;
    std::vector<engine::Weak<TObj>> showing;  // by entry index; empty where the entry is not shown
    int showingCount = 0;
    std::vector<int> showList, hideList;
    engine::Weak<engine::ui::RectTransform> holder;
    fmt::memory_buffer nameBuffer;  // reused, so naming a view needs no memory once it has grown
    bool initialized = false;
};

// ---------------------------------------------------------------- ReusableLayout<TObj, TData>

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Awake() {
    // Reported when the scene is built, not when the list first scrolls.
    const std::string who = engine::DescribeComponent(*this);
    if (!thisRectTm) throw std::runtime_error(who + ": no content rectangle (thisRectTm)");
    if (!maskRectTm) throw std::runtime_error(who + ": no mask rectangle (maskRectTm)");
    if (prefabTemplate.empty()) throw std::runtime_error(who + ": no item template");
    if (!GetEngine().HasTemplate(prefabTemplate))
        throw std::runtime_error(who + ": item template \"" + prefabTemplate + "\" is not registered");
    if (!prefab && !thisRectTmIsHolder)
        throw std::runtime_error(who + ": no sample item view (prefab) to hold the views beside");
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Start() {
    if (thisRectTmIsHolder) {
        holder = thisRectTm;
        return;
    }
    if (engine::ui::RectTransform* old = holder.Get()) GetEngine().Destroy(&old->GetObject());
    TObj* sample = prefab.Get();
    engine::Object* parent = sample ? sample->GetObject().Parent() : nullptr;
    if (!parent) return;  // reported by Awake
    engine::ui::RectTransform& h = engine::ui::CreateUiObject(*parent, "Holder(" + TemplateName() + ")");
    h.Stretch();
    holder = engine::WeakOf(&h);
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Init(const std::vector<TData>& entries) {
    Validate();
    ReleaseAll();
    data = entries;
    initialized = true;
    LayOut();
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Resize() {
    Validate();
    ReleaseAll();
    LayOut();
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::LayOut() {
    showing.assign(data.size(), {});
    showingCount = 0;
    curSize = TotalSize(int(data.size()));
    if (engine::ui::RectTransform* content = thisRectTm.Get()) {
        content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
        content->GetObject().SetLocalScale({1.0f, 1.0f});
        content->sizeDelta = curSize;
    }
    if (resizableMaskSize)
        if (engine::ui::RectTransform* mask = maskRectTm.Get())
            mask->SetSize({std::clamp(curSize.x, 0.0f, std::max(0.0f, maxMaskRectSize.x)),
                           std::clamp(curSize.y, 0.0f, std::max(0.0f, maxMaskRectSize.y))});
    if (TObj* sample = prefab.Get()) sample->GetObject().SetActive(false);
    if (engine::ui::LayoutElement* element = layoutElement.Get()) {
        element->minWidth = element->preferredWidth = curSize.x;
        element->minHeight = element->preferredHeight = curSize.y;
    }
    SetIsLoadFinished(false);
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::ReleaseAll() {
    for (size_t i = 0; i < showing.size(); ++i) {
        TObj* view = showing[i].Get();
        showing[i].Reset();
        if (!view) continue;
        ReleaseObj(*view, data[i]);
        Return(view);
    }
    showingCount = 0;
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::LateUpdate() {
    if (!initialized) return;
    engine::ui::RectTransform* content = thisRectTm.Get();
    engine::ui::RectTransform* mask = maskRectTm.Get();
    if (!content || !mask || !holder) return;
    showList.clear();
    hideList.clear();
    engine::Rect m;
    const bool measurable = MaskInContent(content->WorldRect(), mask->WorldRect(), curSize, m);
    const int n = int(data.size());
    for (int i = 0; i < n; ++i) {
        if (showing[i].RawUnchecked() && !showing[i].Get()) {  // destroyed from outside: forget it
            showing[i].Reset();
            --showingCount;
        }
        const bool shown = showing[i].RawUnchecked() != nullptr;
        const bool inSight = measurable && IsOverlap(Grow(RectForIndex(i), viewPadding), m);
        if (shown && !inSight)
            hideList.push_back(i);
        else if (!shown && inSight)
            showList.push_back(i);
    }
    // Hiding first lets the entries coming into sight take the views just freed.
    for (int i : hideList) Hide(i);
    for (int i : showList) Show(i);
    OrderChildren();
    SetIsLoadFinished(true);
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Show(int i) {
    TObj* view = Get(holder.Get());
    engine::Object& o = view->GetObject();
    engine::ui::RectTransform& r = engine::ui::RectTransform::Require(o);
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 1.0f};
    o.SetLocalScale({1.0f, 1.0f});
    r.sizeDelta = size;
    r.anchoredPosition = LeftTopPosition(i);
    Name(o, i);
    try {
        InitObj(*view, data[size_t(i)]);
    } catch (...) {
        Return(view);  // keep the view accounted for; the entry is tried again next frame
        throw;
    }
    showing[size_t(i)] = engine::WeakOf(view);
    ++showingCount;
    if (IsShowing(i - 1)) o.SetAsLastSibling();
    if (IsShowing(i + 1)) o.SetAsFirstSibling();
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Hide(int i) {
    TObj* view = showing[size_t(i)].Get();
    showing[size_t(i)].Reset();
    --showingCount;
    if (!view) return;
    ReleaseObj(*view, data[size_t(i)]);
    Return(view);
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Name(engine::Object& view, int i) {
    nameBuffer.clear();
    if constexpr (fmt::is_formattable<TData>::value)
        fmt::format_to(std::back_inserter(nameBuffer), "{}({})", TemplateName(), data[size_t(i)]);
    else  // an entry with no text form is named by its index
        fmt::format_to(std::back_inserter(nameBuffer), "{}({})", TemplateName(), i);
    view.SetName(std::string_view(nameBuffer.data(), nameBuffer.size()));
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::OrderChildren() {
    if (childrenOrder == ChildrenOrderOption::None) return;
    for (const engine::Weak<TObj>& w : showing) {
        TObj* view = w.Get();
        if (!view) continue;
        if (childrenOrder == ChildrenOrderOption::Forward)
            view->GetObject().SetAsLastSibling();
        else
            view->GetObject().SetAsFirstSibling();
    }
}

template <class TObj, class TData>
TObj* ReusableLayout<TObj, TData>::Get(engine::ui::RectTransform* parent) {
    TObj* view = nullptr;
    while (!view && !pool.empty()) {  // views destroyed from outside are passed over
        view = pool.front().Get();
        pool.erase(pool.begin());
    }
    if (!view) {
        engine::Object& copy =
            BuildCopy(GetEngine(), prefabTemplate, parent ? &parent->GetObject() : nullptr);
        view = copy.GetComponent<TObj>();
        if (!view) {
            GetEngine().Destroy(&copy);
            ThrowNoView(prefabTemplate);
        }
    }
    view->GetObject().SetActive(true);
    return view;
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Return(TObj* obj) {
    pool.push_back(engine::WeakOf(obj));
    obj->GetObject().SetActive(false);
}

template <class TObj, class TData>
void ReusableLayout<TObj, TData>::Enable(bool isEnable) {
    if (engine::ui::RectTransform* content = thisRectTm.Get()) content->GetObject().SetActive(isEnable);
    if (engine::ui::RectTransform* mask = maskRectTm.Get()) mask->GetObject().SetActive(isEnable);
}

template <class TObj, class TData>
std::vector<TObj*> ReusableLayout<TObj, TData>::GetShowingList() const {
    std::vector<TObj*> out;
    out.reserve(size_t(showingCount));
    for (const engine::Weak<TObj>& w : showing)
        if (TObj* view = w.Get()) out.push_back(view);
    return out;
}

template <class TObj, class TData>
engine::Object& ReusableLayout<TObj, TData>::GetShowingObj(int idx) const {
    if (!IsShowing(idx)) ThrowNotShown(idx);
    return showing[size_t(idx)].Get()->GetObject();
}

template <class TObj, class TData>
engine::Rect ReusableLayout<TObj, TData>::GetWorldRect(int index) const {
    const engine::Rect r = RectForIndex(index);
    const engine::ui::RectTransform* content = thisRectTm.Get();
    if (!content) return r;
    // Layout units scaled to world units, so the rectangle is right on screens of any size.
    const engine::ui::UiPlacement p = content->Placement();
    const engine::Rect world = p.WorldRect();
    return {world.x + r.x * p.scale.x, world.y + world.h + r.y * p.scale.y, r.w * p.scale.x, r.h * p.scale.y};
}

}  // namespace Nadir::Lib::UI::Common
