/*
 * Accumulates real seconds into a stored total and sends a milestone when the total's whole
 * minutes reach the next table row. Awake restores the total and moves evtIdx past the leading
 * rows already flagged, Update counts on from there, and SendEvent reports a row and stores its
 * flag. Events and Store must be set before Awake, which reads both.
 */
#include "game/analytics/session_time_event.h"

#include <iterator>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_manager.h"

namespace game {

std::vector<SessionTimeEventInfo> SessionTimeEvent::MakeEvents(const std::vector<std::string>& tokens) {
    constexpr size_t rows = std::size(kMilestoneMinutes);
    if (tokens.size() != rows)
        throw std::invalid_argument("the play-time milestones need " + std::to_string(rows) + " tokens, not " +
                                    std::to_string(tokens.size()));
    std::vector<SessionTimeEventInfo> events;
    events.reserve(rows);
    for (size_t i = 0; i < rows; ++i)
        events.push_back({kMilestoneMinutes[i], tokens[i],
                          "SESSION_TIME_" + std::to_string(kMilestoneMinutes[i]) + "_MIN"});
    return events;
}

// Built from the minute, not the index: idx 2 gives SessionTime_10_Send.
std::string SessionTimeEvent::KeyOfIdx(int idx) {
    if (idx < 0 || idx >= int(std::size(kMilestoneMinutes))) throw std::out_of_range("no play-time milestone " + std::to_string(idx));
    return std::string(KeyPrefix) + std::to_string(kMilestoneMinutes[idx]) + "_Send";
}

void SessionTimeEvent::Awake() {
    GetEngine().DontDestroyOnLoad(&GetObject());
    if (!Store) {
        engine::log::Error("analytics", "the play time has no store to be kept in and is not counted");
        return;
    }
    sessionTime = float(Store->GetInt(KeySessionTimeSecond, 0));
    lastSaved = int(sessionTime);
    while (evtIdx < int(Events.size()) && Store->HasKey(KeyOfIdx(evtIdx))) ++evtIdx;
}

void SessionTimeEvent::Update() {
    if (!Store) return;
    sessionTime += GetEngine().GetTime().unscaledDeltaTime;
    const int whole = int(sessionTime);
    // Limits the store to one write per whole second gained: going from 59.98 to 60.01 passes,
    // 60.01 to 60.03 does not.
    if (lastSaved >= whole) return;
    lastSaved = whole;
    Store->SetInt(KeySessionTimeSecond, lastSaved);
    if (evtIdx >= int(Events.size())) return;
    // Integer division: 119 seconds is minute 1, 120 is minute 2 and meets the first row.
    if (lastSaved / 60 >= Events[size_t(evtIdx)].Minute) {
        SendEvent(evtIdx);
        ++evtIdx;
    }
}

void SessionTimeEvent::SendEvent(int idx) {
    const SessionTimeEventInfo& r = Events.at(size_t(idx));
    engine::log::InfoF("analytics", "Send Session Time Event : {0}", idx);
    AnalyticsManager::Attribution().TrackEvent(r.AdjustToken);
    AnalyticsManager::SocialPlatform().LogAppEvent(r.FBEventKey);
    AnalyticsManager::SessionTime(r.FBEventKey);
    // Awake looks for this flag on the next launch; without it the row would be sent again.
    if (Store) Store->SetInt(KeyOfIdx(idx), 1);
}

}  // namespace game
