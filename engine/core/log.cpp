/*
 * Keeps one shared state, created on first use, that Write reads and the other functions change. A
 * line goes to stderr, then to the open file, then to the listeners.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine::log {
namespace {

struct State {
    std::FILE* file = nullptr;
    bool echo = true;
    int nextId = 1;
    std::map<int, Listener> listeners;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Write(Level level, std::string_view subsystem, std::string_view message) {
    State& s = S();
    const char* tag = level == Level::Info ? "info" : "error";
    // Errors reach stderr even with the echo off.
    if (s.echo || level == Level::Error) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", tag, int(subsystem.size()), subsystem.data(),
                     int(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s: %.*s\n", tag, int(subsystem.size()), subsystem.data(),
                     int(message.size()), message.data());
        // Flushed per line, so the log is complete up to the last line if the program dies.
        std::fflush(s.file);
    }
    // Copy so a listener may unsubscribe itself while being told.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(level, subsystem, message);
}

bool OpenFile(const std::string& path) {
    // Closing first means a failed open leaves no file at all, not the previous one.
    CloseFile();
    S().file = std::fopen(path.c_str(), "a");
    return S().file != nullptr;
}

void CloseFile() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}

void SetEcho(bool echo) {
    S().echo = echo;
}

int AddListener(Listener listener) {
    // Ids only count up, and the map walks them in that order, so listeners are told in the order
    // they were added.
    int id = S().nextId++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    S().listeners.erase(id);
}

}  // namespace engine::log
