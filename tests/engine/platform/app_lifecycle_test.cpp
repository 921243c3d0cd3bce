// The application's life events, as the operating system sends them through SDL: the event pump
// raises them on the engine, and a host's run drops what it drew with on low memory and flushes its
// store whenever the system may end the app. Events are pushed with SDL_PushEvent, as SDL itself does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/drivers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/storage/kv_store.h"

namespace {

namespace fs = std::filesystem;

// SDL's event queue, empty at the start and the end of each test.
class SdlEvents : public ::testing::Test {
  protected:
    // Whether the subsystem started is stored, not asserted, so each test can check it in its own
    // body and report SDL's error text. The flush throws away whatever is left in the queue, which
    // would otherwise be counted by the first pump.
    SdlEvents() {
        ok_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~SdlEvents() override {
        // The queue is emptied while the subsystem is still up. SDL counts subsystem starts, so
        // the quit is called only to match a start that succeeded.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Queues a bare event of the given type. SDL_PushEvent returns 1 when the event was queued, 0
    // when a filter dropped it and a negative number on failure. A failed assertion here leaves
    // only this helper, so the calling test goes on and its own checks fail too.
    static void Push(Uint32 type) {
        // Zeroed so that no field but the type carries leftover stack bytes.
        SDL_Event ev{};
        ev.type = type;
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    bool ok_ = false;
};

// One SDL event and what it should cause: how often each of the three listeners runs, and whether
// the engine is asked to quit.
struct LifeEventCase {
    const char* name;
    Uint32 sdlType;
    int lowMemory, background, terminating;
    bool quits;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures; without it the
// struct would be shown as raw bytes.
void PrintTo(const LifeEventCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter interface alone, because SdlEvents already derives from testing::Test and
// TestWithParam would bring in a second copy of that base.
class LifeEvents : public SdlEvents, public ::testing::WithParamInterface<LifeEventCase> {};

TEST_P(LifeEvents, EachSdlEventRaisesItsOwnEngineEventOnce) {
    const LifeEventCase& c = GetParam();
    ASSERT_TRUE(ok_) << SDL_GetError();
    engine::Engine eng;
    auto& life = eng.AddModule<engine::AppLifecycle>();
    int low = 0, background = 0, terminating = 0;
    life.LowMemory.Subscribe([&] { ++low; });
    life.WillEnterBackground.Subscribe([&] { ++background; });
    life.Terminating.Subscribe([&] {
        // The listeners finish their work before the engine is told to stop.
        EXPECT_FALSE(eng.QuitRequested());
        ++terminating;
    });
    Push(c.sdlType);
    // The pump returns how many events it took from the queue, not how many listeners ran: the
    // DidEnterForeground case also gives 1, though it raises none of the three.
    EXPECT_EQ(engine::PumpSdlEvents(eng), 1);
    EXPECT_EQ(low, c.lowMemory);
    EXPECT_EQ(background, c.background);
    EXPECT_EQ(terminating, c.terminating);
    EXPECT_EQ(eng.QuitRequested(), c.quits);
    // Each event is handled once: the queue is empty now.
    EXPECT_EQ(engine::PumpSdlEvents(eng), 0);
    // The listeners' total must not have grown during the second, empty pump.
    EXPECT_EQ(low + background + terminating, c.lowMemory + c.background + c.terminating);
}

// The last two rows mark the borders: returning to the foreground raises nothing here, and a plain
// quit stops the engine without counting as a termination.
INSTANTIATE_TEST_SUITE_P(
    Sdl, LifeEvents,
    ::testing::Values(LifeEventCase{"LowMemory", SDL_APP_LOWMEMORY, 1, 0, 0, false},
                      LifeEventCase{"WillEnterBackground", SDL_APP_WILLENTERBACKGROUND, 0, 1, 0, false},
                      LifeEventCase{"Terminating", SDL_APP_TERMINATING, 0, 0, 1, true},
                      LifeEventCase{"DidEnterForeground", SDL_APP_DIDENTERFOREGROUND, 0, 0, 0, false},
                      LifeEventCase{"Quit", SDL_QUIT, 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the module there is nobody to tell, yet both events must still be taken from the queue
// and termination must still stop the engine.
TEST_F(SdlEvents, AnEngineWithoutTheLifecycleModuleStillQuitsOnTermination) {
    ASSERT_TRUE(ok_) << SDL_GetError();
    engine::Engine eng;
    Push(SDL_APP_LOWMEMORY);
    Push(SDL_APP_TERMINATING);
    EXPECT_EQ(engine::PumpSdlEvents(eng), 2);
    EXPECT_TRUE(eng.QuitRequested());
}

// A headless host drawing the engine's test art and a label, with a store on disk.
class HostLifeEvents : public SdlEvents {
  protected:
    // The order matters: the directory must exist before the store opens its file in it, and the
    // store must be open before its plain pointer goes into the host's settings. The scene is
    // added last, on an engine that already has its renderer.
    HostLifeEvents() {
        fs::create_directories(dir_);
        store_ = engine::KvStore::Open((dir_ / "store.db").string());
        engine::HostSettings s;
        s.Width = 120;
        s.Height = 120;
        s.AssetsRoot = CHAINPAW_SOURCE_ROOT "/assets";
        s.Store = store_.get();
        host_ = engine::AddHeadlessHost(eng_, s);
        auto& cam = eng_.CreateObject("Main Camera").AddComponent<engine::Camera>();
        cam.OrthographicSize = 1.0f;
        cam.BackgroundColor = engine::Color(0, 0, 0, 1);
        auto& sprite = eng_.CreateObject("Dot").AddComponent<engine::SpriteRenderer>();
        sprite.Sprite = "test/circle_red.svg";
        sprite.Size = {1.0f, 1.0f};
        auto& labelObject = eng_.CreateObject("Label");
        labelObject.SetPosition({0.0f, -0.8f});  // clear of the dot
        auto& label = labelObject.AddComponent<engine::TextRenderer>();
        label.Text = "42";
        // The listener captures this fixture, so it has to be removed before the fixture's members
        // are gone.
        listener_ = engine::log::AddListener([this](engine::log::Level, std::string_view, std::string_view m) {
            lines_.emplace_back(m);
        });
    }
    ~HostLifeEvents() override {
        engine::log::RemoveListener(listener_);
        // The overload taking an error code does not throw when a removal fails, and an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Searches for a part of a line, so tests need not know the full wording around it.
    bool Logged(const std::string& part) const {
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Runs one whole frame and then reads a pixel, so each call also moves the engine on and
    // refills the caches. The view is 2 units high over 120 pixels, 60 per unit, so the dot has a
    // radius of 30 pixels and the pixel read, 15 from the middle, lies well inside it.
    engine::Rgba8 Centre() {
        eng_.Frame(1.0f / 60.0f);
        return host_.Renderer->ReadPixels().At(60, 45);
    }

    // The process id and the test's name keep test processes running side by side out of each
    // other's store. The initializer runs before the constructor's body, which needs the path.
    fs::path dir_ = fs::temp_directory_path() /
                    ("chainpaw_lifecycle_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared before the engine, so it is destroyed after it: the host holds only a pointer to
    // this store.
    std::unique_ptr<engine::KvStore> store_;
    engine::Engine eng_;
    engine::HostModules host_;
    int listener_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(HostLifeEvents, LowMemoryDropsWhatWasDrawnWithAndTheNextFrameMakesItAgain) {
    ASSERT_TRUE(ok_) << SDL_GetError();
    ASSERT_NE(host_.Lifecycle, nullptr);
    const engine::Rgba8 before = Centre();
    ASSERT_GT(before.R, 200) << "the test art was not drawn";
    engine::SpriteCache& sprites = host_.Renderer->Sprites();
    engine::TextCache& text = host_.Renderer->Text();
    // All four counts must start above zero, or finding them at zero later would prove nothing.
    ASSERT_GT(sprites.TextureCount(), 0u);
    ASSERT_GT(sprites.SourceCount(), 0u);
    ASSERT_GT(text.RunCount(), 0u);
    ASSERT_GT(text.FontCount(), 0u);

    Push(SDL_APP_LOWMEMORY);
    engine::PumpSdlEvents(eng_);
    // Checked straight after the pump with no frame in between, because the memory has to be given
    // back while the event is handled.
    EXPECT_EQ(sprites.TextureCount(), 0u);
    EXPECT_EQ(sprites.SourceCount(), 0u);
    EXPECT_EQ(text.RunCount(), 0u);
    EXPECT_EQ(text.FontCount(), 0u);
    EXPECT_TRUE(Logged("low memory: dropped")) << "no word of what was dropped";
    EXPECT_TRUE(Logged("low memory: the store at " + store_->Path() + " is flushed"));
    EXPECT_FALSE(eng_.QuitRequested());

    // The next frame loads and draws everything again, and the pixel must match the earlier one
    // exactly.
    EXPECT_EQ(Centre(), before);
    EXPECT_GT(sprites.TextureCount(), 0u);
    EXPECT_GT(text.RunCount(), 0u);
}

TEST_F(HostLifeEvents, GoingToTheBackgroundAndTerminatingFlushTheStoreAndTerminatingEndsTheRun) {
    ASSERT_TRUE(ok_) << SDL_GetError();
    store_->SetString("progress", "stage 3");
    // Going to the background flushes but does not quit, since the app may come back.
    Push(SDL_APP_WILLENTERBACKGROUND);
    engine::PumpSdlEvents(eng_);
    EXPECT_TRUE(Logged("going to the background: the store at " + store_->Path() + " is flushed"));
    EXPECT_FALSE(eng_.QuitRequested());

    Push(SDL_APP_TERMINATING);
    engine::PumpSdlEvents(eng_);
    EXPECT_TRUE(Logged("terminating: the store at " + store_->Path() + " is flushed"));
    EXPECT_TRUE(eng_.QuitRequested());
    // RunHeadless reports how many frames ran. The quit request is already set, so none of the ten
    // may start.
    EXPECT_EQ(engine::RunHeadless(eng_, 10), 0) << "a frame ran after the system ended the app";
    // What was committed is there for a second reader, as it would be for the next start.
    EXPECT_EQ(engine::KvStore::Open(store_->Path())->GetString("progress"), "stage 3");
}

}  // namespace
