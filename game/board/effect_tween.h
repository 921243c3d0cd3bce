// Grows, fades and lifts a short-lived effect (a pop ring, a count label) over its life: scale and
// alpha run from their start to their end values with an ease-out, the object rises by Rise units.
// Sprites and texts on the object and its children fade together.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

namespace game {

class EffectTween : public engine::Component {
  public:
    float Duration = 0.4f;
    float StartScale = 1.0f;
    float EndScale = 1.0f;
    float StartAlpha = 1.0f;
    float EndAlpha = 0.0f;
    float Rise = 0.0f;
    float HoldFraction = 0.0f;  // share of the life spent at the start values before easing
    bool UseRealTime = false;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Apply(float t);

    float age = 0.0f;
    engine::Vec2 baseScale{1.0f, 1.0f};
    engine::Vec2 basePosition{};
    std::vector<engine::SpriteRenderer*> sprites;  // on this object's subtree, which dies with it
    std::vector<engine::TextRenderer*> texts;
    std::vector<float> spriteAlpha, textAlpha;
};

}  // namespace game
