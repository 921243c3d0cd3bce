/*
 * Turns a run's summary into one line-terminated text and writes it to a file, replacing what was
 * there.
 */
#include "game/board/autoplay_summary.h"

#include <fstream>

namespace game {

std::string AutoplaySummaryJson(const AutoplaySummary& summary) {
    return engine::Serialize(summary) + "\n";
}

bool WriteAutoplaySummary(const AutoplaySummary& summary, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << AutoplaySummaryJson(summary);
    // Closing flushes the buffer, so a write that fails only then is still seen by the test below.
    out.close();
    if (out) return true;
    if (error) *error = "cannot write the summary to " + path;
    return false;
}

}  // namespace game
