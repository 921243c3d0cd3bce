// The analytics' two lasting components (the play-time counter and the social platform's start),
// made once per engine and kept across scene loads.
#pragma once

namespace engine {
class Engine;
class KvStore;
}  // namespace engine

namespace game {

struct AnalyticsConfig;

// Makes them on the first call; later calls change nothing. store keeps the play time and the
// milestone flags and must outlive the engine.
void StartAnalytics(engine::Engine& engine, const AnalyticsConfig& config, engine::KvStore* store);

}  // namespace game
