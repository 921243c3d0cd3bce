// Small components that take what clips write, for the animator and clip player tests.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/scene_binding.h"
#include "engine/core/component.h"

namespace anim_test {

// Stands in for a sprite renderer.
struct Tinted : engine::Component, engine::ColorTarget {
    engine::Color color = engine::Color::White();
    engine::Color GetColor() const override { return color; }
    void SetColor(engine::Color c) override { color = c; }
};

struct Glow : engine::Component, engine::AnimatedFloats {
    float intensity = 0.0f;
    Glow() {
        RegisterAnimatedFloat("intensity", [this](float v) { intensity = v; });
    }
};

// A monster's strike and a line of speech, called by clip events.
struct Striker : engine::Component, engine::AnimationEventReceiver {
    int strikes = 0;
    std::vector<std::string> said;
    bool fail = false;
    Striker() {
        RegisterAnimationEvent("DoAttack", [this] {
            if (fail) throw std::runtime_error("strike failed");
            ++strikes;
        });
        RegisterAnimationEvent("Say", [this](const engine::AnimEventArg& a) { said.push_back(a.Text); });
    }
};

}  // namespace anim_test
