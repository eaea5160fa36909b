#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace talvek::platform {

// A library of the program's own, loaded while it runs, so that a program starts without the
// libraries that only one of its jobs needs. Stays loaded to the end of the process.
class LoadedModule {
 public:
  // Throws ModuleError when the module can't be loaded.
  explicit LoadedModule(const std::filesystem::path& file);

  // The address of the module's symbol `name`; throws ModuleError when it has none.
  void* Symbol(const char* name) const;

 private:
  void* handle_;
};

class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The running program's own file.
std::filesystem::path ProgramFile();

}  // namespace talvek::platform
