// The battle scene's tuning values, authored in data/battle_scene.json so they are tuned without a
// rebuild. The scene builder copies them onto the battle's components.
#pragma once

#include <vector>

#include "game/common/color_energy.h"

namespace game {

struct BattleTuning {
    // BattleModel
    int playerMaxHp = 100;
    int FeverGaugeMax = 60;
    int playerAttackBasic = 10;
    float touchTime = 0.0f;  // the reminder countdown's start
    float feverOnboardInputBlockerDuration = 1.0f;
    float feverOnboardDelayDuration = 1.0f;
    float resultDelay = 3.5f;
    bool CHEAT_maxFever = false;
    std::vector<ColorEnergy> colorEnergies;
    // TurnManager
    float EnemyTurnTime = 1.5f;
    int PlayerTurnCount = 3;
    float PlayerAttackPreDelay = 0.5f;
    float PlayerAttackPostDelay = 0.5f;
    // StageStartNoticeUI
    float StageStartNoticeSeconds = 2.0f;
    // PerkSelectListUI: real seconds after the choice opens in which its slots take no press, so a
    // tap meant for the button under them picks nothing.
    float PerkChoiceOpenGuardSeconds = 0.35f;
};

}  // namespace game
