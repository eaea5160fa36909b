#pragma once

#include <string>
#include <string_view>
#include <vector>

// The start of every command-line tool: main (wmain on Windows, so that any file name arrives
// whole) hands the arguments as UTF-8 to the tool's Run.

namespace talvek::tool {

// Each tool defines these two: its name for messages, and its work on the arguments after
// that name; Run returns the exit code.
extern const char* const kName;
int Run(const std::vector<std::string>& arguments);

// "NAME: message" on standard error.
void PrintError(const std::string& message);

// Writes `text` to standard output unchanged. When it can't, the run ends with a message and exit 1.
void PrintOut(std::string_view text);

// "NAME VERSION" on standard output; returns the exit code.
int PrintVersion();

// The fault and then the usage on standard error; returns the exit code for bad usage.
int RefuseUsage(const std::string& message, const std::string& usage);

}  // namespace talvek::tool
