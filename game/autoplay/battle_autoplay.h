// The built-in player of whole battles. The board's own player makes the touches (the cell whose
// chain or bomb blast is largest) and answers the perk choice (a colour's unlock first, then its
// line); this one works beside it on the same object, presses the fever button when the gauge is
// full in the player's phase, and keeps the battle's side of the summary. Both play only through
// scripted pointer input, one gesture at a time: while this one has the button to press, the
// board's player is held back.
//
// Through the lobby (ThroughLobby) it also carries the run from battle to battle, by pointer as well:
// in the lobby it presses the play button of the stage to clear next; on a result panel it presses
// "lobby" after a win and "replay" after a loss; once every stage is cleared it ends the run.
//
//   engine::Weak<game::BattleAutoplay> bot = game::StartBattleAutoplay(engine, frames, &projectileCounts);
//   ... frames ...
//   game::WriteBattleSummary(bot->Summary(), path);
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/battle/battle_model.h"
#include "game/autoplay/battle_summary.h"
#include "game/board/autoplay_skill.h"
#include "game/common/event.h"
#include "game/scenes/battle_scene.h"

namespace engine {
class Engine;
}

namespace game {

class Autoplay;
class BattleModel;

class BattleAutoplay : public engine::Component {
  public:
    // Real seconds to wait before pressing the button, so a person watching can follow.
    float FeverPauseSeconds = 0.3f;
    // Projectiles made by the engine's templates; may be null (the summary then lists none).
    const ProjectileCounts* Projectiles = nullptr;
    // Goes from each result panel through the lobby to the next battle (see above).
    bool ThroughLobby = false;
    // Real seconds a button must have been on show before it is pressed.
    float ButtonPauseSeconds = 0.5f;

    BattleSummary Summary() const;
    // Presses made on the fever button.
    int FeverPresses() const { return feverPresses; }
    // Through the lobby: the lobby showed no stage left to clear.
    bool AllCleared() const { return allCleared; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Follow(BattleModel* model);
    void Unfollow();
    bool FeverWanted() const;
    void Press(engine::Rect target);
    // Through the lobby: true while the lobby or a result panel has the player's attention.
    bool WalkOn();
    bool PressAfterPause(const engine::Object& button);

    struct Played {
        int stage = 0;
        BattleModel::ResultState result = BattleModel::ResultState::Playing;
        int hp = 0;
    };
    std::vector<Played> played;
    float buttonWaited = 0.0f;
    bool allCleared = false;

    engine::Weak<Autoplay> board;
    engine::Weak<BattleModel> model;
    Event<int, engine::Vec2>::Token damageToken = 0;
    bool strikeNext = false;  // the next damage event is a monster's strike on the player
    int64_t damageDealt = 0;

    int frames = 0;
    int releaseFrame = -1;  // while pressing: the frame after which the gesture is over
    float waited = 0.0f;
    int feverPresses = 0;
};

// Adds the built-in player (the board's and this one) and a ResultWatch, whose frame the summary
// gives, on an object kept across scene loads. frames:
// the length of the run, if known (0: open-ended), so that it ends quiet (Autoplay::FrameLimit).
// skill: how well both play (game/board/autoplay_skill.h); the fever follows the skill's policy.
engine::Weak<BattleAutoplay> StartBattleAutoplay(engine::Engine& engine, int frames,
                                                 const ProjectileCounts* projectiles,
                                                 AutoplaySkill skill = AutoplaySkill::Strong);

}  // namespace game
