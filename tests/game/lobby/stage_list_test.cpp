// The lobby as the game registers it, on the shipped data: headless, at a fixed 1/60 s a frame, with
// an in-memory store and scripted pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_model.h"
#include "game/battle/turn_manager.h"
#include "game/board/board_scene.h"
#include "game/data/game_data_loader.h"
#include "game/lobby/lobby_quit_prompt.h"
#include "game/lobby/ui_outgame_stage_list.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/lobby_scene.h"
#include "game/scenes/scenes.h"
#include "game/settings/settings_panel.h"
#include "game/scenes/start_scene.h"
#include "game/support/battle_test_support.h"
#include "game/ui/ui_result_buttons.h"
#include "lib/ui/scroll_view_page.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::BattleModel;
using game::StageInfo;
using game::UIOutgameStageItem;
using test_support::ErrorLog;
using test_support::kDt;

// Searches depth first: each child is tested before its own branch, and the first match wins if a
// name occurs twice. The starting object is not tested, hidden objects are searched too, and null
// means no match.
const engine::Object* FindChild(const engine::Object& o, const std::string& name) {
    for (const engine::Object* c : o.Children()) {
        if (c->Name() == name) return c;
        if (const engine::Object* found = FindChild(*c, name)) return found;
    }
    return nullptr;
}

// The object must carry a RectTransform. With x = 100 and w = 200 the centre lies at x = 200.
engine::Vec2 Centre(const engine::Object& o) {
    const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// SetUp opens no scene, so each test arranges its own start: store the progress, register the
// scenes, then load one. Progress goes in before the lobby opens, because the page it opens on and
// the state of its entries depend on it.
class LobbyTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(3);
        input->SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
        // The extra frame runs the engine once more with the empty scene asked for, before the
        // fixture is taken apart.
        e.Frame(kDt);
    }

    // Called without links this registers the scenes with no hooks of the test's own; a test that
    // wants to see a hook called passes it in.
    void Register(game::LobbyLinks links = {}) { game::RegisterScenes(e, *data, nullptr, std::move(links)); }
    // Stores a clear of the first `cleared` stages, each with hpPercent left.
    void Cleared(int cleared, int hpPercent = 80) {
        // The first value is the share of hit points left and the other four are colour levels,
        // here 1, 0, 2 and 0. Cleared(3, 64) records stages 0, 1 and 2 at 64 percent, and
        // Cleared(0) records nothing.
        for (int i = 0; i < cleared; ++i) game::Storage::StageClear(i, {hpPercent, 1, 0, 2, 0});
    }
    void OpenLobby() {
        e.LoadScene(BattleModel::kLobbyScene);
        Run(2);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) e.Frame(kDt);
    }
    void Tap(const engine::Object& o) {
        const engine::Vec2 p = Centre(o);
        input->QueuePress(p);
        Run(1);
        input->QueueRelease(p);
        Run(1);
    }
    game::LobbySceneRefs& Refs() {
        // The references are looked up on every call, so they belong to the lobby loaded now and
        // not to an earlier one. Throwing ends the test with a message where a null pointer would
        // crash it.
        game::LobbySceneRefs* refs = game::LobbySceneRefs::Find(e);
        if (!refs) throw std::runtime_error("the lobby is not loaded");
        return *refs;
    }
    game::UIOutgameStageList& List() { return *Refs().StageList.Get(); }
    ScrollViewPage& Pager() { return *List().ScrollViewPage.Get(); }
    // The view of entry idx, brought into sight.
    UIOutgameStageItem& Item(int idx) {
        // Only entries in sight have a view, so the pager jumps to the page and a frame runs
        // before the view is asked for.
        if (!List().IsShowing(idx)) {
            Pager().SetPage(idx);
            Run(1);
        }
        UIOutgameStageItem* item = List().ShowingItem(idx);
        if (!item) throw std::runtime_error("entry " + std::to_string(idx) + " is not shown");
        return *item;
    }
    // The size comes from the loaded table, so the tests do not depend on a fixed number of
    // stages.
    int TableSize() const { return int(data->Game.StageTable.Stages.size()); }

};

