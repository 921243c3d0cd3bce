// Authored data that cannot be used. The message names the file, the place inside it (a JSON
// pointer) and what was expected, so it can be fixed without reading the loader.
#pragma once

#include <stdexcept>

namespace game {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
