// The hints shown on the first run of stage 1: each one names a move and goes away when the player
// makes it, then the next one follows. Once the last is done the store remembers it (one integer
// under kSeenKey) and no later run shows any; the settings can clear it to see them again.
//
// In turn: touch a chain, let go, the paw count becoming shots (shown while the attack runs), a bomb,
// holding a colour slot, and the fever button once the gauge is full (a stage without a fever gauge
// ends the guide with the slots; the battle's own hint at the first full gauge then teaches it).
// A drawn hand shows where: it slides along the longest chain on the board while the first hint asks
// for one, and points at the paw count, a bomb, a colour slot or the fever button for the later ones.
// The hints make way while the monsters walk and strike and once the battle is over.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/board/chain_search.h"
#include "game/settings/game_settings.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

struct BattleScene;
class Cell;

class FirstRunGuide : public engine::Component {
  public:
    static constexpr const char* kSeenKey = GameSettings::kFirstRunGuideSeenKey;

    enum class Step { Chain = 0, Shots = 1, PawCounter = 2, Bomb = 3, Slots = 4, Fever = 5, Done = 6 };
    static constexpr const char* kChainText = "Touch a paw and slide across paws of its colour";
    static constexpr const char* kShotsText = "Let go: the paws you linked become shots";
    static constexpr const char* kPawCounterText = "Each paw counted here flies as one shot";
    static constexpr const char* kBombText = "Long chains leave a bomb: touch it";
    static constexpr const char* kSlotsText = "Hold a colour slot to see what it does";
    static constexpr const char* kFeverText = "The gauge is full: press FEVER";
    // The most cells the hand slides over, from the chain's root outward.
    static constexpr size_t kMaxHandPath = 6;
    // Seconds the hand takes from one cell to the next, and rests at each end of its slide.
    static constexpr float kHandStepSeconds = 0.35f;
    static constexpr float kHandRestSeconds = 0.45f;

    // Adds the guide to the scene when it is stage 1 and the store has not seen it; hooks it to the
    // board's and the battle's links. Null when nothing is shown.
    static FirstRunGuide* AddTo(engine::Engine& e, engine::Object& canvas, const BattleScene& scene,
                                GameSettings& settings);

    Step Current() const { return step; }
    static const char* TextOf(Step s);
    const std::string& HintText() const;
    // The move the current hint asks for was made; other moves change nothing.
    void Did(Step done);
    // The cells the hand slides over now, root first (empty while it does not slide).
    size_t HandPathLength() const { return pathLength; }
    Cell* HandPathCell(size_t i) const;

    GameSettings* Settings = nullptr;
    engine::Weak<engine::Object> Hint;  // the label
    engine::Weak<engine::Object> Band;  // the dark band behind it
    engine::Weak<engine::Object> Hand;
    // What the later hints point at: the paw count (the "+n" of a chain and the pill under it), the
    // colour slots and the fever button.
    engine::Weak<engine::Object> PawCounter, PawPill, FeverButton;
    std::array<engine::Weak<engine::Object>, 4> Slots{};
    bool StageHasFever = true;

  protected:
    void Update() override;

  private:
    void Show();
    void ShowHint(bool shown);
    void HideHand();
    // The fingertip under the middle of the target's bottom edge (and of a second target's, when
    // given, whichever is lower), so the hand points up at it without hiding it.
    void PointAt(const engine::Object& target, const engine::Object* also = nullptr);
    void SlideHand(float dt);
    bool FindHandPath();
    bool HandPathIntact() const;
    engine::Object* HoldableSlot() const;

    Step step = Step::Chain;
    bool attackSeen = false;  // the paw count's hint has seen its attack start

    // The hand's slide and the search that finds it, kept so a search allocates nothing once warm.
    std::array<engine::Weak<Cell>, kMaxHandPath> path{};
    size_t pathLength = 0;
    float handClock = 0.0f;
    std::vector<Cell*> searchCells;
    std::vector<engine::Vec2> searchPoints;
    std::vector<char> searchDone;
    std::vector<ChainNode> searchChain;
    ChainSearchScratch searchScratch;
};

}  // namespace game