using Params = std::vector<game::AnalyticsParameter>;

// No clear is stored, and that alone makes this a first run.
TEST_F(LobbyTest, AFirstRunGoesFromTheStartSceneStraightIntoStageOne) {
    ErrorLog errors;
    Register();
    e.LoadScene(game::kStartSceneName);
    Run(3);
    EXPECT_EQ(e.SceneName(), BattleModel::kBattleScene);
    ASSERT_NE(BattleModel::Instance(), nullptr);
    EXPECT_EQ(game::StageDataHolder::StageIdx, 0);
    // The addresses are compared: the holder must point into the loaded table, not at a copy of
    // the stage.
    EXPECT_EQ(game::StageDataHolder::StageData, &data->Game.StageTable.Stages[0]);
    // This must be fatal, since reading the last event of an empty list is undefined.
    ASSERT_EQ(analytics->Count("STAGE_START"), 1);
    EXPECT_EQ(analytics->Events.back().Parameters,
              (Params{{"stageIdx", 0}, {"isCleared", false}, {"prevHpPercent", 0}}));
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

TEST_F(LobbyTest, WithStageOneClearedTheStartSceneStopsInTheLobby) {
    ErrorLog errors;
    Cleared(1);
    Register();
    e.LoadScene(game::kStartSceneName);
    Run(3);
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
    // Stopping in the lobby starts no stage, so no start may be reported.
    EXPECT_EQ(analytics->Count("STAGE_START"), 0);
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

// Test parameters are created before the fixture loads the stage table, so its size is not known
// yet. The value -1 stands for it and is resolved inside the test.
struct OpeningCase {
    int cleared;  // -1: all
    int page;     // -1: the last
};

class LobbyOpening : public LobbyTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(LobbyOpening, OpensOnTheLiveStageOrTheLastOnceAllAreCleared) {
    const int size = TableSize();
    const int cleared = GetParam().cleared < 0 ? size : GetParam().cleared;
    const int page = GetParam().page < 0 ? size - 1 : GetParam().page;
    Cleared(cleared);
    Register();
    OpenLobby();
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
    EXPECT_EQ(Pager().count, size);
    EXPECT_EQ(Pager().CurrentPage(), page);
    // The scroll position must already rest on the page; a matching page number alone could also
    // mean a list still sliding towards it.
    EXPECT_NEAR(Pager().Position(), Pager().IdxToPos(page), 0.5f);
    ASSERT_TRUE(List().IsShowing(page));
    const std::vector<StageInfo>& entries = List().Entries();
    ASSERT_EQ(int(entries.size()), size);
    // With 3 cleared, entries 0 to 2 are cleared, 3 is live, 0 to 3 are playable and 4 onwards are
    // locked. With the whole table cleared no index equals the count, so no entry is live.
    for (int i = 0; i < size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[size_t(i)].isCleared, i < cleared);
        EXPECT_EQ(entries[size_t(i)].isLive, i == cleared);
        EXPECT_EQ(entries[size_t(i)].isPlayable, i <= cleared);
    }
    EXPECT_EQ(analytics->Count("STAGE_START"), 0);
}

// One clear opens page 1 and three open page 3. After the last stage there is no next page, so the
// list stays on the last.
INSTANTIATE_TEST_SUITE_P(Progress, LobbyOpening,
                         ::testing::Values(OpeningCase{1, 1}, OpeningCase{3, 3}, OpeningCase{-1, -1}));

// What a page shows of its stage's state.
struct StateView {
    std::string word;  // the word of the one state badge on show
    std::string icon;
    int badges = 0;  // state badges on show
    bool playButton = false;
    bool lockCover = false;
    std::string picture;  // the sprite of the picture on show
};

StateView ViewOf(const UIOutgameStageItem& item) {
    StateView v;
    for (const char* name : {"StateLocked", "StateLive", "StateCleared"}) {
        const engine::Object* badge = FindChild(item.GetObject(), name);
        // A badge that does not exist is an error in the scene and throws, while one that is
        // merely hidden is skipped.
        if (!badge) throw std::runtime_error(std::string("no ") + name);
        if (!badge->ActiveInHierarchy()) continue;
        ++v.badges;
        // If several badges were on show the last would overwrite the word, so word and icon mean
        // something only when badges is 1.
        v.word = FindChild(*badge, "Word")->GetComponent<engine::ui::Label>()->text;
        v.icon = FindChild(*badge, "Icon")->GetComponent<engine::ui::Image>()->sprite;
    }
    v.playButton = item.PlayButtonObject()->ActiveInHierarchy();
    v.lockCover = FindChild(item.GetObject(), "LockedCover")->ActiveInHierarchy();
    const engine::ui::Image* content = item.ContentImage();
    const engine::ui::Image* clear = item.ClearImage();
    // Both names are appended, so if the two pictures were shown together the joined text would
    // match neither sprite.
    if (content->GetObject().ActiveInHierarchy()) v.picture += content->sprite;
    if (clear->GetObject().ActiveInHierarchy()) v.picture += clear->sprite;
    return v;
}

TEST_F(LobbyTest, ClearedLiveAndLockedStagesDifferInWordAndIconAndOnlyPlayableOnesOfferPlay) {
    Cleared(3);
    Register();
    OpenLobby();
    const auto& stages = data->Game.StageTable.Stages;
    // With stages 0 to 2 cleared, entry 2 is the last cleared one, 3 is live and 4 is the first
    // locked one.
    const StateView cleared = ViewOf(Item(2));
    const StateView live = ViewOf(Item(3));
    const StateView locked = ViewOf(Item(4));
    const StateView lastLocked = ViewOf(Item(TableSize() - 1));

    EXPECT_EQ(cleared.badges, 1);
    EXPECT_EQ(live.badges, 1);
    EXPECT_EQ(locked.badges, 1);
    EXPECT_EQ(cleared.word, "CLEARED");
    EXPECT_EQ(live.word, "NEXT UP!");
    EXPECT_EQ(locked.word, "LOCKED");
    EXPECT_NE(cleared.icon, live.icon);
    EXPECT_NE(live.icon, locked.icon);
    EXPECT_NE(cleared.icon, locked.icon);

    EXPECT_TRUE(cleared.playButton);
    EXPECT_TRUE(live.playButton);
    EXPECT_FALSE(locked.playButton);
    EXPECT_FALSE(lastLocked.playButton);
    EXPECT_EQ(lastLocked.word, "LOCKED");
    EXPECT_FALSE(cleared.lockCover);
    EXPECT_FALSE(live.lockCover);
    EXPECT_TRUE(locked.lockCover);

    EXPECT_EQ(cleared.picture, stages[2].ClearSprite);
    EXPECT_EQ(live.picture, stages[3].ContentSprite);
    EXPECT_EQ(locked.picture, stages[4].ContentSprite);
}

TEST_F(LobbyTest, APageShowsItsNumberMonstersColourLevelsAndHitPointMarks) {
    Cleared(1);
    Register();
    OpenLobby();
    UIOutgameStageItem& item = Item(1);
    // The entries are copied so that each case below can alter one and hand it to the same page
    // through Init.
    const std::vector<StageInfo> entries = List().Entries();

    struct Case {
        int stageIdx;
        const char* label;
    };
    // Labels count from one and are padded to two digits: 8 gives 09, 9 needs no padding, and 122
    // gives three digits without being cut.
    for (const Case c : {Case{0, "01"}, Case{8, "09"}, Case{9, "10"}, Case{122, "123"}}) {
        // The table may hold fewer than 123 stages, so the index is capped at the last entry and
        // only the number is replaced.
        StageInfo info = entries[size_t(std::min(c.stageIdx, int(entries.size()) - 1))];
        info.stageIdx = c.stageIdx;
        item.Init(info);
        EXPECT_EQ(item.StageNumberText()->text, c.label);
        EXPECT_EQ(item.MonsterCountText()->text, std::to_string(info.stageData->TotalMonsterCount()));
    }

    auto marksOn = [&] {
        int on = 0;
        // The first child of each mark is the part that is switched on, and each active one adds 1
        // to the count.
        for (int i = 0; i < 3; ++i)
            on += FindChild(item.GetObject(), "HpMark" + std::to_string(i))->Children()[0]->ActiveInHierarchy();
        return on;
    };
    struct MarkCase {
        int hp;
        int marks;
    };
    // Each threshold is tested from both sides: 29 and 30, 49 and 50, 99 and 100.
    for (const MarkCase c : {MarkCase{0, 0}, MarkCase{29, 0}, MarkCase{30, 1}, MarkCase{49, 1}, MarkCase{50, 2},
                             MarkCase{99, 2}, MarkCase{100, 3}}) {
        StageInfo info = entries[0];
        info.ClearInfo.HpPercent = c.hp;
        item.Init(info);
        EXPECT_EQ(marksOn(), c.marks) << c.hp << " %";
    }
    // The first mark goes with 30 %, the second with 50 %, the third with 100 %.
    StageInfo half = entries[0];
    // A count of two does not say which marks are lit, so this checks that they fill from the
    // first one on.
    half.ClearInfo.HpPercent = 50;
    item.Init(half);
    EXPECT_TRUE(FindChild(item.GetObject(), "HpMark1")->Children()[0]->ActiveInHierarchy());
    EXPECT_FALSE(FindChild(item.GetObject(), "HpMark2")->Children()[0]->ActiveInHierarchy());

    StageInfo levels = entries[0];
    // The value 100 is the hit point share; the four after it are the colour levels in display
    // order.
    levels.ClearInfo = {100, 2, 0, 5, 0};
    item.Init(levels);
    const std::vector<std::string> expected{"2", "0", "5", "0"};
    for (int i = 0; i < 4; ++i) {
        const game::UIStageColorLevelItem* level = item.ColorLevel(i);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->TextLevel()->text, expected[size_t(i)]);
        const auto* symbol = FindChild(level->GetObject(), "Symbol")->GetComponent<engine::ui::Image>();
        // A symbol is fully opaque exactly when its level is not zero. For level 0 both sides are
        // false, so a dimmed symbol passes.
        EXPECT_EQ(symbol->color.a == 1.0f, expected[size_t(i)] != "0") << i;
    }
}

