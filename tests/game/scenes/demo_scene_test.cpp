// The demo scene run the way the command line runs it: headless host, scripted pointer, real frames.
#include "game/scenes/demo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/app_host/host.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "game/reading/data_root.h"

namespace {

using engine::Rect;
using engine::Rgba8;
using engine::Vec2;

class DemoScene : public ::testing::Test {
  protected:
    // Small screens keep the software renderer cheap; music only where a test listens to it.
    void Start(int width, int height, bool withAudio = false) {
        engine::random::InitState(11);
        engine::HostSettings settings;
        settings.Width = width;
        settings.Height = height;
        settings.WithAudio = withAudio;
        settings.Audio.sampleRate = 8000;  // the theme is built in a tenth of the time
        settings.AssetsRoot = game::DefaultAssetsDirectory();
        host = engine::AddHeadlessHost(eng, settings);
        game::RegisterDemoScene(eng);
        eng.LoadScene(game::kDemoSceneName);
    }
    void Run(int frames) { engine::RunHeadless(eng, frames); }

    engine::Object& Find(const char* name) {
        engine::Object* o = eng.FindObject(name);
        if (!o) throw std::runtime_error(std::string("the demo has no object named ") + name);
        return *o;
    }
    template <class T>
    T& Get(const char* name) {
        T* c = Find(name).GetComponent<T>();
        if (!c) throw std::runtime_error(std::string("the demo's ") + name + " lacks a component");
        return *c;
    }
    // A point of a UI object's rectangle on the screen, by fractions of its width and height.
    Vec2 ScreenPoint(const char* name, float fx = 0.5f, float fy = 0.5f) {
        Rect r = Get<engine::ui::RectTransform>(name).ScreenRect();
        return {r.x + fx * r.w, r.y + fy * r.h};
    }
    void Click(Vec2 at, int frame = 0) {
        engine::ScriptPointer p;
        p.Press(frame, at).Release(frame + 2);
        host.Input->Play(p.Script());
    }
    std::vector<engine::Object*> Cells() {
        std::vector<engine::Object*> out;
        for (engine::Object* o : eng.RootObjects())
            if (o->Name() == "Cell" && !o->IsDestroying()) out.push_back(o);
        return out;
    }

