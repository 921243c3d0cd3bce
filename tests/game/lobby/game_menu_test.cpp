// The stop panel of the battle scene as the game registers it, on the authored data: the back key
// opens and closes it, its buttons resume, open the settings and leave for the lobby, and the battle
// goes on behind it.
#include "game/lobby/game_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/frame_steps.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/graphic.h"
#include "game/battle/battle_model.h"
#include "game/combat/monster.h"
#include "game/data/game_data_loader.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/start_scene.h"
#include "game/settings/game_settings.h"
#include "game/settings/settings_panel.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"
#include "game/support/shipped_battle_test.h"

namespace {

using game::Turn;
using test_support::kDt;

// Every test starts inside a running battle on stage 0, with one frame already played and the menu
// found. A fatal failure in SetUp keeps the test body from running, so the bodies may use menu and
// its stop panel without checking them again.
class GameMenuTest : public test_support::ShippedBattleTest {
  protected:
    void SetUp() override {
        SetUpEngine(11);
        input->SetScreenSize(1080, 1920);
        // The scene has to be registered before it can be loaded by name, and the stage is started
        // before the load so that the battle is built for it.
        game::RegisterBattleScene(e, *data);
        ASSERT_EQ(game::StartStage(0, data->Game), "");
        e.LoadScene(game::BattleModel::kBattleScene);
        Run(1);
        engine::Object* canvas = e.FindObject("MenuCanvas");
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetComponent<game::GameMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->stopPanel.Get(), nullptr);
    }
    void TearDown() override {
        // A scene that builds nothing takes the battle's place while the engine and the data the
        // battle was registered with are still alive.
        e.RegisterScene("Empty", [](engine::Engine&) {});
        e.LoadScene("Empty");
    }

    // The queued key takes effect in the frame run here, so a test can check the outcome as soon
    // as this returns.
    void Back() {
        input->QueueBack();
        Run(1);
    }
    // A finger pressed in one frame and lifted in the next, at a share of a UI object's rectangle.
    void Tap(const engine::Object& o, float alongX = 0.5f) {
        // The rectangle is read once, before the press, and the object is not touched after that.
        // The release therefore lands on the same point even if the press moves the object, and
        // the tap may hide or unload it. With x = 100, w = 800 and alongX = 0.25 the finger goes
        // down at x = 300.
        const engine::Rect r = o.GetComponent<engine::ui::RectTransform>()->ScreenRect();
        const engine::Vec2 p{r.x + r.w * alongX, r.y + r.h * 0.5f};
        input->QueuePress(p);
        Run(1);
        input->QueueRelease(p);
        Run(1);
    }
    engine::Object& Panel() { return *menu->stopPanel.Get(); }
    game::UISettingsPanel& Settings() { return *menu->settingsPanel.Get(); }

    game::GameMenu* menu = nullptr;
};

TEST_F(GameMenuTest, TheBackKeyShowsThenHidesTheStopPanel) {
    // ActiveSelf looks at the panel's own flag, so this holds whatever state its parents are in.
    EXPECT_FALSE(Panel().ActiveSelf());
    Back();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    EXPECT_TRUE(menu->menuCard.Get()->ActiveInHierarchy());
    EXPECT_FALSE(Settings().IsShown());
    Run(5);
    EXPECT_TRUE(Panel().ActiveInHierarchy());  // held open until the key comes again
    Back();
    EXPECT_FALSE(Panel().ActiveInHierarchy());
    // A third press shows that the key goes on toggling after a full open and close.
    Back();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
}

TEST_F(GameMenuTest, ResumeHidesThePanel) {
    Back();
    ASSERT_TRUE(Panel().ActiveInHierarchy());
    Tap(menu->resumeButton.Get()->GetObject());
    EXPECT_FALSE(Panel().ActiveInHierarchy());
    // Resuming only puts the panel away; the scene must not have been left or swapped.
    EXPECT_EQ(e.SceneName(), game::BattleModel::kBattleScene);
}

TEST_F(GameMenuTest, ExitLoadsTheLobbyScene) {
    // The lobby is a scene of its own; a stand-in by its name shows the exit went there.
    int lobbyBuilds = 0;
    // The builder refers to a local of this test, so the lobby must not be loaded again after the
    // body returns. TearDown loads only the empty scene.
    e.RegisterScene(game::BattleModel::kLobbyScene, [&](engine::Engine&) { ++lobbyBuilds; });
    Back();
    // The centre is worked out while the button still exists, because the release leaves the
    // battle scene.
    const engine::Vec2 at = [&] {
        const engine::Rect r = menu->exitButton.Get()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return engine::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }();
    input->QueuePress(at);
    Run(1);
    input->QueueRelease(at);
    Run(1);
    // The literal name is compared with a scene registered through kLobbyScene, which pins the
    // text of that constant as well.
    EXPECT_EQ(e.SceneName(), "OutGame");
    EXPECT_EQ(lobbyBuilds, 1);
    // Leaving the scene must also take the battle model down, and already by the end of the frame
    // that handled the release.
    EXPECT_EQ(game::BattleModel::Instance(), nullptr);
}

