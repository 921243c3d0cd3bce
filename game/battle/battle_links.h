// What the battle core asks of the pieces built around it (waves, monsters, perk choice, board,
// HUD and its stage banner, character, music, physics). Each piece fills its entries when the scene is assembled and
// guards its own lifetime inside the callable (capture a Weak handle). An empty entry is a piece
// that is not in the scene; the comment says how the core reads its absence.
#pragma once

#include <functional>

#include "game/common/cell_color.h"

namespace game {

struct BattleLinks {
    // Wave generator: every wave of the stage has been spawned. Empty: never, so no win.
    std::function<bool()> AllWavesSpawned;
    // Monsters: any monster still listed (alive, or dead but still booked). Empty: none.
    std::function<bool()> AnyMonsterLeft;
    // Perk choice: perks of this colour gained in this battle. Empty: 0.
    std::function<int(CellColor)> PerkLevel;
    // Character and chatter reactions.
    std::function<void()> PlayerAttacked;
    std::function<void()> BattleWon;
    std::function<void()> BattleLost;
    // Win panel: show it with its stars; later move the stars up.
    std::function<void()> ShowWinPanel;
    std::function<void()> MoveStarsUp;
    // Physics: back to automatic stepping (the board freezes the world while a chain is held).
    std::function<void()> RestoreAutomaticPhysics;
    // Board: give the live cells of a colour their upgraded look (a colour or heal was unlocked).
    std::function<void(CellColor)> UpgradeLiveCells;
};

struct TurnLinks {
    // Board: no chain is being destroyed and no bomb is pending. Empty: idle.
    std::function<bool()> BoardIdle;
    // Turn indicator: show this many touches left.
    std::function<void(int)> ShowTurnCount;
    // Character animation and music when a fever starts.
    std::function<void()> CharacterFeverStart;
    std::function<void()> StartFeverMusic;
    // Stage banner: started as the battle starts; the first player phase waits while it plays.
    // Empty: no banner, so nothing to wait for.
    std::function<void()> StartStageBanner;
    std::function<bool()> StageBannerPlaying;
};

}  // namespace game
