// The battle scene's chatter: five speech bubbles over the lower battle area, where the hero stands,
// on a canvas of their own under the HUD, and the ChatManager that fills them.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/presentation/chat_item.h"
#include "game/presentation/chat_list_data.h"
#include "game/presentation/chat_manager.h"

namespace engine {
class Engine;
}

namespace game {

struct ChatScene {
    engine::Weak<ChatManager> manager;
    std::vector<engine::Weak<ChatItem>> bubbles;
};

// Under the HUD (sort order 0): a bubble never covers a panel, a notice or the perk choice.
inline constexpr int kChatCanvasOrder = -1;
inline constexpr int kChatBubbleCount = 5;
inline constexpr float kChatFontSize = 34.0f;
inline constexpr float kChatPopRise = 26.0f;  // reference units a bubble drifts up as it fades

// The bubble pops in, drifts up a little and fades out, which is how it leaves the screen.
std::shared_ptr<const engine::AnimClip> ChatPopClip();

// Builds the chatter's canvas with its bubbles and manager while a scene is being built. Every list
// must hold a line: a bubble with nothing to say is refused here (std::invalid_argument naming it).
// lists must outlive the scene.
ChatScene AddChatter(engine::Engine& engine, const ChatLists& lists);

}  // namespace game