TEST_F(GameMenuTest, ExitWithoutALobbySceneSaysSoAndStaysInTheBattle) {
    // The log has to exist before the tap to catch the message. SetUp registers the battle scene
    // alone, so the engine does not know the lobby's name here.
    test_support::ErrorLog errors;
    Back();
    Tap(menu->exitButton.Get()->GetObject());
    EXPECT_TRUE(errors.Contains("\"OutGame\"")) << testing::PrintToString(errors.Lines);
    EXPECT_EQ(e.SceneName(), game::BattleModel::kBattleScene);
}

TEST_F(GameMenuTest, TheBattleGoesOnWhileThePanelIsShown) {
    // The wait below is for the player's turn, so it would prove nothing unless the battle began
    // in the enemy's.
    ASSERT_EQ(game::TurnManager::Instance()->CurrentTurn(), Turn::Enemy);
    Back();
    ASSERT_TRUE(Panel().ActiveInHierarchy());
    // The starting time is taken with the panel already open, so the time counted later passed
    // entirely behind it.
    const double t0 = e.GetTime().time;
    EXPECT_EQ(e.GetTime().timeScale, 1.0f);
    // The opening enemy phase ends and the player's phase comes, with the panel open all along.
    ASSERT_GT(RunUntil([] { return game::TurnManager::Instance()->CurrentTurn() == Turn::Player; }, 60 * 10), 0);
    // The wait is capped at 60 * 10 = 600 frames, so a battle that stood still fails instead of
    // hanging. More than a second must have passed, which rules out a turn that flipped at once.
    EXPECT_GT(e.GetTime().time - t0, 1.0);
    EXPECT_FALSE(game::Monster::MonsterContainer.empty());
    EXPECT_TRUE(Panel().ActiveInHierarchy());
}

TEST_F(GameMenuTest, SharingUsageDataIsOffUntilThePlayerTurnsItOnAndTheChangeIsPassedOn) {
    game::GameSettings& settings = game::GameSettings::Of(e);
    std::vector<bool> told;
    // The hook writes to a local vector by reference and is set before the panel opens, so a call
    // caused merely by showing the switch would be recorded too.
    settings.ShareUsageDataChanged = [&told](bool on) { told.push_back(on); };
    EXPECT_FALSE(settings.ShareUsageData());
    // Reading the default must not write it: the key stays absent until the player makes a choice.
    EXPECT_FALSE(store->HasKey(game::GameSettings::kShareUsageDataKey));

    Back();
    Tap(menu->settingsButton.Get()->GetObject());
    ASSERT_TRUE(Settings().IsShown());
    game::UISettingsSwitch* share = Settings().shareUsageDataSwitch.Get();
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->IsOn());
    Tap(share->GetObject());
    EXPECT_TRUE(settings.ShareUsageData());
    EXPECT_TRUE(share->IsOn());
    // The fallback of -1 is neither on nor off, so a key that was never written cannot pass for a
    // stored value.
    EXPECT_EQ(store->GetInt(game::GameSettings::kShareUsageDataKey, -1), 1);
    Tap(share->GetObject());
    EXPECT_EQ(store->GetInt(game::GameSettings::kShareUsageDataKey, -1), 0);
    // Two entries for two taps: each change is passed on once, in order, and opening the panel
    // adds none.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // Every row of the card, the new one too, sits above the close button.
    const engine::Rect shareRect = share->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Rect closeRect =
        Settings().closeButton.Get()->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
    // Here y grows downwards, so y + h is the lower edge. A row at y = 1000 with h = 120 ends at
    // 1120, and the close button may start at 1120 or further down.
    EXPECT_LE(shareRect.y + shareRect.h, closeRect.y);
    EXPECT_LE(closeRect.y + closeRect.h, 1920.0f);
    // The hook is cleared before the vector it writes to goes out of scope.
    settings.ShareUsageDataChanged = nullptr;
}

