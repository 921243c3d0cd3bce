// The game's events for the analytics reporter, one function per event. The three outside services
// (the analytics reporter, the attribution tracker, the social platform) are small interfaces: the
// desktop build has its own of each; tests and platform builds install theirs. They belong to the
// current engine (engine::Engine::Current()): a new engine has the desktop ones until told otherwise.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace game {

struct AnalyticsParameter {
    std::string Name;
    std::variant<int, bool, std::string> Value;

    bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsReporter {
  public:
    virtual ~AnalyticsReporter() = default;
    virtual void Report(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// Writes "analytics: NAME key=value ..." lines to the engine log.
class LogAnalyticsReporter final : public AnalyticsReporter {
  public:
    void Report(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
};

// Takes event tokens (each names one event to the tracker).
class AttributionTracker {
  public:
    virtual ~AttributionTracker() = default;
    virtual void TrackEvent(const std::string& token) = 0;
};

// The social platform's SDK as far as the game uses it.
class SocialPlatformSdk {
  public:
    virtual ~SocialPlatformSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onInitialized runs once the SDK has tried to start (IsInitialized tells how it went);
    // onHideGame(false) when the SDK covers the game, onHideGame(true) when it uncovers it.
    virtual void Init(std::function<void()> onInitialized, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    // An app event with no value and no parameters.
    virtual void LogAppEvent(const std::string& name) = 0;
};

// Writes "attribution: TOKEN" lines to the engine log.
class LogAttributionTracker final : public AttributionTracker {
  public:
    void TrackEvent(const std::string& token) override;
};

// On a desktop there is nothing to cover the game: the SDK starts at once, and what it is told goes
// to the engine log.
class DesktopSocialPlatform final : public SocialPlatformSdk {
  public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;

  private:
    bool initialized_ = false;
};

class AnalyticsManager {
  public:
    // Install the service every later call goes to; null restores the desktop one.
    static void SetReporter(std::shared_ptr<AnalyticsReporter> reporter);
    static void SetAttributionTracker(std::shared_ptr<AttributionTracker> tracker);
    static void SetSocialPlatform(std::shared_ptr<SocialPlatformSdk> sdk);
    static AttributionTracker& Attribution();
    static SocialPlatformSdk& SocialPlatform();

    static void UseFever();
    static void StageStart(int stageIdx, bool isCleared, int prevHpPercent);
    static void StageReplay(int stageIdx, bool isCleared);
    static void StageClear(int stageIdx, int hpPercent);
    static void StageFail(int stageIdx);
    static void SessionTime(const std::string& key);

  private:
    static void Send(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters);
};

}  // namespace game