// The last two fields are what the start report must say about the stage as it stood before the
// press.
struct PlayCase {
    int pressed;
    bool isCleared;
    int prevHp;
};

class LobbyPlay : public LobbyTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(LobbyPlay, ThePlayButtonBouncesThenStartsItsStageOnceAndReportsTheStart) {
    ErrorLog errors;
    Cleared(3, 64);
    Register();
    OpenLobby();
    UIOutgameStageItem& item = Item(GetParam().pressed);
    engine::Object& button = *item.PlayButtonObject();
    // The point is fixed before the button starts to grow, so the second press hits the same spot.
    const engine::Vec2 p = Centre(button);
    input->QueuePress(p);
    Run(1);
    input->QueueRelease(p);
    float peak = 0.0f;
    int frames = 0;
    // The loop ends when the lobby is left, or after about 60 frames if the button never starts
    // its stage.
    for (; frames < 60 && e.SceneName() == BattleModel::kLobbyScene; ++frames) {
        Run(1);
        if (frames == 2) {  // a second press while it bounces starts nothing more
            input->QueuePress(p);
            Run(1);
            input->QueueRelease(p);
            // The second press ran a frame of its own, which must be counted for the total below
            // to be right. Its release is handled by the next turn of the loop.
            ++frames;
        }
        // The frame just run may have left the lobby and taken the button with it, so its scale is
        // read only while the lobby is still loaded.
        if (e.SceneName() == BattleModel::kLobbyScene) peak = std::max(peak, button.LocalScale().x);
    }
    EXPECT_EQ(e.SceneName(), BattleModel::kBattleScene);
    // The bounce is seen only once a frame, so the highest sample can fall slightly short of the
    // true peak.
    EXPECT_NEAR(peak, 1.2f, 0.03f);
    // At 60 frames a second 0.15 s is 9 frames, and the bound of 8 leaves one frame of slack.
    EXPECT_GE(frames, 8);  // 0.1 s up and 0.05 s back before the stage starts
    EXPECT_EQ(game::StageDataHolder::StageIdx, GetParam().pressed);
    EXPECT_EQ(game::StageDataHolder::StageData, &data->Game.StageTable.Stages[size_t(GetParam().pressed)]);
    ASSERT_EQ(analytics->Count("STAGE_START"), 1);
    EXPECT_EQ(analytics->Events.back().Parameters, (Params{{"stageIdx", GetParam().pressed},
                                                           {"isCleared", GetParam().isCleared},
                                                           {"prevHpPercent", GetParam().prevHp}}));
    Run(2);
    ASSERT_NE(BattleModel::Instance(), nullptr);
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

// Stages 0 to 2 are cleared at 64 percent. Stage 3 is live and reports no earlier clear, while
// stage 1 is a replay and reports 64.
INSTANTIATE_TEST_SUITE_P(Stages, LobbyPlay, ::testing::Values(PlayCase{3, false, 0}, PlayCase{1, true, 64}));

TEST_F(LobbyTest, ALockedPageTakesNoPlay) {
    Cleared(3);
    Register();
    OpenLobby();
    UIOutgameStageItem& locked = Item(5);
    // The button is hidden on a locked page, but its rectangle can still be read, so the press
    // goes exactly where it would be.
    const engine::Vec2 p = Centre(*locked.PlayButtonObject());
    input->QueuePress(p);
    Run(1);
    input->QueueRelease(p);
    // Half a second is well past the 0.15 s bounce, so a start that was merely delayed would show
    // up.
    Run(30);
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
    EXPECT_EQ(analytics->Count("STAGE_START"), 0);
}

TEST_F(LobbyTest, TheBackKeyAsksFirstAndASecondBackQuits) {
    Cleared(2);
    Register();
    OpenLobby();
    game::LobbyQuitPrompt& prompt = *Refs().QuitPrompt.Get();
    EXPECT_FALSE(prompt.Asking());
    input->QueueBack();
    Run(1);
    EXPECT_TRUE(prompt.Asking());
    EXPECT_FALSE(e.QuitRequested());
    EXPECT_EQ(FindChild(*prompt.panel.Get(), "Question")->GetComponent<engine::ui::Label>()->text,
              "Quit the game?");
    // The question must wait for an answer and not quit by itself as time passes.
    Run(5);
    EXPECT_FALSE(e.QuitRequested());
    input->QueueBack();
    Run(1);
    EXPECT_TRUE(e.QuitRequested());
}

TEST_F(LobbyTest, NoPutsTheQuestionAwayAndYesQuits) {
    Cleared(2);
    Register();
    OpenLobby();
    game::LobbyQuitPrompt& prompt = *Refs().QuitPrompt.Get();
    input->QueueBack();
    Run(1);
    Tap(Refs().QuitNoButton->GetObject());
    EXPECT_FALSE(prompt.Asking());
    EXPECT_FALSE(e.QuitRequested());
    // While the question is open, the page behind it takes no touch.
    input->QueueBack();
    Run(1);
    // With two stages cleared, entry 2 is live and its play button would start a stage if the
    // touch got through.
    Tap(*Item(2).PlayButtonObject());
    // Twenty frames are about 0.33 s, longer than the bounce that comes before a start.
    Run(20);
    EXPECT_EQ(analytics->Count("STAGE_START"), 0);
    Tap(Refs().QuitYesButton->GetObject());
    EXPECT_TRUE(e.QuitRequested());
}

TEST_F(LobbyTest, TheSettingsButtonShowsOnlyWithAHookAndCallsIt) {
    Cleared(1);
    int opened = 0;
    // The hook counts calls in a local by reference, which outlives the only tap that can reach
    // it.
    Register({.OpenSettings = [&opened] { ++opened; }});
    OpenLobby();
    engine::Object& settings = Refs().SettingsButton->GetObject();
    ASSERT_TRUE(settings.ActiveInHierarchy());
    Tap(settings);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
}

TEST_F(LobbyTest, WithoutASettingsHookTheButtonIsHidden) {
    Cleared(1);
    // The lobby is registered directly and without links. Register goes through RegisterScenes,
    // whose lobby does show the button, as the next test relies on.
    game::RegisterLobbyScene(e, data->Game);
    OpenLobby();
    EXPECT_FALSE(Refs().SettingsButton->GetObject().ActiveInHierarchy());
}

TEST_F(LobbyTest, TheShippedLobbysSettingsButtonOpensTheSettingsPanelAndDoneClosesIt) {
    Cleared(1);
    Register();
    OpenLobby();
    engine::Object& settings = Refs().SettingsButton->GetObject();
    ASSERT_TRUE(settings.ActiveInHierarchy());
    Tap(settings);
    Run(2);
    engine::Object* layer = e.FindObject("SettingsCanvas");
    ASSERT_NE(layer, nullptr);
    game::UISettingsPanel* panel = layer->GetComponentInChildren<game::UISettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->GetObject().ActiveInHierarchy());
    ASSERT_TRUE(panel->closeButton);
    Tap(panel->closeButton->GetObject());
    Run(2);
    // Closing takes the whole settings layer out of the scene, so its name is no longer found.
    EXPECT_EQ(e.FindObject("SettingsCanvas"), nullptr);
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
}