TEST_F(GameMenuTest, SettingsOpenFromThePanelApplyAtOnceAndCloseBackToIt) {
    auto& audio = e.AddModule<engine::Audio>();
    Run(1);  // the settings reach the audio module on its first frame
    game::GameSettings& settings = game::GameSettings::Of(e);
    auto* haptics = e.GetModule<engine::Haptics>();
    ASSERT_NE(haptics, nullptr);

    Back();
    Tap(menu->settingsButton.Get()->GetObject());
    ASSERT_TRUE(Settings().IsShown());
    // The settings take the place of the menu card and do not lie on top of it.
    EXPECT_FALSE(menu->menuCard.Get()->ActiveInHierarchy());

    // A press a quarter of the way along the music bar: a quarter volume, heard at once.
    Tap(Settings().musicSlider.Get()->GetObject(), 0.25f);
    // The value comes from where the finger lands on the bar, so it is compared with a small
    // tolerance and not exactly.
    EXPECT_NEAR(audio.BusVolume(engine::AudioBus::Music), 0.25f, 0.02f);
    EXPECT_NEAR(settings.MusicVolume(), 0.25f, 0.02f);
    EXPECT_EQ(Settings().musicValueText.Get()->text, game::VolumeText(settings.MusicVolume()));
    // Volumes are stored as whole percents. The expected number is taken from the volume actually
    // reached: 0.254 gives 25.4, which rounds to 25.
    EXPECT_EQ(store->GetInt(game::GameSettings::kMusicVolumeKey, -1), std::lround(settings.MusicVolume() * 100));
    Tap(Settings().effectsSlider.Get()->GetObject(), 0.75f);
    EXPECT_NEAR(audio.BusVolume(engine::AudioBus::Effects), 0.75f, 0.02f);
    // Moving the effects bar must leave the music bus where the earlier press put it.
    EXPECT_NEAR(audio.BusVolume(engine::AudioBus::Music), 0.25f, 0.02f);

    // Vibration has to be on beforehand, or the tap would turn it on and the checks below would
    // mean the opposite.
    ASSERT_TRUE(haptics->Enabled());
    Tap(Settings().vibrationSwitch.Get()->GetObject());
    EXPECT_FALSE(haptics->Enabled());
    EXPECT_FALSE(Settings().vibrationSwitch.Get()->IsOn());
    EXPECT_EQ(store->GetInt(game::GameSettings::kVibrationKey, -1), 0);

    Tap(Settings().reducedMotionSwitch.Get()->GetObject());
    EXPECT_TRUE(settings.ReducedMotion());
    EXPECT_EQ(store->GetInt(game::GameSettings::kReducedMotionKey, -1), 1);

    Tap(Settings().closeButton.Get()->GetObject());
    EXPECT_FALSE(Settings().IsShown());
    EXPECT_TRUE(menu->menuCard.Get()->ActiveInHierarchy());
    EXPECT_TRUE(Panel().ActiveInHierarchy());
}

TEST_F(GameMenuTest, TheBackKeyOverTheSettingsClosesEverythingAndOpensOnTheMenuNextTime) {
    Back();
    Tap(menu->settingsButton.Get()->GetObject());
    ASSERT_TRUE(Settings().IsShown());
    // From the settings the key closes the whole panel at once; it does not step back to the card
    // as the close button does.
    Back();
    EXPECT_FALSE(Panel().ActiveInHierarchy());
    Back();
    EXPECT_TRUE(Panel().ActiveInHierarchy());
    // Having been closed from the settings is not remembered, so reopening starts on the card.
    EXPECT_TRUE(menu->menuCard.Get()->ActiveInHierarchy());
    EXPECT_FALSE(Settings().IsShown());
}

TEST_F(GameMenuTest, TheSettingsPanelShowsWhatIsStored) {
    game::GameSettings& settings = game::GameSettings::Of(e);
    // The values are changed through the settings object before the panel opens, so the panel has
    // to read them when it is shown.
    settings.SetEffectsVolume(0.4f);
    settings.SetReducedMotion(true);
    Back();
    Tap(menu->settingsButton.Get()->GetObject());
    EXPECT_FLOAT_EQ(Settings().effectsSlider.Get()->Value(), 0.4f);
    EXPECT_EQ(Settings().effectsValueText.Get()->text, "40%");
    // Music and vibration were not touched, so their controls show the defaults: full volume and
    // on.
    EXPECT_FLOAT_EQ(Settings().musicSlider.Get()->Value(), 1.0f);
    EXPECT_TRUE(Settings().reducedMotionSwitch.Get()->IsOn());
    EXPECT_TRUE(Settings().vibrationSwitch.Get()->IsOn());
    // Showing the stored values is no change: nothing was written for music.
    EXPECT_FALSE(store->HasKey(game::GameSettings::kMusicVolumeKey));
}

