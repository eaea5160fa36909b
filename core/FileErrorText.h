#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace talvek {

// A short Russian cause for a failed file operation, for messages the user reads.
std::string FileErrorText(std::error_code error);

// The file's name as UTF-8 text for a message, whatever the platform's own encoding.
std::string DisplayName(const std::filesystem::path& file);

// A name as the messages quote it: «name».
std::string Quoted(const std::string& text);
std::string Quoted(const std::filesystem::path& file);

}  // namespace talvek
