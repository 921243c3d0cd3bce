/*
 * Checks the play-time milestones and the start of the social platform, both set going by
 * StartAnalytics. Frames driven by hand add up play time, which is kept in a key-value store next
 * to one sent flag per milestone; a due milestone goes to the reporter, the attribution tracker
 * and the social platform. Some cases fill the store beforehand to stand for earlier launches,
 * while others freeze game time, change scenes or delay the platform's answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/analytics_startup.h"
#include "game/analytics/session_time_event.h"
#include "game/analytics/social_platform_init.h"
#include "game/support/battle_test_support.h"
#include "game/support/shipped_battle_data.h"

namespace {

using game::SessionTimeEvent;

class RecordingTracker : public game::AttributionTracker {
  public:
    std::vector<std::string> Tokens;
    void TrackEvent(const std::string& token) override { Tokens.push_back(token); }
};

// A social platform whose start and covering the test decides.
class ScriptedSocialPlatform : public game::SocialPlatformSdk {
  public:
    bool initialized = false;
    bool initSucceeds = true;
    // When true, the answer comes while Init is still running; when false, it waits until the test
    // calls Answer.
    bool answerAtOnce = true;
    int activations = 0;
    std::vector<std::string> AppEvents;
    std::function<void()> onInitialized;
    std::function<void(bool)> onHideGame;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done, std::function<void(bool)> hide) override {
        // Both callbacks are stored before any answer, because Answer calls the first one straight
        // away.
        onInitialized = std::move(done);
        onHideGame = std::move(hide);
        if (answerAtOnce) Answer();
    }
    // The callback carries no result, so the game can learn of a failure only by asking
    // IsInitialized; the flag is therefore set first. Init must have run before this, as calling
    // an empty std::function throws.
    void Answer() {
        initialized = initSucceeds;
        onInitialized();
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string& name) override { AppEvents.push_back(name); }
};

// Frames of a quarter second: play time adds up exactly, with no rounding to blur a whole second.
constexpr float kQuarter = 0.25f;

// One launch of the game with recording doubles in place of the three services. The store is
// declared before the engine and so outlives it, which matters because StartAnalytics is given
// only a raw pointer to it. A test may write to the store before Start to stand for what an
// earlier launch left behind.
struct AnalyticsRun {
    std::unique_ptr<engine::KvStore> store = engine::KvStore::OpenInMemory();
    engine::Engine e;
    std::shared_ptr<test_support::RecordingReporter> reporter = std::make_shared<test_support::RecordingReporter>();
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::shared_ptr<ScriptedSocialPlatform> social = std::make_shared<ScriptedSocialPlatform>();

    void Start() {
        // All three doubles go in before StartAnalytics, since the start already talks to the
        // social platform.
        game::AnalyticsManager::SetReporter(reporter);
        game::AnalyticsManager::SetAttributionTracker(tracker);
        game::AnalyticsManager::SetSocialPlatform(social);
        game::StartAnalytics(e, test_support::ShippedBattleSceneData().Game.Analytics, store.get());
    }
    // Runs until the play time of this launch reaches seconds.
    void RunFor(double seconds) {
        // Time adds up over calls: RunFor(1.0) and then RunFor(118.75) are 4 and 475 frames and
        // end at 119.75 s. The frame count is cut to a whole number, so pass multiples of a
        // quarter second.
        for (int i = 0, n = int(seconds / kQuarter); i < n; ++i) e.Frame(kQuarter);
    }
    // The default of -1 tells a play time never stored from a stored zero.
    int64_t Stored() const { return store->GetInt(SessionTimeEvent::KeySessionTimeSecond, -1); }
    std::vector<std::string> Milestones() const {
        std::vector<std::string> names;
        for (const auto& ev : reporter->Events) names.push_back(ev.Name);
        return names;
    }
};

const std::vector<std::string>& ShippedTokens() {
    return test_support::ShippedBattleSceneData().Game.Analytics.SessionTimeTokens;
}

TEST(SessionTimeEvent, TheTableAndItsStoredKeys) {
    const auto events = SessionTimeEvent::MakeEvents(ShippedTokens());
    ASSERT_EQ(events.size(), 6u);
    // Tokens are matched to these minutes by position, so the order of the shipped list matters.
    const int minutes[] = {2, 5, 10, 20, 30, 60};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(events[size_t(i)].Minute, minutes[i]);
        EXPECT_EQ(events[size_t(i)].AdjustToken, ShippedTokens()[size_t(i)]);
        EXPECT_EQ(events[size_t(i)].FBEventKey, "SESSION_TIME_" + std::to_string(minutes[i]) + "_MIN");
        EXPECT_EQ(SessionTimeEvent::KeyOfIdx(i), "SessionTime_" + std::to_string(minutes[i]) + "_Send");
    }
    EXPECT_STREQ(SessionTimeEvent::KeySessionTimeSecond, "SessionTime_TimeSecond");
    // A list with one token where six are needed is refused as a whole, not used for the first
    // milestone alone.
    EXPECT_THROW(SessionTimeEvent::MakeEvents({"abc123"}), std::invalid_argument);
}

TEST(SessionTimeEvent, FirstLaunchSendsTheTwoMinuteMilestoneToAllThreeServicesAt120Seconds) {
    AnalyticsRun run;
    run.Start();
    run.RunFor(1.0);
    EXPECT_EQ(run.Stored(), 1);  // stored each whole second
    run.RunFor(118.75);          // 119.75 s
    // The stored value is in whole seconds, so 119.75 is kept as 119 and the milestone is still
    // one frame away.
    EXPECT_EQ(run.Stored(), 119);
    EXPECT_TRUE(run.Milestones().empty());
    EXPECT_FALSE(run.store->HasKey("SessionTime_2_Send"));
    run.RunFor(0.25);  // 120 s
    EXPECT_EQ(run.Milestones(), std::vector<std::string>{"SESSION_TIME_2_MIN"});
    EXPECT_EQ(run.tracker->Tokens, std::vector<std::string>{ShippedTokens()[0]});
    EXPECT_EQ(run.social->AppEvents, std::vector<std::string>{"SESSION_TIME_2_MIN"});
    EXPECT_EQ(run.store->GetInt("SessionTime_2_Send", 0), 1);
    EXPECT_EQ(run.Stored(), 120);
    // Nothing more until five minutes.
    run.RunFor(179.0);
    EXPECT_EQ(run.Milestones().size(), 1u);
}

TEST(SessionTimeEvent, AStoredPlayTimeSendsOnlyTheDueUnsentMilestoneThenWaits) {
    AnalyticsRun run;
    // At 700 s the milestones of 2, 5 and 10 minutes are due, the last at 600 s. The first two are
    // flagged as sent, which leaves only the third to go out.
    run.store->SetInt("SessionTime_TimeSecond", 700);
    run.store->SetInt("SessionTime_2_Send", 1);
    run.store->SetInt("SessionTime_5_Send", 1);
    run.Start();
    // Three frames do not complete a second, and milestones are looked at only when a whole second
    // is reached, so even an overdue one waits.
    run.RunFor(0.75);
    EXPECT_TRUE(run.Milestones().empty());
    run.RunFor(0.25);  // 701 s
    EXPECT_EQ(run.Milestones(), std::vector<std::string>{"SESSION_TIME_10_MIN"});
    EXPECT_EQ(run.tracker->Tokens, std::vector<std::string>{ShippedTokens()[2]});
    EXPECT_EQ(run.store->GetInt("SessionTime_10_Send", 0), 1);
    // Adds 498.75 s to 701 and stops at 1199.75, a single frame before the 1200 s of the next
    // milestone.
    run.RunFor(1200.0 - 701.0 - 0.25);  // just short of 20 minutes
    EXPECT_EQ(run.Milestones().size(), 1u);
    run.RunFor(0.25);
    EXPECT_EQ(run.Milestones(), (std::vector<std::string>{"SESSION_TIME_10_MIN", "SESSION_TIME_20_MIN"}));
}

TEST(SessionTimeEvent, MilestonesDueTogetherGoOutOneSecondApartInTableOrder) {
    AnalyticsRun run;
    // Past the last milestone at 3600 s, so all six are due from the start and none is flagged.
    run.store->SetInt("SessionTime_TimeSecond", 4000);
    run.Start();
    run.RunFor(1.0);
    EXPECT_EQ(run.Milestones(), std::vector<std::string>{"SESSION_TIME_2_MIN"});
    run.RunFor(5.0);
    EXPECT_EQ(run.Milestones(), (std::vector<std::string>{"SESSION_TIME_2_MIN", "SESSION_TIME_5_MIN",
                                                          "SESSION_TIME_10_MIN", "SESSION_TIME_20_MIN",
                                                          "SESSION_TIME_30_MIN", "SESSION_TIME_60_MIN"}));
    EXPECT_EQ(run.tracker->Tokens, ShippedTokens());
    // A further minute shows that the flags now hold back a second sending.
    run.RunFor(60.0);
    EXPECT_EQ(run.Milestones().size(), 6u);
}

TEST(SessionTimeEvent, WithEveryFlagStoredNothingIsSentButTimeIsStillCounted) {
    AnalyticsRun run;
    run.store->SetInt("SessionTime_TimeSecond", 30);
    for (int i = 0; i < 6; ++i) run.store->SetInt(SessionTimeEvent::KeyOfIdx(i), 1);
    run.Start();
    // From 30 to 4030 s the run crosses all six thresholds, so it is the flags that keep it quiet
    // and not a lack of play time.
    run.RunFor(4000.0);
    EXPECT_TRUE(run.Milestones().empty());
    EXPECT_TRUE(run.tracker->Tokens.empty());
    EXPECT_TRUE(run.social->AppEvents.empty());
    EXPECT_EQ(run.Stored(), 4030);
}

TEST(SessionTimeEvent, PlayTimeRunsOnWhileGameTimeStandsStill) {
    AnalyticsRun run;
    run.Start();
    // Stops the engine's scaled clock, while Frame is still given a quarter second each time; play
    // time has to follow the latter.
    run.e.GetTime().timeScale = 0.0f;
    run.RunFor(121.0);
    EXPECT_EQ(run.e.GetTime().time, 0.0);
    EXPECT_EQ(run.Stored(), 121);
    EXPECT_EQ(run.Milestones(), std::vector<std::string>{"SESSION_TIME_2_MIN"});
}

TEST(SessionTimeEvent, OneCounterPerRunThatOutlivesSceneLoads) {
    AnalyticsRun run;
    run.e.RegisterScene("A", [](engine::Engine& e) { e.CreateObject("thing"); });
    run.e.RegisterScene("B", [](engine::Engine& e) { e.CreateObject("other"); });
    run.Start();
    // A second counter would show up as a wrong stored total or a repeated milestone in the checks
    // below.
    run.Start();  // a second start makes no second counter
    run.e.LoadScene("A");
    run.RunFor(60.0);
    run.e.LoadScene("B");
    // Neither 60 nor 61 s reaches two minutes alone, so the milestone appears only if the count
    // carries over the scene change.
    run.RunFor(61.0);
    EXPECT_EQ(run.Stored(), 121);
    EXPECT_EQ(run.Milestones(), std::vector<std::string>{"SESSION_TIME_2_MIN"});
    // The last load was scene B, whose setup creates neither of these objects, so they must have
    // survived it.
    ASSERT_NE(run.e.FindObject("SessionTimeEvent"), nullptr);
    ASSERT_NE(run.e.FindObject("SocialPlatformInit"), nullptr);
}

// --- the social platform's start

TEST(SocialPlatformInit, AStartedSdkIsToldOfTheActivationOnly) {
    AnalyticsRun run;
    run.social->initialized = true;
    run.Start();
    EXPECT_EQ(run.social->activations, 1);
    // Only Init fills this callback, so its being empty shows that Init was not called again on a
    // platform already running.
    EXPECT_FALSE(run.social->onInitialized);
}

TEST(SocialPlatformInit, ASuccessfulStartReportsTheActivationAFailedOneIsLogged) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        // Created anew on each pass, so a message from one case cannot count for the other.
        test_support::ErrorLog errors;
        AnalyticsRun run;
        run.social->initSucceeds = succeeds;
        run.social->answerAtOnce = false;
        run.Start();
        EXPECT_EQ(run.social->activations, 0);
        // Lets a frame go by first, so the answer arrives after the start has returned, as it may
        // with a real SDK.
        run.e.Frame(kQuarter);
        run.social->Answer();
        EXPECT_EQ(run.social->activations, succeeds ? 1 : 0);
        // Checked in both directions: the error must appear on failure and must be absent on
        // success.
        EXPECT_EQ(errors.Contains("social platform's SDK failed to initialise"), !succeeds);
    }
}

TEST(SocialPlatformInit, TheSdkCoveringTheGameStopsGameTimeAndUncoveringRestartsIt) {
    AnalyticsRun run;
    run.Start();
    ASSERT_TRUE(run.social->onHideGame);
    // The flag tells whether the game is visible: false means the SDK covers it, true that it is
    // back.
    run.social->onHideGame(false);
    EXPECT_EQ(run.e.GetTime().timeScale, 0.0f);
    // With the scale at 0 this quarter second must add nothing to game time, which is checked
    // next.
    run.e.Frame(kQuarter);
    EXPECT_EQ(run.e.GetTime().time, 0.0);
    run.social->onHideGame(true);
    EXPECT_EQ(run.e.GetTime().timeScale, 1.0f);
    run.e.Frame(0.05f);
    EXPECT_GT(run.e.GetTime().time, 0.0);
}

TEST(SocialPlatformInit, TheDesktopSdkStartsAtOnce) {
    engine::Engine e;
    std::vector<std::string> lines;
    // Listens before the start, because the line expected below is written during it. No platform
    // is set here, so the engine's own default one is used.
    int id = engine::log::AddListener([&](engine::log::Level, std::string_view who, std::string_view message) {
        if (who == "social") lines.emplace_back(message);
    });
    auto store = engine::KvStore::OpenInMemory();
    game::StartAnalytics(e, test_support::ShippedBattleSceneData().Game.Analytics, store.get());
    // The listener holds a reference to the local list, so it must be removed before the list is
    // destroyed.
    engine::log::RemoveListener(id);
    EXPECT_TRUE(game::AnalyticsManager::SocialPlatform().IsInitialized());
    EXPECT_EQ(lines, std::vector<std::string>{"app activated"});
}

}  // namespace
