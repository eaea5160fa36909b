#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "FaultCause.h"
#include "PictureError.h"

namespace talvek {

// The errors about a picture that the user reads; every such message is built here. Like every
// message of the program, each is one or more sentences and ends with a full stop.
PictureError Refusal(FaultCause cause, const std::filesystem::path& file);
PictureError OpenFailure(const std::filesystem::path& file, std::error_code error);
PictureError ReadFailure(const std::filesystem::path& file, std::error_code error);

}  // namespace talvek
