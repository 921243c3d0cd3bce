#include "game/combat/stage_wave_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/combat/monster.h"
#include "game/combat/monster_container.h"
#include "game/common/saturating.h"
#include "game/stages/stage_data_holder.h"
#include "lib/extensions/random_extension.h"

namespace game {

namespace {

const std::vector<WaveData> kNoWaves;

// Holds one input block for as long as it lives, so a sequence cut short by the end of its scene
// does not leave the game's input blocked for the next battle.
class InputBlock {
  public:
    explicit InputBlock(BattleModel* model) : model(engine::WeakOf(model)) {
        if (model) model->BlockInput(true);
    }
    ~InputBlock() { Release(); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;
    void Release() {
        if (BattleModel* m = model.Get()) m->BlockInput(false);
        model.Reset();
    }

  private:
    engine::Weak<BattleModel> model;
};

}  // namespace

StageWaveGenerator::StageWaveGenerator() = default;

void StageWaveGenerator::Configure(Settings s) {
    settings = std::move(s);
}

const std::vector<WaveData>& StageWaveGenerator::Waves() const {
    const StageData* stage = StageDataHolder::StageData;
    return stage ? stage->Waves : kNoWaves;
}

void StageWaveGenerator::Start() {
    StartWave(0);
}

void StageWaveGenerator::StartWave(int idx) {
    waveIdx = idx;
    const auto& waves = Waves();
    if (idx >= int(waves.size())) return;
    const WaveData& wave = waves[size_t(idx)];
    waveTime = 0.0f;
    monsterIdx = 0;
    curWaveExp = wave.TotalExp;
    curWaveMonsters.clear();
    for (const WaveMonsterData& entry : wave.Monsters)
        for (int i = 0; i < entry.Count; ++i) curWaveMonsters.push_back(entry.MonsterPrefab);
    TesselLib::Extensions::Shuffle(curWaveMonsters, random);
    InitChance();
}

void StageWaveGenerator::InitChance() {
    chances.assign(settings.bounds.size(), settings.initialChanceValue);
}

int StageWaveGenerator::RandomSelect() {
    int64_t sum = 0;
    for (int c : chances)
        if (c > 0) sum += c;
    // Authored chances keep the sum within an int; past it the draw is scaled, so that every box
    // keeps its share.
    int64_t r = sum <= std::numeric_limits<int>::max()
                    ? engine::random::Range(0, int(sum))
                    : std::min(sum - 1, int64_t(double(engine::random::Range(0.0f, 1.0f)) * double(sum)));
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] <= 0) continue;
        if (r < chances[i]) return int(i);
        r -= chances[i];
    }
    throw std::runtime_error("Random Error");
}

int StageWaveGenerator::PickBoundsIdx() {
    const int picked = RandomSelect();
    const int boxes = int(chances.size());
    for (int i = 0; i < boxes; ++i)
        chances[size_t(i)] = SaturatedInt(int64_t(chances[size_t(i)]) + (i == picked ? 1 - boxes : 1));
    return picked;
}

int StageWaveGenerator::Exp(int remainCount, int remainExp) const {
    // Nearest, halves to even (the default rounding mode).
    return SaturatedInt(std::nearbyint(float(remainExp) / float(remainCount)));
}

void StageWaveGenerator::Spawn(const std::string& templateName, int exp, float hpMultiplier) {
    const SpawnBox& box = settings.bounds[size_t(PickBoundsIdx())];
    engine::Vec2 position;
    position.x = random.Range(box.Center.x - box.Extents.x, box.Center.x + box.Extents.x);
    position.y = random.Range(box.Center.y - box.Extents.y, box.Center.y + box.Extents.y);
    MonsterContainer* pool = settings.pool.Get();
    if (!pool) throw std::runtime_error("the wave generator has no monster container");
    Monster* mon = pool->Spawn(templateName, hpMultiplier);
    // Every copy carries its template's values, so the copy answers for the template.
    if (mon->useMonsterFixedSpawnPoint) {
        engine::Object* anchor = settings.centerAnchor.Get();
        position = (anchor ? anchor->Position() : engine::Vec2{}) + mon->SpawnPoint;
    }
    mon->GetObject().SetPosition(position);
    mon->Exp = exp;
    if (mon->useBossNotice) {
        engine::Engine& engine = GetEngine();
        if (!mon->BossNotice.empty())
            bossNoticeGO = engine.Instantiate(mon->BossNotice).Handle();
    }
    StartRoutine(Onboarding(MonsterHandle(mon)));
}

