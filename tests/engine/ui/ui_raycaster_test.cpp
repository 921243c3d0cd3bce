// The UI hit test: the enabled canvases kept as a list, and one walk of the UI trees per frame
// shared by everything that asks what lies under the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/ui_raycaster.h"
#include "ui_fixture.h"

using engine::Object;
using engine::Vec2;
using namespace engine::ui;

namespace {

constexpr float kHitFrameDt = 1.0f / 60.0f;

// Runs an action from its Update on one frame (before the askers created after it).
class HitFrameAction : public engine::Component {
  public:
    int atFrame = -1;
    std::function<void()> action;

  protected:
    void Update() override {
        if (GetEngine().GetTime().frameCount == atFrame && action) action();
    }
};

// Asks, from its Update, what the board asks: is the pointer over the UI, and over what.
class HitAskerProbe : public engine::Component {
  public:
    std::vector<bool> over;
    std::vector<Object*> hits;

  protected:
    void Update() override {
        engine::Engine& e = GetEngine();
        over.push_back(IsPointerOverUI(e, 0));
        if (EventSystem* events = e.GetModule<EventSystem>()) over.push_back(events->IsPointerOverUI(0));
        hits.push_back(UiRaycaster::Of(e)->PointerHit(0));
    }
};

// An engine with input and the event system, the reference screen and one canvas.
struct HitTestScene {
    engine::Engine e;
    engine::Input& input = e.AddModule<engine::Input>();
    EventSystem& events = e.AddModule<EventSystem>(e);
    Canvas& canvas = CreateCanvas(e, "Canvas");
    ui_test::Journal journal;

    HitTestScene() { input.SetScreenSize(1080, 1920); }

    UiRaycaster& Raycaster() { return *UiRaycaster::Of(e); }
    Image& ImageAt(Object& parent, std::string name, engine::Rect area) {
        auto& r = ui_test::PlaceTopLeft(CreateUiObject(parent, std::move(name)), area);
        return r.GetObject().AddComponent<Image>();
    }
    void Record(Object& o, std::string tag) {
        o.AddComponentWith<ui_test::EventRecorder>([&](ui_test::EventRecorder& r) {
            r.journal = &journal;
            r.tag = std::move(tag);
        });
    }
    HitFrameAction& ActionAt(int frame, std::function<void()> action) {
        return e.CreateObject("action").AddComponentWith<HitFrameAction>([&](HitFrameAction& a) {
            a.atFrame = frame;
            a.action = std::move(action);
        });
    }
    HitAskerProbe& Asker() { return e.CreateObject("asker").AddComponent<HitAskerProbe>(); }
    int NextFrame() const { return e.GetTime().frameCount + 1; }
    // Runs a frame and returns how many walks of the UI trees it made.
    uint64_t Frame() {
        uint64_t before = Raycaster().WalkCount();
        e.Frame(kHitFrameDt);
        return Raycaster().WalkCount() - before;
    }
};

TEST(UiHitSharing, SeveralAskersOfAFrameShareOneWalk) {
    struct Case {
        const char* what;
        std::function<void(engine::Input&)> pointer;
        bool over;
        uint64_t walksPerFrame;
    };
    const Case cases[] = {
        {"a finger held on a widget", [](engine::Input& i) { i.QueuePress({100, 100}); }, true, 1},
        {"a finger held over nothing", [](engine::Input& i) { i.QueuePress({900, 1800}); }, false, 1},
        {"a mouse resting on a widget",
         [](engine::Input& i) { i.QueueMove({100, 100}, engine::PointerSource::Mouse); }, true, 1},
        {"no pointer on the screen", [](engine::Input&) {}, false, 0},
    };
    for (const Case& c : cases) {
        HitTestScene s;
        Image& panel = s.ImageAt(s.canvas.GetObject(), "panel", {0, 0, 500, 500});
        HitAskerProbe& first = s.Asker();
        HitAskerProbe& second = s.Asker();
        c.pointer(s.input);
        s.Frame();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Frame(), c.walksPerFrame) << c.what << ", frame " << i;
        ASSERT_FALSE(first.over.empty());
        for (bool b : first.over) EXPECT_EQ(b, c.over) << c.what;
        EXPECT_EQ(first.over, second.over) << c.what;
        EXPECT_EQ(first.hits.back(), c.over ? &panel.GetObject() : nullptr) << c.what;
        EXPECT_EQ(s.events.HoveredObject(), c.over ? &panel.GetObject() : nullptr) << c.what;
    }
}