TEST_F(LobbyTest, TheResultPanelsLobbyButtonLoadsTheLobby) {
    ErrorLog errors;
    Cleared(2);
    Register();
    // The stage is started by hand because this test enters the battle without passing through the
    // lobby.
    ASSERT_EQ(game::StartStage(1, data->Game), "");
    e.LoadScene(BattleModel::kBattleScene);
    Run(2);
    ASSERT_NE(BattleModel::Instance(), nullptr);
    BattleModel::Instance()->Hurt(100000);
    const game::BattleSceneRefs* refs = nullptr;
    // Climbs from the battle model through its parents to the first object that carries the
    // scene's references.
    for (engine::Object* o = &BattleModel::Instance()->GetObject(); o && !refs; o = o->Parent())
        refs = o->GetComponent<game::BattleSceneRefs>();
    ASSERT_NE(refs, nullptr);
    engine::Object& lobby = refs->LoseButtons->lobbyButton->GetObject();
    // The lose panel takes time to appear, so the wait allows up to 480 frames, which is 8
    // seconds, and the check after it fails if the button never shows.
    for (int i = 0; i < 60 * 8 && !lobby.ActiveInHierarchy(); ++i) Run(1);
    ASSERT_TRUE(lobby.ActiveInHierarchy());
    Tap(lobby);
    Run(1);
    EXPECT_EQ(e.SceneName(), BattleModel::kLobbyScene);
    // Two stages are cleared, so page 2 is the live one; losing stage 1 again must not change
    // that.
    EXPECT_EQ(Pager().CurrentPage(), 2);
    EXPECT_EQ(errors.Lines, std::vector<std::string>{});
}

}  // namespace
