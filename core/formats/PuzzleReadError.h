#pragma once

#include <stdexcept>

namespace talvek {

// A puzzle file that could not be read; the message is meant for the user and names the
// file and, where there is one, the line at fault.
class PuzzleReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace talvek
