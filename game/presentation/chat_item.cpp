#include "game/presentation/chat_item.h"

namespace game {

void ChatItem::Bind(engine::Weak<engine::ui::Label> label, engine::Weak<engine::ClipPlayer> player) {
    text = std::move(label);
    anim = std::move(player);
}

void ChatItem::Init(const std::string& content) {
    if (engine::ui::Label* label = text.Get()) label->text = content;
    if (engine::ClipPlayer* player = anim.Get()) {
        // Play alone would let a running pop go on; a new line pops afresh.
        player->Stop();
        player->Play(kPopClip);
    }
}

}  // namespace game
