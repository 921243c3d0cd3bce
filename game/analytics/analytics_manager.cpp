/*
 * Sends the game's events to three replaceable services held in the current engine's state, so a
 * current engine must exist before a call here. The event functions build a name and a parameter
 * list and pass both through Send to the installed reporter, while the tracker and the social
 * platform are handed out by reference for callers to use directly. The setters put a new default
 * in place of null, which keeps the three pointers non-null and lets Send and the getters
 * dereference them without a check.
 */
#include "game/analytics/analytics_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

// Each engine reports through its own services, kept across scene loads.
struct AnalyticsEngineState {
    std::shared_ptr<AnalyticsReporter> reporter = std::make_shared<LogAnalyticsReporter>();
    std::shared_ptr<AttributionTracker> tracker = std::make_shared<LogAttributionTracker>();
    std::shared_ptr<SocialPlatformSdk> social = std::make_shared<DesktopSocialPlatform>();
};

// Looked up on each call and not cached, so a change of the current engine takes effect at once.
static AnalyticsEngineState& CurrentAnalyticsServices() {
    return engine::Engine::RequireCurrent().EngineState<AnalyticsEngineState>();
}

static std::shared_ptr<AnalyticsReporter>& CurrentAnalyticsReporter() {
    return CurrentAnalyticsServices().reporter;
}

void LogAttributionTracker::TrackEvent(const std::string& token) {
    engine::log::Info("attribution", token);
}

void DesktopSocialPlatform::Init(std::function<void()> onInitialized, std::function<void(bool)>) {
    // Set before the callback runs, so that a callback asking IsInitialized gets true. The second
    // callback is dropped, since nothing here hides the game.
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void DesktopSocialPlatform::ActivateApp() {
    engine::log::Info("social", "app activated");
}

void DesktopSocialPlatform::LogAppEvent(const std::string& name) {
    engine::log::Info("social", name);
}

void LogAnalyticsReporter::Report(const std::string& eventName,
                                  const std::vector<AnalyticsParameter>& parameters) {
    std::string line = eventName;
    for (const auto& p : parameters) {
        line += " " + p.Name + "=";
        // Gives text such as "STAGE_CLEAR stageIdx=3 hpPercent=80". decay_t strips the const and
        // the reference, without which neither is_same_v test would match.
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, bool>)
                    line += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, int>)
                    line += std::to_string(v);
                else
                    line += v;
            },
            p.Value);
    }
    engine::log::Info("analytics", line);
}

void AnalyticsManager::SetReporter(std::shared_ptr<AnalyticsReporter> reporter) {
    CurrentAnalyticsReporter() = reporter ? std::move(reporter) : std::make_shared<LogAnalyticsReporter>();
}

void AnalyticsManager::SetAttributionTracker(std::shared_ptr<AttributionTracker> tracker) {
    CurrentAnalyticsServices().tracker = tracker ? std::move(tracker) : std::make_shared<LogAttributionTracker>();
}

void AnalyticsManager::SetSocialPlatform(std::shared_ptr<SocialPlatformSdk> sdk) {
    CurrentAnalyticsServices().social = sdk ? std::move(sdk) : std::make_shared<DesktopSocialPlatform>();
}

// The reference is good only while this tracker stays installed: the engine state may be its last
// owner, so do not keep it across SetAttributionTracker.
AttributionTracker& AnalyticsManager::Attribution() {
    return *CurrentAnalyticsServices().tracker;
}

SocialPlatformSdk& AnalyticsManager::SocialPlatform() {
    return *CurrentAnalyticsServices().social;
}

void AnalyticsManager::Send(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
    CurrentAnalyticsReporter()->Report(eventName, parameters);
}

void AnalyticsManager::UseFever() {
    Send("USE_FEVER", {});
}

void AnalyticsManager::StageStart(int stageIdx, bool isCleared, int prevHpPercent) {
    Send("STAGE_START", {{"stageIdx", stageIdx}, {"isCleared", isCleared}, {"prevHpPercent", prevHpPercent}});
}

void AnalyticsManager::StageReplay(int stageIdx, bool isCleared) {
    Send("STAGE_REPLAY", {{"stageIdx", stageIdx}, {"isCleared", isCleared}});
}

void AnalyticsManager::StageClear(int stageIdx, int hpPercent) {
    Send("STAGE_CLEAR", {{"stageIdx", stageIdx}, {"hpPercent", hpPercent}});
}

void AnalyticsManager::StageFail(int stageIdx) {
    Send("STAGE_FAIL", {{"stageIdx", stageIdx}});
}

// The key itself becomes the event's name, and no parameters go with it.
void AnalyticsManager::SessionTime(const std::string& key) {
    Send(key, {});
}

}  // namespace game
