// The hints shown on the first run of stage 1: each one names a move and goes away when the player
// makes it, then the next one follows. Once the last is done the store remembers it (one integer
// under kSeenKey) and no later run shows any; the settings can clear it to see them again.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/settings/game_settings.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

struct BattleScene;

class FirstRunGuide : public engine::Component {
  public:
    static constexpr const char* kSeenKey = GameSettings::kFirstRunGuideSeenKey;

    enum class Step { Chain = 0, Shots = 1, Bomb = 2, Done = 3 };
    static constexpr const char* kChainText = "Touch a paw and slide across paws of its colour";
    static constexpr const char* kShotsText = "Let go: the paws you linked become shots";
    static constexpr const char* kBombText = "Long chains leave a bomb: touch it";

    // Adds the guide to the scene when it is stage 1 and the store has not seen it; hooks it to the
    // board's and the battle's links. Null when nothing is shown.
    static FirstRunGuide* AddTo(engine::Engine& e, engine::Object& canvas, const BattleScene& scene,
                                GameSettings& settings);

    Step Current() const { return step; }
    const std::string& HintText() const;
    // The move the current hint asks for was made; other moves change nothing.
    void Did(Step done);

    GameSettings* Settings = nullptr;
    engine::Weak<engine::Object> Hint;

  private:
    void Show();
    Step step = Step::Chain;
};

}  // namespace game
