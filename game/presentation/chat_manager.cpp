/*
 * Paces the chatter and hands its lines to the bubbles. Update starts the opening lines once, on
 * the first player turn it sees, while battle events start bursts through RunChats. Routines may
 * overlap; they all go through ShowChat and share its bubble index.
 */
#include "game/presentation/chat_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "game/battle/turn_manager.h"
#include "lib/extensions/random_extension.h"

namespace game {

void ChatManager::Awake() {
    for (const engine::Weak<ChatItem>& chat : Chats)
        if (ChatItem* item = chat.Get()) item->GetObject().SetActive(false);
}

void ChatManager::Update() {
    attackedTerm -= GetEngine().GetTime().deltaTime;
    if (!isFirstTime) return;
    const TurnManager* turns = TurnManager::Instance();
    if (!turns || turns->CurrentTurn() != Turn::Player) return;
    isFirstTime = false;
    StartRoutine(OpeningChats());
}

void ChatManager::ShowChat(const ChatListData& stringList) {
    if (Chats.empty() || stringList.List.empty()) return;
    itemIdx %= int(Chats.size());
    ChatItem* item = Chats[size_t(itemIdx)].Get();
    // Moves on before the null check, so a bubble that is gone costs one line but never stalls the
    // rotation.
    itemIdx = (itemIdx + 1) % int(Chats.size());
    if (!item) return;
    engine::Object& bubble = item->GetObject();
    bubble.SetActive(true);
    bubble.SetAsLastSibling();
    item->Init(TesselLib::Extensions::SelectRandom(stringList.List, random));
    ++linesShown;
}

// attackedTerm starts full, so hits in the first 3 seconds bring no chatter either.
void ChatManager::Attacked() {
    if (attackedTerm > 0.0f) return;
    attackedTerm = kAttackedTerm;
    StartRoutine(RunChats(3.0f, 3.0f, ChatListHurt));
}

void ChatManager::CellBreak(int count) {
    StartRoutine(RunChats(float(count), 2.0f, ChatListCell));
}

void ChatManager::BombExplode(int count) {
    StartRoutine(RunChats(float(count), 5.0f, ChatListBomb));
}

engine::Routine ChatManager::OpeningChats() {
    float maxTerm = 0.7f, minTerm = 0.3f;
    // Makes two lines in all: the check comes after a line is shown.
    int remaining = 1;
    while (true) {
        co_await engine::WaitSeconds{engine::random::Range(minTerm, maxTerm)};
        maxTerm = std::max(maxTerm - 0.01f, 0.5f);
        minTerm = std::max(minTerm - 0.002f, 0.0f);
        if (ChatListCommon) ShowChat(*ChatListCommon);
        if (remaining <= 0) co_return;
        --remaining;
    }
}

// stack gathers fractions of a line, and the falling rate adds up to about mag * time / 2: a bomb
// chain of 4 gives 4 * 5 / 2 = 10 lines.
engine::Routine ChatManager::RunChats(float mag, float time, const ChatListData* stringList) {
    co_await engine::WaitSeconds{kBurstDelay};
    float remain = time, stack = 0.0f;
    while (remain > 0.0f) {
        const float dt = GetEngine().GetTime().deltaTime;
        stack += dt * (remain / time) * mag;
        remain -= dt;
        while (stack > 0.0f) {
            if (stringList) ShowChat(*stringList);
            stack -= 1.0f;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
