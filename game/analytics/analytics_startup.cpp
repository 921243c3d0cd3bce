/*
 * Creates one object for the play-time events and one for the social platform, guarded by a flag
 * so that a repeated call for the same engine returns early.
 */
#include "game/analytics/analytics_startup.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/analytics/session_time_event.h"
#include "game/analytics/social_platform_init.h"
#include "game/common/analytics_config.h"

namespace game {

// Held as engine state and not as a static, so a second engine in the same process gets components
// of its own.
struct AnalyticsStartupState {
    bool started = false;
};

void StartAnalytics(engine::Engine& engine, const AnalyticsConfig& config, engine::KvStore* store) {
    bool& started = engine.EngineState<AnalyticsStartupState>().started;
    if (started) return;
    started = true;
    std::vector<SessionTimeEventInfo> events = SessionTimeEvent::MakeEvents(config.SessionTimeTokens);
    engine.CreateObject("SessionTimeEvent").AddComponentWith<SessionTimeEvent>([&](SessionTimeEvent& s) {
        s.Events = std::move(events);
        s.Store = store;
    });
    engine.CreateObject("SocialPlatformInit").AddComponent<SocialPlatformInit>();
}

}  // namespace game
