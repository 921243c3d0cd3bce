// The hero stands in the middle column just above the HUD's band, where a monster that has walked
// to the floor strikes from. The HUD draws above the battle, so the hero would hide that monster and
// its strike: while a monster's picture overlaps the hero's, the hero fades to a ghost of itself,
// and comes back once the monster is gone or dead. The fade is a tint over every picture of the
// figure, so the colours that the stage and the clips give them are left alone.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace game {

class HeroFade : public engine::Component {
  public:
    // How opaque the hero stays over a monster, and how long fading out or back takes (real time,
    // so a stopped clock does not leave the hero half faded).
    static constexpr float kFadedAlpha = 0.3f;
    static constexpr float kFadeSeconds = 0.15f;

    // Whether any monster's picture overlaps this world rectangle (x, y: its bottom-left corner).
    // Empty: no monsters, the hero stays opaque.
    std::function<bool(engine::Rect)> AnyMonsterIn;

    float Alpha() const { return alpha; }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Rect WorldRect() const;

    std::vector<engine::Weak<engine::ui::Graphic>> pictures;
    float alpha = 1.0f;
    bool tinted = false;  // the pictures carry a fade that is still to be taken off
};

}  // namespace game
