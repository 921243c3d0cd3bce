// The chainpaw command: a portrait window for people, or a headless run for tests and simulations.
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "app/options.h"
#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_script.h"
#include "engine/platform/drivers.h"
#include "game/scenes/scenes.h"

namespace {

constexpr const char* kFirstScene = "Start";

int Run(const app::Options& options) {
    std::string dataDir = options.dataDir.empty() ? app::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "chainpaw: cannot create the data directory " << dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (!engine::log::OpenFile(dataDir + "/chainpaw.log"))
        engine::log::ErrorF("app", "cannot write the log file in {}", dataDir);

    if (!options.headless && !engine::DisplayAvailable()) {
        std::cerr << "chainpaw: no display to open a window on.\n"
                     "Run it headless instead, e.g.: chainpaw --headless --frames 600\n";
        return 1;
    }

    if (options.seed) engine::random::InitState(*options.seed);
    // The window outlives the engine, whose renderer draws into it.
    std::unique_ptr<engine::Window> window;
    engine::Engine engine;
    game::RegisterScenes(engine);
    std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    if (!engine.HasScene(scene)) {
        std::cerr << "chainpaw: unknown scene '" << scene << "'\n";
        return 2;
    }

    engine::RunPlan plan;
    plan.Frames = options.frames;
    plan.StopAfterFrames = options.framesGiven;
    plan.ScreenshotPath = options.screenshot;
    if (!options.inputScript.empty()) plan.Script = engine::LoadInputScript(options.inputScript);

    engine::HostModules host;
    if (options.headless) {
        host = engine::AddHeadlessHost(engine);
    } else {
        window = engine::Window::Open("Chainpaw");
        host = engine::AddWindowHost(engine, *window);
    }
    engine.LoadScene(scene);
    engine::log::InfoF("app", "starting scene {} ({})", scene, options.headless ? "headless" : "window");

    engine::RunResult result = options.headless
                                   ? engine::RunHeadlessHost(engine, host, std::move(plan))
                                   : engine::RunWindowHost(engine, *window, host, std::move(plan));
    engine::log::InfoF("app", "ran {} frames", result.FramesRun);
    if (!options.screenshot.empty() && !result.ScreenshotWritten) {
        std::cerr << "chainpaw: the screenshot " << options.screenshot << " was not written\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        engine::log::ErrorF("app", "stopped: {}", e.what());
        std::cerr << "chainpaw: " << e.what() << "\n";
        return 1;
    }
}
