#pragma once

#include <filesystem>
#include <string>

namespace talvek {

// The file's name as UTF-8 text for a message, whatever the platform's own encoding.
std::string DisplayName(const std::filesystem::path& file);

// A name as the messages quote it: «name».
std::string Quoted(const std::string& text);
std::string Quoted(const std::filesystem::path& file);

}  // namespace talvek
