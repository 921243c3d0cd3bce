// The game's events for the analytics reporter, one function per event. The reporter is a service
// behind a small interface: the desktop build writes the events to the engine log; tests and
// platform builds install their own. The reporter belongs to the current engine
// (engine::Engine::Current()): a new engine reports to the log until told otherwise.
#pragma once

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

class AnalyticsManager {
  public:
    // Installs the reporter every later event goes to; null restores the log reporter.
    static void SetReporter(std::shared_ptr<AnalyticsReporter> reporter);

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
