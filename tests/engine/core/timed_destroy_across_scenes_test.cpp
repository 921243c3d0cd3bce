// Timed destroys and scene loads: an object kept across the load keeps its pending timed destroy,
// while the scene's own objects go with the scene.
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

using engine::Engine;
using engine::Object;

constexpr float kFrame = 1.0f / 10.0f;

struct KeptAcrossLoad {
    Engine e;
    engine::Weak<Object> kept, keptChild, sceneObject;

    KeptAcrossLoad() {
        e.RegisterScene("Next", [](Engine& en) { en.CreateObject("next"); });
        e.RegisterScene("First", [this](Engine& en) {
            Object& k = en.CreateObject("kept");
            keptChild = en.CreateObject("keptChild", &k).Handle();
            en.DontDestroyOnLoad(&k);
            kept = k.Handle();
            sceneObject = en.CreateObject("scene").Handle();
        });
        e.LoadScene("First");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
};

struct LoadCase {
    const char* name;
    bool betweenFrames;  // else the load is asked for inside a frame and lands at its end
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedDestroyAcrossLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(TimedDestroyAcrossLoad, AKeptObjectStillDiesOnTimeAfterTheLoad) {
    KeptAcrossLoad s;
    s.e.Destroy(s.kept.Get(), 0.45f);
    s.e.Destroy(s.keptChild.Get(), 0.25f);
    s.e.Destroy(s.sceneObject.Get(), 0.45f);
    s.Frames(1);
    if (GetParam().betweenFrames) {
        s.e.LoadScene("Next");
    } else {
        struct Loader : engine::Component {
            void Update() override {
                GetEngine().LoadScene("Next");
                GetEngine().Destroy(this);
            }
        };
        s.e.CreateObject("loader").AddComponent<Loader>();
        s.Frames(1);
    }
    ASSERT_EQ(s.e.SceneName(), "Next");
    EXPECT_FALSE(s.sceneObject) << "the scene's own objects go with it";
    ASSERT_TRUE(s.kept);
    ASSERT_TRUE(s.keptChild);

    // Game time runs on through the load: each destroy lands once its own delay is over.
    const double start = s.e.GetTime().time;
    double childGone = -1.0, keptGone = -1.0;
    for (int i = 0; i < 10; ++i) {
        s.Frames(1);
        if (childGone < 0.0 && !s.keptChild) childGone = s.e.GetTime().time;
        if (keptGone < 0.0 && !s.kept) keptGone = s.e.GetTime().time;
    }
    EXPECT_NEAR(childGone, 0.3, 1e-4) << "started at " << start;
    EXPECT_NEAR(keptGone, 0.5, 1e-4) << "started at " << start;
    EXPECT_NE(s.e.FindObject("next"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loads, TimedDestroyAcrossLoad,
                         testing::Values(LoadCase{"BetweenFrames", true}, LoadCase{"AskedInAFrame", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimedDestroyAcrossLoad, AnObjectWithoutAPendingDestroyIsKeptAfterTheLoad) {
    KeptAcrossLoad s;
    s.e.Destroy(s.sceneObject.Get(), 0.2f);
    s.Frames(1);
    s.e.LoadScene("Next");
    s.Frames(10);
    EXPECT_TRUE(s.kept);
    EXPECT_TRUE(s.keptChild);
    EXPECT_FALSE(s.sceneObject);
}

}  // namespace
