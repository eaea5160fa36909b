#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace talvek {

// A save that failed; the message names the file and the cause.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Puts `bytes` into `fileName` through the safe save, whatever the format: every writer of a
// puzzle's file ends here. A failure throws SaveError and leaves any earlier file of that name
// as it was.
void SavePuzzleBytes(const std::filesystem::path& fileName, std::string_view bytes);

}  // namespace talvek
