#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "picture/FaultCause.h"
#include "picture/PictureError.h"

namespace talvek {

// The errors about a picture file that the user reads; the reader builds each of them here. (The
// conversion's own refusal of a picture too large for the grid is in ConvertPicture.cpp.) Like
// every message of the program, each is one or more sentences and ends with a full stop.
PictureError Refusal(FaultCause cause, const std::filesystem::path& file);
// The same for a fault with what the picture would take in memory, where it says so.
PictureError Refusal(const ReaderFault& fault, const std::filesystem::path& file);
PictureError OpenFailure(const std::filesystem::path& file, std::error_code error);
PictureError ReadFailure(const std::filesystem::path& file, std::error_code error);
// The file was replaced by another picture while the band walk's threads read it.
PictureError ChangedWhileRead(const std::filesystem::path& file);

}  // namespace talvek
