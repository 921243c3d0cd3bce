// A recorded battle on the real scene and data, replayed from its replay file: the frames of a
// window (uneven real times) and the built-in player's touches, played back by someone who only
// watches, end in the same summary.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/autoplay/battle_autoplay.h"
#include "game/autoplay/battle_summary.h"
#include "game/battle/battle_model.h"
#include "game/replay/replay_file.h"
#include "game/scenes/battle_scene.h"
#include "game/stages/stage_data_holder.h"
#include "game/support/shipped_battle_test.h"

namespace {

constexpr uint32_t kReplaySeed = 11;
constexpr int kReplayFrames = 2400;

// A window's frame times: around 1/60 s, now and then a long one, never two alike in a row.
float WindowFrameTime(int frame) {
    const float jitter = float((frame * 7919) % 97) / 97.0f;
    return frame % 173 == 0 ? 0.09f : engine::kHeadlessFrameDelta * (0.7f + 0.6f * jitter);
}

// One run of stage 2 as the command line makes it, with the built-in player acting or only watching.
class ReplayRun : public test_support::ShippedBattleEngine {
  public:
    explicit ReplayRun(bool acting) {
        Prepare(kReplaySeed);
        game::RegisterBattleScene(e, Data(), &projectiles);
        bot = game::StartBattleAutoplay(e, 0, &projectiles);
        bot->SetActing(acting);
        if (!game::StartStage(1, Data().Game).empty()) throw std::runtime_error("no stage 2");
        e.LoadScene(game::BattleModel::kBattleScene);
    }
    ~ReplayRun() {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }
    std::string Summary() const { return game::BattleSummaryJson(bot->Summary()); }

    engine::Weak<game::BattleAutoplay> bot;
};

// Plays the replay's input and frame times (or, with fixedFrames, every frame at 1/60 s); returns
// the summary.
std::string Replay(const game::ReplayFile& file, bool fixedFrames) {
    ReplayRun run(false);
    run.input->SetDevicesIgnored(true);
    run.input->Play(file.input);
    for (int i = 0; i < file.frames; ++i)
        run.e.Frame(fixedFrames ? engine::kHeadlessFrameDelta : file.frameDeltas.at(size_t(i)));
    return run.Summary();
}

TEST(ReplayRun, AWindowsRunReplaysFromItsFileToTheSameSummary) {
    game::ReplayFile file;
    file.seed = kReplaySeed;
    file.stage = "2";
    {
        ReplayRun run(true);
        run.input->StartRecording();
        for (int i = 0; i < kReplayFrames; ++i) {
            file.frameDeltas.push_back(WindowFrameTime(i));
            run.e.Frame(file.frameDeltas.back());
        }
        file.input = run.input->TakeRecording();
        file.frames = kReplayFrames;
        file.summary = run.Summary();
    }
    const engine::Json recorded = engine::Json::parse(file.summary);
    ASSERT_GE(recorded["touches"].get<int>(), 3) << file.summary;
    ASSERT_GT(recorded["kills"].get<int>(), 0) << file.summary;

    const game::ReplayFile read = game::ParseReplayFile(game::ReplayFileJson(file));
    EXPECT_EQ(Replay(read, false), file.summary);
    // The frame times are part of the run: the same touches on even frames play another battle.
    EXPECT_NE(Replay(read, true), file.summary);
}

}  // namespace