    engine::Engine eng;
    engine::HostModules host;
};

bool Saturated(Rgba8 c) {
    int hi = std::max({c.R, c.G, c.B}), lo = std::min({c.R, c.G, c.B});
    return hi - lo > 80;
}

// The share of saturated pixels in a world rectangle (x, y = lower-left) of the frame.
float SaturatedShare(const engine::Image& img, const engine::Camera& cam, Rect world) {
    Vec2 a = cam.WorldToScreenPoint({world.x, world.y + world.h});
    Vec2 b = cam.WorldToScreenPoint({world.x + world.w, world.y});
    int n = 0, hits = 0;
    for (int y = int(a.y); y < int(b.y); ++y)
        for (int x = int(a.x); x < int(b.x); ++x, ++n) hits += Saturated(img.At(x, y));
    return n ? float(hits) / float(n) : 0.0f;
}

TEST_F(DemoScene, HeadlessFrameShowsTheCellsPiledInTheBoxAndTheWidgets) {
    Start(270, 480);
    Run(150);
    engine::Image frame = host.Renderer->ReadPixels();
    ASSERT_EQ(frame.Width, 270);

    // Every cell came down and lies inside the walls.
    std::vector<engine::Object*> cells = Cells();
    ASSERT_EQ(int(cells.size()), game::kDemoCellCount);
    float left = Find("LeftWall").Position().x, right = Find("RightWall").Position().x;
    float floor = Find("Floor").Position().y;
    for (engine::Object* c : cells) {
        EXPECT_GT(c->Position().x, left);
        EXPECT_LT(c->Position().x, right);
        EXPECT_GT(c->Position().y, floor);
        EXPECT_LT(c->Position().y, floor + 6.0f);
    }

    // On the picture: the bottom of the box is full of coloured cells, its top is empty.
    const engine::Camera& cam = *engine::Camera::Main(eng);
    float inner = left + 0.3f, width = right - left - 0.6f;
    EXPECT_GT(SaturatedShare(frame, cam, {inner, floor + 0.3f, width, 2.4f}), 0.45f);
    EXPECT_LT(SaturatedShare(frame, cam, {inner, floor + 6.2f, width, 1.2f}), 0.03f);

    // The widgets are drawn above the world: the teal SWITCH button and the lit lamp.
    Vec2 b = ScreenPoint("SwitchButton", 0.08f, 0.5f);
    Rgba8 teal = frame.At(int(b.x), int(b.y));
    EXPECT_GT(teal.B, teal.R + 60) << int(teal.R) << "," << int(teal.G) << "," << int(teal.B);
    EXPECT_GT(teal.G, teal.R + 40);
    Vec2 l = ScreenPoint("Lamp", 0.7f, 0.5f);
    Rgba8 warm = frame.At(int(l.x), int(l.y));
    EXPECT_GT(warm.R, 200);
    EXPECT_GT(warm.G, 180);
    EXPECT_LT(warm.B, warm.R - 40);
}

TEST_F(DemoScene, SwitchButtonTurnsTheLampOffAndOnAndRestsThePaw) {
    Start(108, 192);
    Run(2);
    auto lampIsOn = [&] {
        return Find("LampOn").ActiveSelf() && !Find("LampOff").ActiveSelf() &&
               Get<engine::ui::Image>("Bulb").sprite == "demo/bulb_on.svg" &&
               Get<engine::ui::Image>("LampIcon").material.empty();
    };
    auto lampIsOff = [&] {
        return !Find("LampOn").ActiveSelf() && Find("LampOff").ActiveSelf() &&
               Get<engine::ui::Image>("Bulb").sprite == "demo/bulb_off.svg" &&
               Get<engine::ui::Image>("LampIcon").material == "grey";
    };
    ASSERT_TRUE(lampIsOn());
    engine::ui::Image& panel = Get<engine::ui::Image>("Lamp");
    engine::Color lit = panel.color;

    Click(ScreenPoint("SwitchButton"));
    Run(5);
    EXPECT_TRUE(lampIsOff());
    EXPECT_NE(panel.color, lit);
    EXPECT_EQ(host.Haptics->PlayCount(engine::HapticPreset::LightImpact), 1);
    // The paw finishes its jump and settles on its ledge.
    Run(80);
    EXPECT_TRUE(Get<engine::Animator>("Paw").IsInState("Rest"));

    Click(ScreenPoint("SwitchButton"));
    Run(5);
    EXPECT_TRUE(lampIsOn());
    EXPECT_EQ(panel.color, lit);
    EXPECT_TRUE(Get<engine::Animator>("Paw").IsInState("Bounce"));

    // A press that leaves the button before it lifts is no click.
    engine::ScriptPointer p;
    p.Press(0, ScreenPoint("SwitchButton")).MoveTo(1, ScreenPoint("Lamp")).Release(2);
    host.Input->Play(p.Script());
    Run(5);
    EXPECT_TRUE(lampIsOn());
}

TEST_F(DemoScene, PawCountsEachPeakAndThrowsSparks) {
    Start(108, 192);
    auto& sparks = Get<engine::ParticleSystem>("PawSparks");
    auto& counter = Get<engine::ui::Label>("BounceCount");
    Vec2 ledge = Find("Paw").Position();
    Run(30);  // half a second: still rising
    EXPECT_EQ(sparks.ParticleCount(), 0u);
    EXPECT_NE(counter.text.find(">0<"), std::string::npos) << counter.text;
    EXPECT_GT(Find("Paw").Position().y, ledge.y + 1.0f);
    Run(10);  // past the top of the first jump
    EXPECT_GT(sparks.ParticleCount(), 0u);
    EXPECT_NE(counter.text.find(">1<"), std::string::npos) << counter.text;
    Run(72);  // the top of the second jump
    EXPECT_NE(counter.text.find(">2<"), std::string::npos) << counter.text;
}

TEST_F(DemoScene, SliderSetsTheMusicVolumeAndListScrolls) {
    Start(108, 192, /*withAudio=*/true);
    auto& music = Get<engine::AudioSource>("Music");
    Run(3);
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.7f);
    EXPECT_EQ(Get<engine::ui::Label>("MusicValue").text, "70%");
    std::vector<float> out(512);
    music.GetOutputData(out.data(), int(out.size()));
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return std::fabs(s) > 1e-3f; }));

    Click(ScreenPoint("MusicSlider", 0.25f, 0.5f));
    Run(4);
    auto& slider = Get<engine::ui::Slider>("MusicSlider");
    EXPECT_NEAR(slider.Value(), 0.25f, 0.03f);
    EXPECT_FLOAT_EQ(music.Volume(), slider.Value());
    EXPECT_EQ(Get<engine::ui::Label>("MusicValue").text,
              std::to_string(int(std::lround(slider.Value() * 100))) + "%");

    auto& content = Get<engine::ui::RectTransform>("Content");
    float before = content.anchoredPosition.y;
    Vec2 from = ScreenPoint("Viewport", 0.5f, 0.8f), to = ScreenPoint("Viewport", 0.5f, 0.3f);
    engine::ScriptPointer p;
    p.Press(0, from).Drag(1, 6, to).Release(7);
    host.Input->Play(p.Script());
    Run(9);
    EXPECT_GT(content.anchoredPosition.y, before + 50.0f);
}

}  // namespace
