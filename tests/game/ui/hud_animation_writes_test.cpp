// The HUD's shipped motions, played by their animators and clip players, write exactly what sampling
// their clips track by track (each write looking its target up by path) writes into a twin copy.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/battle/battle_scene_core.h"
#include "game/ui/damage_ui.h"
#include "game/ui/hud_templates.h"
#include "game/ui/ui_anim_props.h"
#include "hud_fixture.h"

using hud_test::kDt;
using hud_test::UiScene;

namespace {

// What animation can change under an object: transforms, layout positions and graphic colours.
std::vector<float> Pose(const engine::Object& root) {
    // The values are appended in walk order with no labels, so two poses can only be compared
    // between trees of the same shape and components, such as two instances of one template. The
    // comparison is exact, with no tolerance.
    std::vector<float> out;
    std::vector<const engine::Object*> stack{&root};
    // The walk does not skip inactive objects, so a write to a hidden child still shows up as a
    // difference. Children come off the stack last first, which is harmless because both trees are
    // walked the same way.
    while (!stack.empty()) {
        const engine::Object* o = stack.back();
        stack.pop_back();
        out.insert(out.end(), {o->LocalPosition().x, o->LocalPosition().y, o->LocalScale().x,
                               o->LocalScale().y, o->LocalRotation(), float(o->ActiveSelf())});
        if (const auto* r = o->GetComponent<engine::ui::RectTransform>())
            out.insert(out.end(), {r->anchoredPosition.x, r->anchoredPosition.y});
        for (const auto& c : o->Components())
            if (const auto* g = dynamic_cast<const engine::ui::Graphic*>(c.get()))
                out.insert(out.end(), {g->color.r, g->color.g, g->color.b, g->color.a});
        for (const engine::Object* child : o->Children()) stack.push_back(child);
    }
    return out;
}

// Samples a clip into an object by path lookups, frame by frame, as the twin's player would.
struct ByLookup {
    engine::SceneAnimationTarget target;
    // Not owned: the controller or player that holds the clip must outlive this sampler.
    const engine::AnimClip* clip;
    double elapsed = 0.0;

    ByLookup(const engine::Component& owner, const engine::AnimClip* c) : target(owner), clip(c) {}
    void Restart() { elapsed = 0.0; }
    // Time advances before sampling, so the first step after construction or Restart samples at
    // kDt, not at 0, and the third at three steps' worth.
    void Step() {
        elapsed += double(kDt);
        engine::SampleClip(*clip, elapsed, target);
    }
};

struct LogErrors {
    // The listener captures this, so the object must stay where it was built. The destructor
    // removes the listener before the lines it writes to are destroyed.
    int id = engine::log::AddListener([this](engine::log::Level level, std::string_view, std::string_view m) {
        if (level == engine::log::Level::Error) lines.emplace_back(m);
    });
    std::vector<std::string> lines;
    ~LogErrors() { engine::log::RemoveListener(id); }
};

struct HudMotions : UiScene {
    // Being a member, it already listens when the constructor body registers the templates, so
    // errors from that are caught too.
    LogErrors log;
    HudMotions() { game::hud::RegisterHudTemplates(e); }
};

TEST_F(HudMotions, DamageNumbersMatchTheirClipSampledByLookup) {
    engine::Object& played = e.Instantiate(game::hud::kDamageNumberTemplate, {}, 0, &Root());
    engine::Object& twin = e.Instantiate(game::hud::kDamageNumberTemplate, {}, 0, &Root());
    auto* animator = twin.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // With its animator off, the twin gets its motion from the reference sampler alone, while its
    // DamageUI still takes Set like the other copy.
    animator->SetEnabled(false);
    ASSERT_NE(animator->Controller(), nullptr);
    ASSERT_EQ(animator->Controller()->Clips.size(), 1u);
    ByLookup reference(*animator, &animator->Controller()->Clips.front());
    auto* a = played.GetComponent<game::DamageUI>();
    auto* b = twin.GetComponent<game::DamageUI>();

    a->Set({300, 600}, 17);
    b->Set({300, 600}, 17);
    std::vector<std::vector<float>> seen;
    for (int frame = 0; frame < 70; ++frame) {
        // The sampler keeps its own clock, so it has to be restarted by hand in the same frame as
        // both Set calls.
        if (frame == 25) {  // hit again while showing, as a pooled number is
            a->Set({500, 900}, 4);
            b->Set({500, 900}, 4);
            reference.Restart();
        }
        // The engine frame runs first, so the sampled values are the last ones written to the twin
        // before the poses are compared.
        e.Frame(kDt);
        reference.Step();
        ASSERT_EQ(Pose(played), Pose(twin)) << "frame " << frame;
        // A pose is added only when it differs from the previous one: A, A, B counts as 2. Without
        // the count, two copies that both stood still would pass.
        if (seen.empty() || seen.back() != Pose(played)) seen.push_back(Pose(played));
    }
    EXPECT_GT(seen.size(), 30u);  // it did move and fade
    // The streamed front() is evaluated only when the expectation fails, which means there is a
    // line to read.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

struct NoticeCase {
    const char* what;
    const char* name;  // the template
    bool underUi;      // made under a UI parent, or at the top of the scene on a canvas of its own
    float seconds;
};

class HudNotices : public UiScene, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(HudNotices, MatchTheirClipSampledByLookup) {
    LogErrors log;
    game::hud::RegisterHudTemplates(e);
    const NoticeCase& c = GetParam();
    engine::Object* parent = c.underUi ? &Root() : nullptr;
    engine::Object& played = e.Instantiate(c.name, {}, 0, parent);
    engine::Object& twin = e.Instantiate(c.name, {}, 0, parent);
    // The clip player sits on this child, but the poses are taken from the notice's root, so the
    // whole tree is compared.
    engine::Object* content = twin.Find("Content");
    ASSERT_NE(content, nullptr);
    auto* player = content->GetComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    player->SetEnabled(false);
    ASSERT_EQ(player->Clips().size(), 1u);
    ByLookup reference(*player, player->Clips().front().get());

    std::vector<std::vector<float>> seen;
    // Stopping two frames short keeps both references valid for Pose. For example, 1 second in
    // steps of 0.125 would give 8 - 2 = 6 frames.
    const int frames = int(c.seconds / kDt) - 2;  // the notice is destroyed at its end
    for (int frame = 0; frame < frames; ++frame) {
        e.Frame(kDt);
        reference.Step();
        ASSERT_EQ(Pose(played), Pose(twin)) << "frame " << frame;
        if (seen.empty() || seen.back() != Pose(played)) seen.push_back(Pose(played));
    }
    EXPECT_GT(seen.size(), 20u);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

namespace tpl = game::battle_templates;

INSTANTIATE_TEST_SUITE_P(
    Shipped, HudNotices,
    ::testing::Values(NoticeCase{"toast under the HUD", tpl::kFeverNotYourTurn, true, game::hud::kToastSeconds},
                      NoticeCase{"toast on its own canvas", tpl::kFeverNotFull, false, game::hud::kToastSeconds},
                      NoticeCase{"phase banner", tpl::kTurnNoticeYourTurn, false, game::hud::kPhaseBannerSeconds},
                      NoticeCase{"fever banner", tpl::kFeverStart, true, game::hud::kFeverBannerSeconds}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "phase banner" becomes
        // "phase_banner". The cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* ch = info.param.what; *ch; ++ch) name += std::isalnum((unsigned char)*ch) ? *ch : '_';
        return name;
    });

}  // namespace
