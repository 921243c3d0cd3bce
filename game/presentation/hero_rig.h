// The hero's large movements (leaps, lunges, the shake of a hit), which its clips write as the floats
// "LeapY", "LungeX" and "ShakeX" in layout units and which move the whole figure (the child this
// rig is given) from where the layout put it. While the player asks for reduced motion they are left
// out: the figure stays in place, and its poses, faces and small part moves still tell each state.
#pragma once

#include "engine/anim/scene_binding.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class GameSettings;

class HeroRig : public engine::Component, public engine::AnimatedFloats {
  public:
    static constexpr const char* kLeapY = "LeapY";
    static constexpr const char* kLungeX = "LungeX";
    static constexpr const char* kShakeX = "ShakeX";

    HeroRig();

    // The figure the movements carry; its layout position when this wakes is where it rests.
    engine::Weak<engine::Object> figure;

    // How far the figure is from where it rests now.
    engine::Vec2 Displacement() const { return displacement; }
    bool Reduced() const { return reduced; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Apply();

    const GameSettings* settings = nullptr;  // the engine's, which outlives every object
    engine::Vec2 rest{};
    engine::Vec2 displacement{};
    float leap = 0.0f, lunge = 0.0f, shake = 0.0f;
    bool reduced = false;
};

}  // namespace game
