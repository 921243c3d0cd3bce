// Turns the current stage's waves into monsters. One wave at a time: its monsters appear in a
// shuffled order, spread evenly over the wave's spawn window, at random points of spawn boxes that
// take turns, and share the wave's experience. Its clock runs only in the enemy phase. IsEnd turns
// true once the last wave's window has closed; the battle is won when it is and no monster is left.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/combat/monster.h"
#include "game/common/wave_data.h"
#include "lib/engine/singleton_behaviour_on_scene.h"
#include "lib/random/random.h"

namespace game {

class MonsterContainer;

// An area monsters appear in, as a world-space rectangle.
struct SpawnBox {
    engine::Vec2 Center;
    engine::Vec2 Extents;  // half the width and height
};

class StageWaveGenerator : public TesselLib::Engine::SingletonBehaviourOnScene<StageWaveGenerator> {
  public:
    static constexpr float kFeverHintDelay = 20.0f;  // seconds before the fever hint after onboarding

    struct Settings {
        engine::Weak<engine::Object> centerAnchor;  // origin of the fixed spawn points
        std::vector<SpawnBox> bounds;
        engine::Weak<MonsterContainer> pool;
        int initialChanceValue = 1;  // each box's chance at the start of a wave; must be positive
    };
    // The scene sets these once while it is built.
    void Configure(Settings settings);

    StageWaveGenerator();

    // The current stage's waves (none when no stage is chosen).
    const std::vector<WaveData>& Waves() const;
    // Every wave has been started and fully spawned.
    bool IsEnd() const { return waveIdx >= int(Waves().size()); }

    // Read-only views for the HUD and tests.
    int WaveIdx() const { return waveIdx; }
    float WaveTime() const { return waveTime; }
    const std::vector<int>& Chances() const { return chances; }
    engine::Object* BossNoticeGO() const { return bossNoticeGO.Get(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    void StartWave(int idx);
    void InitChance();
    int RandomSelect();
    int PickBoundsIdx();
    int Exp(int remainCount, int remainExp) const;
    void Spawn(const std::string& templateName, int exp, float hpMultiplier);
    // Spawn, reporting a failure through `failure` (the first of a frame) or the log (any after it)
    // instead of throwing. False when it failed.
    bool TrySpawn(int index, int exp, float hpMultiplier, std::exception_ptr& failure);
    int GetActiveMonsters();
    engine::Routine Onboarding(MonsterHandle mon);

    // A monster of the current wave whose spawn failed: tried again each enemy-phase frame, with
    // the share of experience it was given when its turn came.
    struct FailedSpawn {
        int index;  // into curWaveMonsters
        int exp;
    };

    Settings settings;
    int waveIdx = 0;
    float waveTime = 0.0f;
    std::vector<int> chances;
    std::vector<MonsterHandle> spawnedMonsters;
    std::vector<std::string> curWaveMonsters;
    int curWaveExp = 0;
    int monsterIdx = 0;
    std::vector<FailedSpawn> failedSpawns;
    TesselLib::Random::EngineRandom random;
    engine::Weak<engine::Object> bossNoticeGO;
    std::vector<MonsterHandle> collected;  // scratch for GetActiveMonsters
};

}  // namespace game
