/*
 * Drives the family of components that switch one aspect of an object on or off, such as its
 * visibility, colour, size or sprite. A common test runs every entry of a table through the same
 * sequence, and separate tests then cover inverted switching, destroyed objects, missing
 * references, nested groups and defaults taken from the object. Objects are made under one canvas
 * in a real engine, and frames are run where a destruction has to take effect. Errors are observed
 * through the engine's log listeners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui.h"
#include "lib/ui/on_off.h"

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using namespace Nadir::Lib::UI::Common;
namespace ui = engine::ui;

namespace {

// The engine is declared before the canvas because members are initialised in that order and
// creating the canvas needs it.
struct OnOffFixture : ::testing::Test {
    Engine e;
    ui::Canvas& canvas = ui::CreateCanvas(e, "Canvas");
    // The object comes with a rectangle, so size tests need not add one.
    Object& Ui(std::string name) {
        return ui::CreateUiObject(canvas.GetObject(), std::move(name)).GetObject();
    }
};

// One member of the family set up on a fresh object, with a way to read the aspect it switches.
struct Member {
    const char* name;
    // Takes the fixture as well as the object, because some members need further objects to
    // switch.
    std::function<OnOffBase&(OnOffFixture&, Object&)> make;
    // Turns the switched aspect into text, so that one test can compare states of very different
    // kinds.
    std::function<std::string(Object&)> look;
};

std::string ColorText(Color c) {
    // Only red and alpha are included, so a change in green or blue alone would go unnoticed.
    return std::to_string(c.r) + "," + std::to_string(c.a);
}

// In each entry the image or button is added before Reset, since Reset takes its reference from
// what is already on the object.
std::vector<Member> Family() {
    return {
        {"ActiveSelf",
         [](OnOffFixture&, Object& o) -> OnOffBase& { return o.AddComponent<OnOffActiveSelf>(); },
         [](Object& o) { return std::string(o.ActiveSelf() ? "shown" : "hidden"); }},
        {"Button",
         [](OnOffFixture&, Object& o) -> OnOffBase& {
             o.AddComponent<ui::Image>();
             o.AddComponent<ui::Button>();
             auto& w = o.AddComponent<OnOffButton>();
             w.Reset();
             return w;
         },
         [](Object& o) { return std::string(o.GetComponent<ui::Button>()->Interactable() ? "on" : "off"); }},
        {"Color",
         [](OnOffFixture&, Object& o) -> OnOffBase& {
             o.AddComponent<ui::Image>();
             auto& w = o.AddComponent<OnOffColor>();
             w.Reset();
             return w;
         },
         [](Object& o) { return ColorText(o.GetComponent<ui::Image>()->color); }},
        {"Objects",
         [](OnOffFixture& f, Object& o) -> OnOffBase& {
             auto& w = o.AddComponent<OnOffObjects>();
             // Each list gets one object of its own, so the text reads "10" when on and "01" when
             // off.
             w.SetOnObjs({&f.Ui("on")});
             w.SetOffObjs({&f.Ui("off")});
             return w;
         },
         [](Object& o) {
             auto& w = *o.GetComponent<OnOffObjects>();
             return std::string(w.OnObjsList()[0]->ActiveSelf() ? "1" : "0") +
                    (w.OffObjsList()[0]->ActiveSelf() ? "1" : "0");
         }},
        {"Group",
         [](OnOffFixture& f, Object& o) -> OnOffBase& {
             auto& w = o.AddComponent<OnOffGroup>();
             // The group is watched through its member's object, which shows that the call was
             // passed on; the group's own object is not read.
             w.SetOnOffs({&f.Ui("member").AddComponent<OnOffActiveSelf>()});
             return w;
         },
         [](Object& o) {
             return std::string(o.GetComponent<OnOffGroup>()->OnOffs()[0]->GetObject().ActiveSelf() ? "1"
                                                                                                    : "0");
         }},
        {"ImageMaterial",
         [](OnOffFixture&, Object& o) -> OnOffBase& {
             o.AddComponent<ui::Image>();
             auto& w = o.AddComponent<OnOffImageMaterial>();
             w.Reset();
             w.SetMaterialOn("lit");
             w.SetMaterialOff("grey");
             return w;
         },
         [](Object& o) { return o.GetComponent<ui::Image>()->material; }},
        {"Size",
         [](OnOffFixture&, Object& o) -> OnOffBase& {
             auto& w = o.AddComponent<OnOffSize>();
             w.Reset();
             // Reset gives both states the rectangle's current size, so two different sizes are
             // set here or on and off would look alike.
             w.SetSizeOn({200, 80});
             w.SetSizeOff({100, 40});
             return w;
         },
         [](Object& o) { return std::to_string(o.GetComponent<ui::RectTransform>()->Size().x); }},
        {"Sprite",
         [](OnOffFixture&, Object& o) -> OnOffBase& {
             auto& w = o.AddComponent<OnOffSprite>();
             w.SetImage(&o.AddComponent<ui::Image>());
             w.SetOpen("open.svg");
             w.SetClose("close.svg");
             return w;
         },
         [](Object& o) { return o.GetComponent<ui::Image>()->sprite; }},
    };
}

using OnOffFamily = OnOffFixture;

// One object is switched by On and Off, the other by OnOff with a flag, and their looks must agree
// at each step. The check that on and off differ keeps a member that does nothing from passing.
TEST_F(OnOffFamily, OnAndOffAreOnOffTrueAndFalseAndLookDifferent) {
    for (const Member& m : Family()) {
        Object& a = Ui(std::string(m.name) + "A");
        Object& b = Ui(std::string(m.name) + "B");
        OnOffBase& wa = m.make(*this, a);
        OnOffBase& wb = m.make(*this, b);
        wa.On();
        wb.OnOff(true);
        std::string on = m.look(a);
        EXPECT_EQ(on, m.look(b)) << m.name;
        wa.Off();
        wb.OnOff(false);
        std::string off = m.look(a);
        EXPECT_EQ(off, m.look(b)) << m.name;
        EXPECT_NE(on, off) << m.name;
        wa.On();
        // Going back to on shows that switching off did not lose what on should look like.
        EXPECT_EQ(m.look(a), on) << m.name << " switches back";
    }
}

TEST_F(OnOffFamily, ActiveSelfWithActiveByOnFalseShowsWhenOff) {
    Object& o = Ui("o");
    auto& w = o.AddComponent<OnOffActiveSelf>();
    // This inverts the meaning: on now hides the object and off shows it.
    w.SetActiveByOn(false);
    w.OnOff(true);
    EXPECT_FALSE(o.ActiveSelf());
    w.OnOff(false);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST_F(OnOffFamily, ActiveSelfIgnoresCallsOnceItsObjectIsDestroyed) {
    Object& o = Ui("o");
    auto& w = o.AddComponent<OnOffActiveSelf>();
    // The starting values are the opposite of what is expected, so the test fails if the probe
    // never runs.
    bool seen = false, activeAfter = true;
    // Gives the test a moment inside the destruction, when the object can still be read but the
    // component already counts as destroyed.
    struct Probe : engine::Component {
        std::function<void()> fn;
        void OnDestroy() override { fn(); }
    };
    o.AddComponent<Probe>().fn = [&] {
        seen = w.Destroyed();
        w.OnOff(true);  // would show the dying object if it were not ignored
        activeAfter = w.GetObject().ActiveSelf();
    };
    // The object is hidden first, so a call that was wrongly obeyed would show up as active.
    o.SetActive(false);
    e.Destroy(&o);
    e.Frame(1 / 60.f);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(activeAfter);
}

TEST_F(OnOffFamily, SpriteWithoutACloseSpriteHidesTheImageWhenOff) {
    Object& o = Ui("o");
    auto& img = o.AddComponent<ui::Image>();
    auto& w = o.AddComponent<OnOffSprite>();
    w.SetImage(&img);
    w.SetOpen("star.svg");
    w.Off();
    // With no sprite for off, the image itself is disabled, so On has to enable it again as well
    // as set the sprite.
    EXPECT_FALSE(img.Enabled());
    EXPECT_EQ(img.sprite, "");
    w.On();
    EXPECT_TRUE(img.Enabled());
    EXPECT_EQ(img.sprite, "star.svg");
    // Without an image nothing happens, and nothing is reported.
    auto& bare = Ui("bare").AddComponent<OnOffSprite>();
    bare.SetOpen("star.svg");
    bare.On();
}

TEST_F(OnOffFamily, ObjectsSwitchOnObjsFirstAndSkipDeadOnes) {
    Object& both = Ui("both");
    Object& gone = Ui("gone");
    auto& w = Ui("w").AddComponent<OnOffObjects>();
    // The same object is in both lists to make the order visible. On shows it as an on object and
    // then hides it as an off object; Off hides it first and then shows it.
    w.SetOnObjs({&both, &gone, nullptr});
    w.SetOffObjs({&both});
    e.Destroy(&gone);
    // The frame completes the destruction, so the list now holds a dead entry beside the null one.
    e.Frame(1 / 60.f);
    w.On();
    EXPECT_FALSE(both.ActiveSelf());  // the OffObjs pass came last
    w.Off();
    EXPECT_TRUE(both.ActiveSelf());
}

TEST_F(OnOffFamily, GroupInAGroupSwitchesTheWholeTreeInOrder) {
    std::vector<std::string> order;
    struct Probe : OnOffBase {
        std::vector<std::string>* order = nullptr;
        std::string tag;
        // Records the call instead of switching anything, so the order can be read from the list
        // afterwards.
        void OnOff(bool isOn) override { order->push_back(tag + (isOn ? "+" : "-")); }
    };
    auto probe = [&](std::string tag) -> Probe& {
        auto& p = Ui(tag).AddComponent<Probe>();
        p.order = &order;
        // The tag is moved only here, after its last use as the object's name.
        p.tag = std::move(tag);
        return p;
    };
    Probe& a = probe("a");
    Probe& b = probe("b");
    Probe& c = probe("c");
    auto& inner = Ui("inner").AddComponent<OnOffGroup>();
    inner.SetOnOffs({&b, &c});
    auto& outer = Ui("outer").AddComponent<OnOffGroup>();
    // The inner group stands in the middle of the walk, so its members b and c come after a, and
    // the null entry adds nothing.
    outer.SetOnOffs({&a, &inner, nullptr});
    outer.Off();
    outer.On();
    EXPECT_EQ(order, (std::vector<std::string>{"a-", "b-", "c-", "a+", "b+", "c+"}));
}

TEST_F(OnOffFamily, AGroupThatContainsItselfDoesNotRecurseForever) {
    Object& shown = Ui("shown");
    auto& member = shown.AddComponent<OnOffActiveSelf>();
    auto& g1 = Ui("g1").AddComponent<OnOffGroup>();
    auto& g2 = Ui("g2").AddComponent<OnOffGroup>();
    // The member comes after g2, so hiding it also proves that g1 carries on with its list once
    // the loop has been cut.
    g1.SetOnOffs({&g2, &member});
    g2.SetOnOffs({&g1});
    int errors = 0;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view) {
        if (l == engine::log::Level::Error) ++errors;
    });
    // The walk goes from g1 to g2 and back to g1, where the second entry is refused with one
    // error.
    g1.Off();
    engine::log::RemoveListener(id);
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_EQ(errors, 1);
    // A mark left set by the first walk would make this call be refused too. The listener is
    // already gone, so errors logged here are not counted.
    g1.On();  // and it still works afterwards
    EXPECT_TRUE(shown.ActiveSelf());
}

TEST_F(OnOffFamily, ResetTakesTheAuthoringDefaultsFromItsObject) {
    Object& o = Ui("o");
    auto& img = o.AddComponent<ui::Image>();
    img.color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto& button = o.AddComponent<ui::Button>();
    auto* rect = o.GetComponent<ui::RectTransform>();
    // Distinct numbers are used so that the sizes below can only have come from this rectangle.
    rect->sizeDelta = {320, 90};

    auto& ob = o.AddComponent<OnOffButton>();
    ob.Reset();
    EXPECT_EQ(ob.Button(), &button);

    auto& oc = o.AddComponent<OnOffColor>();
    EXPECT_EQ(oc.ColorOn(), Color(1, 1, 1, 1));
    EXPECT_EQ(oc.ColorOff(), Color(0.5f, 0.5f, 0.5f, 1));
    oc.Reset();
    EXPECT_EQ(oc.Graphic(), &img);
    EXPECT_EQ(oc.ColorOn(), img.color);
    // Reset copies the graphic's colour only into the on state; the off state keeps its default
    // grey.
    EXPECT_EQ(oc.ColorOff(), Color(0.5f, 0.5f, 0.5f, 1));

    auto& om = o.AddComponent<OnOffImageMaterial>();
    om.Reset();
    EXPECT_EQ(om.Image(), &img);

    auto& os = o.AddComponent<OnOffSize>();
    os.Reset();
    EXPECT_EQ(os.Rect(), rect);
    EXPECT_EQ(os.SizeOn(), (Vec2{320, 90}));
    // Both sizes start equal, so switching changes nothing until one of them is edited.
    EXPECT_EQ(os.SizeOff(), (Vec2{320, 90}));

    // Without a graphic the colours stay as they were.
    auto& bare = Ui("bare").AddComponent<OnOffColor>();
    bare.SetColorOn(Color(0, 1, 0, 1));
    bare.Reset();
    EXPECT_EQ(bare.Graphic(), nullptr);
    EXPECT_EQ(bare.ColorOn(), Color(0, 1, 0, 1));
}

TEST_F(OnOffFamily, SizeSetsTheRectanglesSizeWithItsAnchors) {
    auto& r = ui::CreateUiObject(canvas.GetObject(), "r");
    r.anchorMin = {0, 0};
    // On a stretched axis the parent's width is part of the size, so the test checks the resulting
    // Size rather than sizeDelta.
    r.anchorMax = {1, 0};  // stretched across the width
    auto& w = r.GetObject().AddComponent<OnOffSize>();
    w.Reset();
    w.SetSizeOn({500, 60});
    w.On();
    EXPECT_NEAR(r.Size().x, 500, 1e-3);
    EXPECT_NEAR(r.Size().y, 60, 1e-3);
}

TEST_F(OnOffFamily, MissingReferencesSkipTheSwitchAndSaySo) {
    std::vector<std::string> errors;
    int id = engine::log::AddListener([&](engine::log::Level l, std::string_view, std::string_view m) {
        if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    // No reference is set and Reset is not called, so each of these three has nothing to switch
    // and logs one error.
    Ui("a").AddComponent<OnOffButton>().On();
    Ui("b").AddComponent<OnOffColor>().On();
    Ui("c").AddComponent<OnOffImageMaterial>().On();
    Object& d = e.CreateObject("d");  // not a UI object: no rectangle to take
    auto& size = d.AddComponent<OnOffSize>();
    size.Reset();
    size.On();
    engine::log::RemoveListener(id);
    // Four errors for four switches means that the Reset above, which found no rectangle, logged
    // nothing itself.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("button"), std::string::npos);
    EXPECT_NE(errors[3].find("rectangle"), std::string::npos);
}

TEST_F(OnOffFamily, OnAndOffCanBeBoundToAButton) {
    Object& target = Ui("target");
    auto& w = target.AddComponent<OnOffActiveSelf>();
    auto& button = Ui("button").AddComponent<ui::Button>();
    // Off takes no arguments and so fits a click directly. Binding it through the base class works
    // for any member of the family.
    button.onClick.Subscribe(engine::BindWeak(&w, &OnOffBase::Off));
    button.onClick.Invoke();
    EXPECT_FALSE(target.ActiveSelf());
}

}  // namespace
