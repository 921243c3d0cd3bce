// One speech bubble of the hero's chatter: a rich-text label and the clip that pops the bubble in
// and takes it off screen again.
#pragma once

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace game {

class ChatItem : public engine::Component {
  public:
    static constexpr const char* kPopClip = "ChatPop";

    // Shows content and plays the pop from its start, also over a pop still running.
    void Init(const std::string& content);

    // The scene builder's wiring.
    void Bind(engine::Weak<engine::ui::Label> label, engine::Weak<engine::ClipPlayer> player);
    const engine::ui::Label* Text() const { return text.Get(); }
    const engine::ClipPlayer* Anim() const { return anim.Get(); }

  private:
    engine::Weak<engine::ui::Label> text;
    engine::Weak<engine::ClipPlayer> anim;
};

}  // namespace game
