#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace talvek {

// A short Russian cause for a failed file operation, for messages the user reads.
std::string FileErrorText(std::error_code error);

// "Не удалось открыть файл «name»: cause." and its twin for a read that failed; every file,
// picture or puzzle, gets the same sentence.
std::string OpenFailureText(const std::filesystem::path& file, std::error_code error);
std::string ReadFailureText(const std::filesystem::path& file, std::error_code error);

// The file's name as UTF-8 text for a message, whatever the platform's own encoding.
std::string DisplayName(const std::filesystem::path& file);

// A name as the messages quote it: «name».
std::string Quoted(const std::string& text);
std::string Quoted(const std::filesystem::path& file);

}  // namespace talvek
