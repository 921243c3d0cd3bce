// JSON string text for the journal's rows and the upload's batches, written by hand so that they
// cost no document per event and pass stored bytes through as they are.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Appends text as a quoted JSON string: quotes, backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace game
