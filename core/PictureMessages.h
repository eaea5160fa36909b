#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "PictureError.h"

namespace talvek {

// A fault found while parsing or decoding, before the file's name is attached.
// PixelSource turns it into a PictureError; `cause` is a fixed Russian phrase.
struct BmpFault {
  PictureFault fault;
  const char* cause;
};

[[noreturn]] inline void Refuse(PictureFault fault, const char* cause) { throw BmpFault{fault, cause}; }

// The texts the user sees; every message about a picture is built here.
std::string PictureMessage(PictureFault fault, const std::filesystem::path& file, std::string_view cause);
std::string OpenFailureMessage(const std::filesystem::path& file, std::error_code error);
std::string ReadFailureMessage(const std::filesystem::path& file, std::error_code error);

}  // namespace talvek