bool StageWaveGenerator::TrySpawn(int index, int exp, float hpMultiplier, std::exception_ptr& failure) {
    try {
        Spawn(curWaveMonsters[size_t(index)], exp, hpMultiplier);
        return true;
    } catch (const std::exception& e) {
        // The first failure leaves the step as the engine reports any failing step; the others of
        // the same frame are logged here, so none of them goes unseen.
        if (failure)
            GetEngine().LogCallError(this, "Update", e.what());
        else
            failure = std::current_exception();
        return false;
    }
}

engine::Routine StageWaveGenerator::Onboarding(MonsterHandle mon) {
    Monster* m = mon.Get();
    if (m && m->useBossNotice && m->useFeverOnboard) {
        InputBlock block(BattleModel::Instance());
        while (bossNoticeGO) co_await engine::NextFrame{};
        block.Release();
        if (BattleModel* model = BattleModel::Instance()) {
            model->SetFeverGauge(model->FeverGaugeMax);
            model->touchTime = kFeverHintDelay;
        }
    }
    if (mon.Get()) spawnedMonsters.push_back(mon);
}

int StageWaveGenerator::GetActiveMonsters() {
    int active = 0;
    collected.clear();
    for (const auto& m : spawnedMonsters) {
        const Monster* monster = m.Get();
        if (monster && monster->CurHp >= 1)
            ++active;
        else
            collected.push_back(m);
    }
    for (const auto& m : collected) {
        auto it = std::find(spawnedMonsters.begin(), spawnedMonsters.end(), m);
        if (it != spawnedMonsters.end()) spawnedMonsters.erase(it);
    }
    return active;
}

void StageWaveGenerator::Update() {
    TurnManager* turns = TurnManager::Instance();
    if (!turns || turns->CurrentTurn() != Turn::Enemy || IsEnd()) return;
    const int active = GetActiveMonsters();
    waveTime += GetEngine().GetTime().deltaTime;
    const WaveData& wave = Waves()[size_t(waveIdx)];
    if (active == 0 && waveTime <= wave.Delay) waveTime = wave.Delay;
    const int n = int(curWaveMonsters.size());
    const bool windowOver = waveTime >= wave.Delay + wave.Duration;
    int end = 0;
    if (windowOver) {
        // The whole wave by the frame its window closes: the share below can round to just under n
        // then, and a wave with no Duration spawns everything once its delay is over.
        end = n;
    } else if (wave.Duration > 0.0f) {
        const float share = ((waveTime - wave.Delay) / wave.Duration) * float(n);
        end = share <= 0.0f ? 0 : share >= float(n) ? n : int(share);
    }
    // A monster whose spawn failed keeps its place and share and is tried again each frame; the
    // rest of the wave goes on without it, and the wave ends only once it has come.
    std::exception_ptr failure;
    std::erase_if(failedSpawns, [&](const FailedSpawn& f) {
        return TrySpawn(f.index, f.exp, wave.HpMultiplier, failure);
    });
    for (int i = monsterIdx; i < end; ++i) {
        const int exp = Exp(n - i, curWaveExp);
        curWaveExp -= exp;
        if (!TrySpawn(i, exp, wave.HpMultiplier, failure)) failedSpawns.push_back({i, exp});
    }
    monsterIdx = end;
    if (windowOver && failedSpawns.empty()) StartWave(waveIdx + 1);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace game
