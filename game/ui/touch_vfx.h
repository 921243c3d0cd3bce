// Effects that follow the finger: one burst where it touches down, then while it stays down a
// looping effect 0.15 s after the press and every 0.3 s after that, the latest of which follows the
// finger. Touches on UI elements count too. The effects remove themselves.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game {

class TouchVFX : public engine::Component {
  public:
    static constexpr float kFirstLoopDelay = 0.15f;
    static constexpr float kLoopPeriod = 0.3f;

    std::string touchVFX;       // template of the press effect
    std::string touchVFX_Loop;  // template of the effect repeated while held
    bool isHold = false;
    float loopTimer = 0.0f;

    engine::Object* SpawnedVFX() const { return spawnedVFX.Get(); }
    engine::Object* SpawnedLoopVFX() const { return spawnedLoopVFX.Get(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Object* Spawn(const std::string& templateName, engine::Vec2 at);

    engine::Weak<engine::Camera> mainCamera;
    engine::Weak<engine::Object> spawnedVFX;
    engine::Weak<engine::Object> spawnedLoopVFX;
};

}  // namespace game
