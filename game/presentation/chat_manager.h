// The hero's chatter: speech bubbles that pop up when the battle opens, when the hero is hurt and
// when cells or bombs break. The bubbles are used in rotation, so a new line takes the oldest bubble;
// each bubble's own clip takes it off screen again.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/presentation/chat_item.h"
#include "game/presentation/chat_list_data.h"
#include "lib/random/random.h"

namespace game {

class ChatManager : public engine::Component {
  public:
    static constexpr float kAttackedTerm = 3.0f;  // seconds between two bursts of hurt chatter
    static constexpr float kBurstDelay = 1.2f;    // a burst's pause before its first line

    // The authored lists; they outlive the scene.
    const ChatListData* ChatListCommon = nullptr;
    const ChatListData* ChatListBomb = nullptr;
    const ChatListData* ChatListCell = nullptr;
    const ChatListData* ChatListHurt = nullptr;
    std::vector<engine::Weak<ChatItem>> Chats;

    // Pops the next bubble in rotation on top of the others with one line drawn from stringList.
    void ShowChat(const ChatListData& stringList);

    // A hit on the hero: a burst of hurt lines, at most once every kAttackedTerm seconds.
    void Attacked();
    // A chain of count cells broke: about count lines over 2 s.
    void CellBreak(int count);
    // A bomb chain of count cells went off: about 2.5 x count lines over 5 s.
    void BombExplode(int count);

    // Lines shown since the scene began.
    int LinesShown() const { return linesShown; }
    // The bubble the next line takes.
    int NextBubble() const { return itemIdx; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Routine OpeningChats();
    // Lines of stringList at a rate falling from mag per second to 0 over time seconds.
    engine::Routine RunChats(float mag, float time, const ChatListData* stringList);

    int itemIdx = 0;
    TesselLib::Random::EngineRandom random;
    float attackedTerm = kAttackedTerm;
    bool isFirstTime = true;
    int linesShown = 0;
};

}  // namespace game