// What a finger and an eye need of one open panel at the reference size: every control at least
// 100 px both ways, every text at least 28 px, and nothing shown over anything else.
void ExpectRoomyAndApart(const engine::Object& root) {
    // The pointer does not own its object, and the rectangle is a snapshot. No frame runs during
    // the checks, so both stay valid.
    struct Piece {
        const engine::Object* object;
        engine::Rect rect;
    };
    std::vector<Piece> controls, labels;
    // The lambda calls itself for the children, which needs a named std::function to refer to.
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
        // A hidden object ends the walk for its whole branch, so the face a switch is not showing
        // is neither measured nor compared.
        if (!o.ActiveInHierarchy()) return;
        const auto* rect = o.GetComponent<engine::ui::RectTransform>();
        if (rect && (o.GetComponent<engine::ui::Button>() || o.GetComponent<engine::ui::Slider>()))
            controls.push_back({&o, rect->ScreenRect()});
        if (const auto* label = o.GetComponent<engine::ui::Label>(); label && rect) {
            EXPECT_GE(label->fontSize, 28.0f) << o.Name() << " \"" << label->text << "\"";
            labels.push_back({&o, rect->ScreenRect()});
        }
        for (const engine::Object* c : o.Children()) walk(*c);
    };
    walk(root);
    // Without a minimum, an empty walk would pass every check below. A failure here leaves this
    // function only, not the calling test.
    ASSERT_GE(controls.size(), 3u);
    // The shared width is the smaller right edge minus the larger left edge, and the height
    // likewise. Spans 0 to 200 and 199.7 to 400 share 0.3 px, which counts as touching; both
    // directions must exceed 0.5 px to count as overlap.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 0.5f &&
               std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 0.5f;
    };
    // The search starts at the object itself, so a label on the same object as the control counts
    // as inside it.
    auto within = [](const engine::Object* o, const engine::Object* ancestor) {
        for (; o; o = o->Parent())
            if (o == ancestor) return true;
        return false;
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_GE(controls[i].rect.w, 100.0f) << controls[i].object->Name();
        EXPECT_GE(controls[i].rect.h, 100.0f) << controls[i].object->Name();
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(overlap(controls[i].rect, controls[j].rect))
                << controls[i].object->Name() << " / " << controls[j].object->Name();
        // A control's own caption lies on it by design, so only labels from outside its branch are
        // compared with it.
        for (const Piece& l : labels)
            if (!within(l.object, controls[i].object))
                EXPECT_FALSE(overlap(controls[i].rect, l.rect)) << controls[i].object->Name() << " / " << l.object->Name();
    }
    // No exception is made here: two captions of the same control may not cover each other either.
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(overlap(labels[i].rect, labels[j].rect)) << labels[i].object->Name() << " / " << labels[j].object->Name();
}

TEST_F(GameMenuTest, BothPanelsHaveLargeTargetsReadableTextAndNothingOverlapping) {
    Back();
    ASSERT_TRUE(Panel().ActiveInHierarchy());
    // The card is measured before the settings open, because hidden pieces are skipped and it
    // would then yield no controls.
    ExpectRoomyAndApart(*menu->menuCard.Get());
    Tap(menu->settingsButton.Get()->GetObject());
    ASSERT_TRUE(Settings().IsShown());
    ExpectRoomyAndApart(Settings().GetObject());
    // Switched the other way, the switches show their other knob and caption.
    Tap(Settings().vibrationSwitch.Get()->GetObject());
    Tap(Settings().reducedMotionSwitch.Get()->GetObject());
    ExpectRoomyAndApart(Settings().GetObject());
}

}  // namespace

namespace {

TEST_F(GameMenuTest, TheSettingsReplayHintsButtonForgetsTheFirstRunHintsWereSeen) {
    game::GameSettings& settings = game::GameSettings::Of(e);
    // The guide is marked as seen first, so that the button has something to forget.
    settings.MarkFirstRunGuideSeen();
    ASSERT_TRUE(settings.FirstRunGuideSeen());
    // The battle's own hint at the first full fever gauge is one of them.
    store->SetString(game::BattleModel::kFeverOnboardKey, "true");
    Back();
    Tap(menu->settingsButton.Get()->GetObject());
    ASSERT_TRUE(Settings().IsShown());
    ASSERT_NE(Settings().replayHintsButton.Get(), nullptr);
    Tap(Settings().replayHintsButton.Get()->GetObject());
    EXPECT_FALSE(settings.FirstRunGuideSeen());
    // Forgetting removes the key instead of storing a false value, which puts the store back in
    // its first-run state.
    EXPECT_FALSE(store->HasKey(game::GameSettings::kFirstRunGuideSeenKey));
    EXPECT_FALSE(store->HasKey(game::BattleModel::kFeverOnboardKey));
    EXPECT_TRUE(Settings().IsShown());
}

}  // namespace
