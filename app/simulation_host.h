// The modules of a headless run that nobody looks at: input, the UI's event system, physics and
// haptics, without the renderer and audio, so a whole battle runs far faster than it plays. Touches,
// the UI and the camera all use the 1080 x 1920 reference screen. With audio settings, it mixes the
// sound by the clock too (for a recording of the run).
#pragma once

#include <optional>

#include "engine/app_host/host.h"

namespace app {

engine::HostModules AddSimulationHost(engine::Engine& engine,
                                      const std::optional<engine::AudioSettings>& audio = std::nullopt);

}  // namespace app
