// The player's total play time over all launches, kept in the store, and the play-time milestones
// (2, 5, 10, 20, 30 and 60 minutes), each sent once per installation to all three services, in
// table order and at most one per whole second. The time counted is real time: it runs on while
// game time stands still (a perk choice, the social platform covering the game).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class KvStore;
}

namespace game {

struct SessionTimeEventInfo {
    int Minute = 0;
    std::string AdjustToken;
    std::string FBEventKey;
};

class SessionTimeEvent : public engine::Component {
  public:
    static constexpr const char* KeyPrefix = "SessionTime_";
    static constexpr const char* KeySessionTimeSecond = "SessionTime_TimeSecond";
    static constexpr int kMilestoneMinutes[] = {2, 5, 10, 20, 30, 60};

    // The milestone table with the attribution tracker's tokens, one per row in table order.
    // Throws std::invalid_argument unless there are exactly six.
    static std::vector<SessionTimeEventInfo> MakeEvents(const std::vector<std::string>& tokens);
    // The stored flag of row idx: "SessionTime_{minute}_Send".
    static std::string KeyOfIdx(int idx);

    // Set before the component is created: the table and the store the time and flags live in.
    std::vector<SessionTimeEventInfo> Events;
    engine::KvStore* Store = nullptr;

    void SendEvent(int idx);

    float SessionTime() const { return sessionTime; }
    int NextEventIdx() const { return evtIdx; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    float sessionTime = 0.0f;
    int lastSaved = 0;
    int evtIdx = 0;
};

}  // namespace game
