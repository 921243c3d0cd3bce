// The engine log: plain text lines at two levels, to stderr and to a file in the data directory.
// Each line names the subsystem that speaks, e.g. "[info] physics: ...".
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Info, Error };

// Writes one line. Safe to call before any file is opened: lines then go to stderr only.
void Write(Level level, std::string_view subsystem, std::string_view message);

inline void Info(std::string_view subsystem, std::string_view message) {
    Write(Level::Info, subsystem, message);
}
inline void Error(std::string_view subsystem, std::string_view message) {
    Write(Level::Error, subsystem, message);
}

template <class... Args>
void InfoF(std::string_view subsystem, fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, subsystem, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void ErrorF(std::string_view subsystem, fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, subsystem, fmt::format(f, std::forward<Args>(args)...));
}

// Appends lines to this file from now on (the data directory's log). Returns false when it cannot be opened.
bool OpenFile(const std::string& path);
void CloseFile();

// Turns the stderr copy off or on (tests keep their output short).
void SetEcho(bool echo);

// Observers see every line after it is written; tests use them to check what was logged.
using Listener = std::function<void(Level, std::string_view subsystem, std::string_view message)>;
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace engine::log
