/*
 * Checks how a battle settles which stage is played and how that choice lives across scene loads.
 * The current and queued selections are used like plain statics, yet they belong to an engine and
 * go with it. The tests set them, load a scene whose holder settles them as it is created, then
 * compare the holder's answers with the statics. Outside a scene load, an access reaches the
 * newest engine alive.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/stages/stage_data_holder.h"

using game::StageDataHolder;

namespace {

// The stage data come before the engine, so they are destroyed after it and the pointers its
// selection and holder keep stay valid to the end. The scene builder captures this, so a
// HolderScene must stay where it was built.
struct HolderScene {
    game::StageData test, a, b;
    engine::Engine e;
    HolderScene() {
        e.RegisterScene("Battle", [this](engine::Engine& en) {
            en.CreateObject("holder").AddComponentWith<StageDataHolder>(
                [this](StageDataHolder& h) { h.TestData = &test; });
        });
        e.RegisterScene("Lobby", [](engine::Engine&) {});
    }
};

// Both indices are 0 only in a fresh or reset selection. Once a queued stage is taken up or a
// battle is unloaded, the index concerned is -1 instead.
void ExpectFreshStageSelection() {
    EXPECT_EQ(StageDataHolder::StageIdx, 0);
    EXPECT_EQ(StageDataHolder::StageData, nullptr);
    EXPECT_EQ(StageDataHolder::QueuedStageIdx, 0);
    EXPECT_EQ(StageDataHolder::QueuedStageData, nullptr);
}

TEST(StageDataHolder, TheGameStartsAtStageZeroWithNothingChosen) {
    game::StageData chosen;
    {
        engine::Engine earlier;
        StageDataHolder::StageIdx = 3;
        StageDataHolder::StageData = &chosen;
        StageDataHolder::QueuedStageIdx = 4;
        StageDataHolder::QueuedStageData = &chosen;
    }
    engine::Engine e;
    ExpectFreshStageSelection();
    // The command line's reset gives the same state.
    StageDataHolder::StageIdx = 3;
    StageDataHolder::QueuedStageData = &chosen;
    StageDataHolder::ResetSelection();
    ExpectFreshStageSelection();
}

TEST(StageDataHolder, TwoEnginesKeepTheirOwnSelection) {
    HolderScene first;
    first.e.LoadScene("Battle");
    ASSERT_EQ(StageDataHolder::StageData, &first.test);
    // From here on plain accesses reach second, so the selection looks fresh although first has a
    // battle loaded.
    HolderScene second;
    ExpectFreshStageSelection();
    StageDataHolder::QueuedStageIdx = 2;
    StageDataHolder::QueuedStageData = &second.b;
    // Each holder settles its own engine's selection at its creation.
    first.e.LoadScene("Battle");
    second.e.LoadScene("Battle");
    EXPECT_EQ(second.e.FindObject("holder")->GetComponent<StageDataHolder>()->RealData(), &second.b);
    EXPECT_EQ(first.e.FindObject("holder")->GetComponent<StageDataHolder>()->RealData(), &first.test);
    EXPECT_EQ(first.e.FindObject("holder")->GetComponent<StageDataHolder>()->Idx(), -1);
    EXPECT_EQ(StageDataHolder::StageIdx, 2);
}

TEST(StageDataHolder, WithNoEngineAliveTheSelectionIsAnError) {
    // The engine is looked up when the value is converted to int, so without the cast nothing
    // would be read and nothing thrown.
    EXPECT_THROW((void)int(StageDataHolder::StageIdx), std::logic_error);
    EXPECT_THROW(StageDataHolder::QueuedStageData = nullptr, std::logic_error);
}

TEST(StageDataHolder, SelectionAcrossSceneLoads) {
    struct Case {
        const char* name;
        int idx;
        bool chosen, queued;
        int expectIdx;
        char expectData;  // 't' test, 'a', 'b'
    };
    // In the third row the current and the queued selection both get index 7, so only the data
    // pointer, b rather than a, shows which one won.
    const Case cases[] = {
        {"nothing chosen or queued plays the test stage", 0, false, false, -1, 't'},
        {"the lobby's choice", 4, true, false, 4, 'a'},
        {"a queued stage wins over the current one", 7, true, true, 7, 'b'},
        {"a queued stage with nothing current", 2, false, true, 2, 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HolderScene s;
        if (c.chosen) {
            StageDataHolder::StageIdx = c.idx;
            StageDataHolder::StageData = &s.a;
        }
        if (c.queued) {
            StageDataHolder::QueuedStageIdx = c.idx;
            StageDataHolder::QueuedStageData = &s.b;
        }
        s.e.LoadScene("Battle");
        EXPECT_EQ(StageDataHolder::StageIdx, c.expectIdx);
        const game::StageData* expected = c.expectData == 't' ? &s.test : c.expectData == 'a' ? &s.a : &s.b;
        EXPECT_EQ(StageDataHolder::StageData, expected);
        auto* h = s.e.FindObject("holder")->GetComponent<StageDataHolder>();
        EXPECT_EQ(h->RealData(), expected);
        EXPECT_EQ(h->Idx(), c.expectIdx);
        if (c.queued) {
            EXPECT_EQ(StageDataHolder::QueuedStageData, nullptr);
            EXPECT_EQ(StageDataHolder::QueuedStageIdx, -1);
        }
        // Unloading clears the current selection and leaves the queue alone.
        StageDataHolder::QueuedStageIdx = 5;
        StageDataHolder::QueuedStageData = &s.a;
        // The lobby creates no holder, so nothing takes up the queue, and index 5 with stage a is
        // still waiting for the next battle.
        s.e.LoadScene("Lobby");
        EXPECT_EQ(StageDataHolder::StageIdx, -1);
        EXPECT_EQ(StageDataHolder::StageData, nullptr);
        EXPECT_EQ(StageDataHolder::QueuedStageIdx, 5);
        EXPECT_EQ(StageDataHolder::QueuedStageData, &s.a);
    }
}

}  // namespace