TEST(UiHitSharing, AFingerSlidingEveryFrameStillWalksOncePerFrame) {
    HitTestScene s;
    Image& a = s.ImageAt(s.canvas.GetObject(), "a", {0, 0, 500, 500});
    Image& b = s.ImageAt(s.canvas.GetObject(), "b", {500, 0, 500, 500});
    HitAskerProbe& asker = s.Asker();
    s.input.QueuePress({100, 100});
    s.Frame();
    for (int i = 0; i < 6; ++i) {
        const bool onA = i % 2 == 1;
        s.input.QueueMove({onA ? 100.0f : 600.0f, 100.0f + float(i)});
        // The move's own walk is the frame's walk: nothing was called between it and the hover.
        EXPECT_EQ(s.Frame(), 1u) << i;
        EXPECT_EQ(asker.hits.back(), onA ? &a.GetObject() : &b.GetObject()) << i;
    }
}

// A canvas that appears in the middle of a frame is seen by the askers after it in that frame, as a
// fresh walk would see it.
TEST(UiHitSharing, ACanvasEnabledOrDisabledMidFrameIsSeenByTheAskersAfterIt) {
    struct Case {
        const char* what;
        std::function<void(Canvas&)> before, during;
        bool overBefore;
    };
    const Case cases[] = {
        {"canvas enabled", [](Canvas& c) { c.SetEnabled(false); }, [](Canvas& c) { c.SetEnabled(true); },
         false},
        {"canvas object activated", [](Canvas& c) { c.GetObject().SetActive(false); },
         [](Canvas& c) { c.GetObject().SetActive(true); }, false},
        {"canvas disabled", [](Canvas&) {}, [](Canvas& c) { c.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        HitTestScene s;
        Canvas& popup = CreateCanvas(s.e, "Popup", 5);
        Image& cover = s.ImageAt(popup.GetObject(), "cover", {0, 0, 1080, 1920});
        s.Record(cover.GetObject(), "cover");
        c.before(popup);
        const int at = s.NextFrame() + 2;
        s.ActionAt(at, [&] { c.during(popup); });
        HitAskerProbe& asker = s.Asker();
        s.input.QueuePress({900, 1800});
        s.Frame();
        s.Frame();
        EXPECT_EQ(asker.over.back(), c.overBefore) << c.what;
        EXPECT_EQ(s.Frame(), 2u) << c.what;  // the hover's walk, then the asker's after the change
        EXPECT_EQ(asker.over.back(), !c.overBefore) << c.what;
        EXPECT_EQ(asker.hits.back(), c.overBefore ? nullptr : &cover.GetObject()) << c.what;
        // The next hover enters or leaves the cover; its handler may change the UI, so the asker
        // after it walks again. Then the frames are quiet.
        EXPECT_EQ(s.Frame(), 2u) << c.what;
        EXPECT_EQ(s.events.HoveredObject(), c.overBefore ? nullptr : &cover.GetObject()) << c.what;
        EXPECT_EQ(s.journal, c.overBefore ? (ui_test::Journal{"cover.Enter", "cover.Down", "cover.Exit"})
                                          : (ui_test::Journal{"cover.Enter"}))
            << c.what;
        EXPECT_EQ(s.Frame(), 1u) << c.what;
    }
}

// The widget under a still finger goes away; the next asker finds the one below it.
TEST(UiHitSharing, AWidgetThatStopsCatchingThePointerIsNoLongerTheHit) {
    struct Case {
        const char* what;
        bool betweenFrames;
        std::function<void(HitTestScene&, Image& top)> spoil;
    };
    const Case cases[] = {
        {"destroyed between frames", true, [](HitTestScene& s, Image& top) { s.e.Destroy(&top.GetObject()); }},
        {"destroyed in the frame", false, [](HitTestScene& s, Image& top) { s.e.Destroy(&top.GetObject()); }},
        {"its layer destroyed in the frame", false,
         [](HitTestScene& s, Image& top) { s.e.Destroy(top.GetObject().Parent()); }},
        {"its graphic destroyed in the frame", false, [](HitTestScene& s, Image& top) { s.e.Destroy(&top); }},
        {"no longer a target", false, [](HitTestScene&, Image& top) { top.raycastTarget = false; }},
        {"deactivated in the frame", false, [](HitTestScene&, Image& top) { top.GetObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        HitTestScene s;
        Image& below = s.ImageAt(s.canvas.GetObject(), "below", {0, 0, 1080, 1920});
        auto& layer = ui_test::PlaceTopLeft(CreateUiObject(s.canvas.GetObject(), "layer"), {0, 0, 1080, 1920});
        Image& top = s.ImageAt(layer.GetObject(), "top", {0, 0, 500, 500});
        s.Record(below.GetObject(), "below");
        const int at = s.NextFrame() + 2;
        if (!c.betweenFrames) s.ActionAt(at, [&] { c.spoil(s, top); });
        HitAskerProbe& asker = s.Asker();
        s.input.QueuePress({100, 100});
        s.Frame();
        s.Frame();
        ASSERT_EQ(asker.hits.back(), &top.GetObject()) << c.what;
        if (c.betweenFrames) c.spoil(s, top);
        s.Frame();
        EXPECT_EQ(asker.hits.back(), &below.GetObject()) << c.what;
        EXPECT_TRUE(asker.over.back()) << c.what;
        s.Frame();
        EXPECT_EQ(s.events.HoveredObject(), &below.GetObject()) << c.what;
        EXPECT_EQ(s.journal, (ui_test::Journal{"below.Enter"})) << c.what;
    }
}

// ---------------------------------------------------------------- the same hits as a scene walk

// A scene of several canvases, some at the top of the scene and some under plain objects, some
// sharing a sort order, one under another UI tree (so not a root), with overlapping widgets, labels,
// masks, disabled canvases and inactive objects. Built the same way from the same seed, it has the
// same object ids in every engine.
struct CanvasScene {
    std::vector<Object*> plain;
    std::vector<Canvas*> canvases;
    std::vector<Object*> widgets;
};

CanvasScene BuildCanvasScene(engine::Engine& e, uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return int(rng() % uint32_t(n)); };
    auto area = [&] {
        float w = float(100 + pick(700)), h = float(100 + pick(1200));
        return engine::Rect{float(pick(1080 - int(w) + 1)), float(pick(1920 - int(h) + 1)), w, h};
    };
    CanvasScene s;
    for (int i = 0; i < 4; ++i) {
        Object* parent = i == 0 ? nullptr : s.plain[size_t(pick(int(s.plain.size())))];
        s.plain.push_back(&e.CreateObject("plain" + std::to_string(i), parent));
    }
    const int orders[] = {0, 0, 0, 3, -2, 3};
    for (int i = 0; i < 7; ++i) {
        Object* parent = nullptr;
        if (i == 6 && !s.widgets.empty())
            parent = s.widgets[size_t(pick(int(s.widgets.size())))];  // a canvas inside a UI tree
        else if (pick(2) == 0)
            parent = s.plain[size_t(pick(int(s.plain.size())))];
        Object& o = e.CreateObject("canvas" + std::to_string(i), parent);
        o.AddComponent<RectTransform>();
        Canvas& c = o.AddComponent<Canvas>();
        c.sortOrder = orders[pick(6)];
        s.canvases.push_back(&c);
        std::vector<Object*> tree{&o};
        for (int k = 0; k < 10; ++k) {
            Object& p = *tree[size_t(pick(int(tree.size())))];
            auto& r = ui_test::PlaceTopLeft(CreateUiObject(p, "w" + std::to_string(i) + "_" + std::to_string(k)),
                                            area());
            Object& w = r.GetObject();
            switch (pick(6)) {
                case 0:
                    w.AddComponent<Label>();
                    break;
                case 1:
                    w.AddComponent<Image>().raycastTarget = false;
                    break;
                case 2:
                    w.AddComponent<Image>();
                    w.AddComponent<RectMask>();
                    break;
                case 3:
                    break;  // a bare rectangle
                default:
                    w.AddComponent<Image>();
                    break;
            }
            if (pick(8) == 0) w.SetLocalScale({0.5f, 1.5f});
            tree.push_back(&w);
            s.widgets.push_back(&w);
        }
    }
    if (pick(2) == 0) s.canvases[size_t(pick(7))]->SetEnabled(false);
    s.plain[size_t(pick(4))]->SetActive(pick(3) != 0);
    return s;
}

// What a walk of the whole scene finds: every point of a grid, and the draw list's objects.
std::vector<uint64_t> SurveyHits(engine::Engine& e) {
    std::vector<uint64_t> out;
    for (float y = 10; y < 1920; y += 131)
        for (float x = 10; x < 1080; x += 89) {
            Object* o = RaycastUi(e, {x, y});
            out.push_back(o ? o->Id() : 0);
        }
    out.push_back(~0ull);
    for (const UiDrawItem& item : CollectUiDrawList(e)) out.push_back(item.objectId);
    return out;
}

TEST(UiHitOrder, TheCanvasListFindsWhatAWalkOfTheWholeSceneFinds) {
    using Change = std::function<void(engine::Engine&, CanvasScene&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"as built", [](engine::Engine&, CanvasScene&) {}},
        {"first canvas to the back of its siblings",
         [](engine::Engine&, CanvasScene& s) { s.canvases[0]->GetObject().SetAsLastSibling(); }},
        {"last canvas to the front of its siblings",
         [](engine::Engine&, CanvasScene& s) { s.canvases[5]->GetObject().SetAsFirstSibling(); }},
        {"sort orders changed",
         [](engine::Engine&, CanvasScene& s) {
             s.canvases[1]->sortOrder = 3;
             s.canvases[3]->sortOrder = 0;
         }},
        {"a canvas moved under a plain object",
         [](engine::Engine&, CanvasScene& s) { s.canvases[2]->GetObject().SetParent(s.plain[3]); }},
        {"a canvas disabled", [](engine::Engine&, CanvasScene& s) { s.canvases[4]->SetEnabled(false); }},
        {"every canvas enabled",
         [](engine::Engine&, CanvasScene& s) {
             for (Canvas* c : s.canvases) c->SetEnabled(true);
         }},
        {"a plain parent deactivated", [](engine::Engine&, CanvasScene& s) { s.plain[1]->SetActive(false); }},
        {"every plain object active",
         [](engine::Engine&, CanvasScene& s) {
             for (Object* o : s.plain) o->SetActive(true);
         }},
        {"a plain parent about to be destroyed", [](engine::Engine& e, CanvasScene& s) { e.Destroy(s.plain[2]); }},
        {"a canvas about to be destroyed",
         [](engine::Engine& e, CanvasScene& s) { e.Destroy(&s.canvases[0]->GetObject()); }},
        {"a widget's rectangle destroyed",
         [](engine::Engine& e, CanvasScene& s) { e.Destroy(s.widgets[3]->GetComponent<RectTransform>()); }},
    };
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // The scene walk: an engine without a raycaster finds its canvases by walking every object.
        engine::Engine walked;
        walked.AddModule<engine::Input>().SetScreenSize(1080, 1920);
        CanvasScene a = BuildCanvasScene(walked, seed);
        ASSERT_EQ(UiRaycaster::Of(walked), nullptr);
        // The canvas list, from the start of the scene ...
        engine::Engine listed;
        listed.AddModule<engine::Input>().SetScreenSize(1080, 1920);
        listed.AddModule<EventSystem>(listed);
        CanvasScene b = BuildCanvasScene(listed, seed);
        // ... and added after the canvases were enabled.
        engine::Engine late;
        late.AddModule<engine::Input>().SetScreenSize(1080, 1920);
        CanvasScene c = BuildCanvasScene(late, seed);
        UiRaycaster::Require(late);
        for (const auto& [what, change] : changes) {
            change(walked, a);
            change(listed, b);
            change(late, c);
            const std::vector<uint64_t> expected = SurveyHits(walked);
            EXPECT_EQ(SurveyHits(listed), expected) << "seed " << seed << ", " << what;
            EXPECT_EQ(SurveyHits(late), expected) << "seed " << seed << ", " << what;
        }
    }
}

TEST(UiHitOrder, EqualSortOrdersDrawAndCatchInSceneOrder) {
    HitTestScene s;
    Object& holder = s.e.CreateObject("holder");  // a plain object before the later canvases
    Canvas& back = CreateCanvas(s.e, "Back", 2);
    Canvas& front = CreateCanvas(s.e, "Front", 2);
    Object& nestedHost = s.e.CreateObject("nestedHost", &holder);
    nestedHost.AddComponent<RectTransform>();
    Canvas& underHolder = nestedHost.AddComponent<Canvas>();
    underHolder.sortOrder = 2;
    Image& b = s.ImageAt(back.GetObject(), "b", {0, 0, 300, 300});
    Image& f = s.ImageAt(front.GetObject(), "f", {0, 0, 300, 300});
    Image& h = s.ImageAt(nestedHost, "h", {0, 0, 300, 300});
    UiRaycaster& r = s.Raycaster();
    EXPECT_EQ(r.Raycast({10, 10}), &f.GetObject());
    EXPECT_EQ(r.RootCanvases(), (std::vector<Canvas*>{&s.canvas, &underHolder, &back, &front}));
    front.GetObject().SetAsFirstSibling();
    EXPECT_EQ(r.Raycast({10, 10}), &b.GetObject());
    back.GetObject().SetAsFirstSibling();  // the holder is now the last root: its canvas is on top
    EXPECT_EQ(r.Raycast({10, 10}), &h.GetObject());
    underHolder.SetEnabled(false);
    EXPECT_EQ(r.Raycast({10, 10}), &f.GetObject());
    EXPECT_EQ(r.EnabledCanvasCount(), 3u);
}

}  // namespace
