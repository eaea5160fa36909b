#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace talvek {

// A short Russian cause for a failed file operation, for messages the user reads.
std::string FileErrorText(std::error_code error);

// "Не удалось открыть файл «name»: cause." and its twins for a read and a save that failed;
// every file, picture or puzzle, gets the same sentences.
std::string OpenFailureText(const std::filesystem::path& file, std::error_code error);
std::string ReadFailureText(const std::filesystem::path& file, std::error_code error);
std::string SaveFailureText(const std::filesystem::path& file, std::error_code error);
// The save's sentence with a cause of the program's own.
std::string SaveFailureText(const std::filesystem::path& file, const std::string& cause);

// What a save written in place (to keep a file's links) says when a signal ends it part way.
std::string InterruptedSaveText(const std::filesystem::path& file);

}  // namespace talvek
