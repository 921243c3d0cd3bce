// Collects the error lines the engine logs while it is alive, for the animation tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace anim_test {

class LogCapture {
  public:
    LogCapture() {
        id_ = engine::log::AddListener(
            [this](engine::log::Level level, std::string_view, std::string_view message) {
                if (level == engine::log::Level::Error) errors.emplace_back(message);
            });
    }
    ~LogCapture() { engine::log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int CountContaining(std::string_view text) const {
        int n = 0;
        for (const std::string& e : errors) n += e.find(text) != std::string::npos;
        return n;
    }

    std::vector<std::string> errors;

  private:
    int id_ = 0;
};

}  // namespace anim_test
