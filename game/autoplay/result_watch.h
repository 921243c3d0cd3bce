// Notes the frame in which each battle's result is decided, counting frames from its own start, and
// can end the run right there (--until-result): the rest of that frame runs, no other frame does.
// It hears the result from the battle model itself, so the frame is exact whichever part of the frame
// decided it. Lives across scene loads; a new battle forgets the last one's frame.
//
//   game::ResultWatch& watch = game::StartResultWatch(engine);
//   watch.StopRun = true;
//   ... frames ...
//   if (watch.ResultFrame()) ...
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class BattleModel;

class ResultWatch : public engine::Component {
  public:
    bool StopRun = false;  // quit the engine in the frame a result is decided

    // The frame (1 for the first after the watch began) in which the battle on decided its result;
    // nothing while it is still playing or no battle is on.
    std::optional<int> ResultFrame() const { return resultFrame; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Follow(BattleModel* model);
    void Decided();

    engine::Weak<BattleModel> model;
    int startFrame = 0;
    std::optional<int> resultFrame;
};

// Adds the watch on `on` (an object kept across scene loads), or on an object of its own.
ResultWatch& StartResultWatch(engine::Engine& engine, engine::Object* on = nullptr);

}  // namespace game
