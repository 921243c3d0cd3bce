// Monster templates and the battle area as plain records, filled from data/monsters/*.json and
// turned into engine templates and scene pieces by monster_templates.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/combat/stage_wave_generator.h"

namespace game {

struct MonsterTemplateData {
    std::string Id;                    // the engine template's name; stage waves name it
    std::string Art;                   // the body picture, relative to the assets folder
    engine::Vec2 ArtSize{0.8f, 0.8f};  // world size of the body picture
    float MoveSpeed = 1.0f;
    int MaxHpBasic = 10;
    int AttackDamageBasic = 1;
    float AttackPeriod = 1.5f;
    float size = 0.3f;
    bool useMonsterFixedSpawnPoint = false;
    engine::Vec2 SpawnPoint{};
    bool useBossNotice = false;
    std::string BossNotice;  // a notice template of the same data
    bool useFeverOnboard = false;
    bool showHpBarOnSpawn = false;
    engine::Vec2 HpBarOffset{0.0f, 0.5f};  // from the monster's position to the bar's centre
    float HpBarWidth = 0.6f;
    float AttackClipSeconds = 0.5f;  // length of the "Attack" clip
    float AttackStrikeTime = 0.25f;  // when within it the blow lands (DoAttack)
    std::string destroyVfx;          // an effect template, or empty
    std::string attackVfx;
};

// The banner shown while a boss enters; it removes itself after Lifetime seconds of game time.
struct BossNoticeData {
    std::string Id;
    std::string Art;
    std::string Text;
    engine::Vec2 Position{};  // where its visual sits in the world
    engine::Vec2 ArtSize{4.0f, 1.2f};
    float Lifetime = 2.0f;
};

// A short-lived burst at a monster: its death or its strike.
struct MonsterEffectData {
    std::string Id;
    std::string Art;                   // each particle's picture; empty for soft discs
    engine::Vec2 ArtSize{0.8f, 0.8f};  // the burst's size; particles are a third to a half of it
    engine::Color Color = engine::Color::White();
    int Particles = 8;
    std::string FlashArt;  // a picture that pops up and shrinks away at the centre; empty for none
    engine::Vec2 FlashSize{0.8f, 0.8f};
    float Lifetime = 0.5f;
};

struct BattleAreaData {
    float xMin = -4.6f, xMax = 4.6f, yMin = 0.2f, yMax = 7.8f;
    engine::Vec2 CenterAnchor{0.0f, 7.2f};
    engine::Vec2 PlayerAttackAnchor{0.0f, -0.3f};  // where the player's projectiles start
    std::vector<SpawnBox> SpawnBoxes;
    int initialChanceValue = 1;
};

struct MonsterData {
    std::vector<MonsterTemplateData> Templates;
    std::vector<BossNoticeData> BossNotices;
    std::vector<MonsterEffectData> Effects;
    BattleAreaData Area;

    const MonsterTemplateData* FindTemplate(const std::string& id) const;
};

}  // namespace game
