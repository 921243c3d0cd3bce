/*
 * Adds the input, event, physics and haptics modules to the engine and returns pointers to them,
 * with audio only on request.
 */
#include "app/simulation_host.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace app {

engine::HostModules AddSimulationHost(engine::Engine& engine, const std::optional<engine::AudioSettings>& audio) {
    engine::HostModules host;
    if (audio) {
        engine::AudioSettings settings = *audio;
        // Changed on a copy: sound is mixed, but no device is opened.
        settings.openDevice = false;
        host.Audio = &engine.AddModule<engine::Audio>(settings);
    }
    host.Input = &engine.AddModule<engine::Input>();
    host.Events = &engine.AddModule<engine::ui::EventSystem>(engine);
    host.Physics = &engine.AddModule<engine::Physics>();
    host.Haptics = &engine.AddModule<engine::Haptics>();
    // Script events in world space land where the main camera of the moment shows that point.
    host.Input->SetWorldToScreen([&engine](engine::Vec2 world) {
        // Looked up on every call, since the main camera can change between scenes; without one,
        // the point passes through unconverted.
        const engine::Camera* cam = engine::Camera::Main(engine);
        return cam ? cam->WorldToScreenPoint(world) : world;
    });
    return host;
}

}  // namespace app
