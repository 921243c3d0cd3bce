// A damage number's motion frame by frame, as the shipped template and spawner show it: where it
// stands, its text's scale and rise, its colour and fade, and when it goes back to the pool. The
// expected values were recorded from the numbers as each one stepped its own animator, so any change
// in how the numbers are stepped must leave every frame exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/anim/curve.h"
#include "game/ui/damage_ui.h"
#include "game/ui/damage_ui_animation.h"
#include "game/ui/hud_animations.h"
#include "game/ui/damage_ui_spanwer.h"
#include "hud_fixture.h"

using hud_test::HudScene;

namespace {

// One look at a number after a frame.
struct NumberLook {
    bool active;
    float x, y;           // the number's layout position
    float sx, sy;         // its text's scale
    float tx, ty;         // its text's layout position
    float r, g, b, a;     // its text's colour
};

NumberLook LookAt(const game::DamageUI& d) {
    const engine::Object& o = d.GetObject();
    const engine::Object& text = *o.Find("Text");
    const auto* rect = o.GetComponent<engine::ui::RectTransform>();
    const auto* textRect = text.GetComponent<engine::ui::RectTransform>();
    const engine::Color c = d.text->color;
    return {o.ActiveSelf(),
            rect->anchoredPosition.x, rect->anchoredPosition.y,
            text.LocalScale().x, text.LocalScale().y,
            textRect->anchoredPosition.x, textRect->anchoredPosition.y,
            c.r, c.g, c.b, c.a};
}

std::string Format(const NumberLook& l) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "{%d, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g, %.9g}",
                  int(l.active), l.x, l.y, l.sx, l.sy, l.tx, l.ty, l.r, l.g, l.b, l.a);
    return buf;
}

// The script: numbers made inside a frame and between frames, a heal, a stretch with game time
// stopped (as during the perk choice), uneven frames, and the first numbers reused once expired.
// Each frame records every number the spawner has made so far, in the order it made them.
std::vector<std::string> PlayScript() {
    HudScene h;
    h.Run(1);
    engine::random::InitState(11);
    game::DamageUISpanwer& spawner = *h.hud.damageNumbers;
    std::vector<game::DamageUI*> numbers;
    std::vector<std::string> out;
    auto frame = [&](float dt) {
        h.s.e.Frame(dt);
        numbers.clear();
        for (engine::Object* c : spawner.GetObject().Children())
            if (auto* d = c->GetComponent<game::DamageUI>()) numbers.push_back(d);
        std::string line;
        for (game::DamageUI* d : numbers) line += Format(LookAt(*d)) + ",";
        out.push_back(line);
    };
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(7, {100, 400}); });
    for (int i = 0; i < 5; ++i) frame(hud_test::kDt);
    h.Model().OnDamage.Raise(12, {300, 500});  // between frames
    h.Model().OnHeal.Raise(4, {0, 0});
    for (int i = 0; i < 6; ++i) frame(hud_test::kDt);
    h.s.e.GetTime().timeScale = 0.0f;
    for (int i = 0; i < 4; ++i) frame(hud_test::kDt);
    h.s.e.GetTime().timeScale = 1.0f;
    for (int i = 0; i < 10; ++i) frame(i % 3 == 0 ? 0.031f : 0.009f);
    for (int i = 0; i < 40; ++i) frame(hud_test::kDt);
    h.s.CallInFrame([&] {
        h.Model().OnDamage.Raise(3, {-50, 20});
        h.Model().OnDamage.Raise(4, {60, 90});
    });
    for (int i = 0; i < 55; ++i) frame(hud_test::kDt);
    return out;
}

#include "damage_number_motion_expected.inc"

TEST(DamageNumbers, EveryFrameOfANumbersLifeLooksAsRecorded) {
    const std::vector<std::string> got = PlayScript();
    if (std::getenv("CHAINPAW_RECORD_NUMBER_MOTION")) {
        for (const std::string& line : got) std::printf("    R\"(%s)\",\n", line.c_str());
        GTEST_SKIP() << "recorded";
    }
    const std::vector<std::string> expected(std::begin(kRecordedNumberMotion), std::end(kRecordedNumberMotion));
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "frame " << i;
}

TEST(DamageNumbers, TheSpawnersNumbersAreSteppedTogetherWithTheirAnimatorsAtRest) {
    HudScene h;
    h.Run(1);
    h.s.CallInFrame([&] {
        for (int i = 0; i < 3; ++i) h.Model().OnDamage.Raise(i + 1, {float(i) * 10, 0});
    });
    const game::DamageUIAnimation* shared = h.hud.damageNumbers->SharedAnimation();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Count(), 3u);
    for (engine::Object* c : h.hud.damageNumbers->GetObject().Children())
        EXPECT_FALSE(c->GetComponent<engine::Animator>()->Enabled());
}

// As an animator does: it stands still on a hidden object and starts over when shown again.
TEST(DamageNumbers, AHiddenNumberStandsStillAndStartsOverWhenShownAgain) {
    HudScene h;
    h.Run(1);
    h.s.CallInFrame([&] { h.Model().OnDamage.Raise(9, {0, 0}); });
    game::DamageUI& number = *h.hud.damageNumbers->GetObject().Children().at(0)->GetComponent<game::DamageUI>();
    h.Run(1);
    const std::string first = Format(LookAt(number));
    h.Run(10);
    engine::Object& o = number.GetObject();
    o.SetActive(false);
    const std::string hidden = Format(LookAt(number));
    h.Run(5);
    EXPECT_EQ(Format(LookAt(number)), hidden);
    o.SetActive(true);
    h.Run(1);
    EXPECT_EQ(Format(LookAt(number)), first);
}

// The shared stepping takes only controllers whose animators have nothing to decide; any other
// controller leaves its animators to step themselves.
TEST(DamageNumbers, SharedSteppingRefusesControllersThatAskForMore) {
    struct Case {
        const char* what;
        void (*change)(engine::AnimatorController&);
        bool taken;
    };
    const Case cases[] = {
        {"as shipped", [](engine::AnimatorController&) {}, true},
        {"a second state", [](engine::AnimatorController& c) { c.Layers[0].AddState("Rest", ""); }, false},
        {"a transition", [](engine::AnimatorController& c) { c.Layers[0].AddTransition("Play", "Play").WithExitTime(1); }, false},
        {"a second layer", [](engine::AnimatorController& c) { c.AddLayer("Top").AddState("Play", "Play"); }, false},
        {"an event", [](engine::AnimatorController& c) { c.Clips[0].Events.push_back({}); }, false},
        {"a speed parameter", [](engine::AnimatorController& c) {
             c.AddFloat("pace", 1);
             c.Layers[0].States[0].SpeedParameter = "pace";
         }, false},
        {"an activation track", [](engine::AnimatorController& c) {
             c.Clips[0].AddTrack("Text", engine::AnimProperty::Active, engine::AnimationCurve::Constant(0, 1, 1));
         }, false},
    };
    for (const Case& k : cases) {
        auto c = std::make_shared<engine::AnimatorController>(*game::hud::DamageNumberController(0.8f));
        k.change(*c);
        EXPECT_EQ(game::DamageUIAnimation::For(c, "Play") != nullptr, k.taken) << k.what;
    }
    EXPECT_EQ(game::DamageUIAnimation::For(game::hud::DamageNumberController(0.8f), "Other"), nullptr);
}

}  // namespace
