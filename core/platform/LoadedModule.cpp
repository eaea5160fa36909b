#include "platform/LoadedModule.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace talvek::platform {

namespace {

// The system's own words, for the one who installed the program.
std::string LastModuleError() {
#ifdef _WIN32
  return "error " + std::to_string(GetLastError());
#else
  const char* text = ::dlerror();
  return text ? text : "";
#endif
}

}  // namespace

LoadedModule::LoadedModule(const std::filesystem::path& file) {
#ifdef _WIN32
  handle_ = LoadLibraryW(file.c_str());
#else
  handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  if (handle_ == nullptr) throw ModuleError(LastModuleError());
}

void* LoadedModule::Symbol(const char* name) const {
#ifdef _WIN32
  void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
  void* address = ::dlsym(handle_, name);
#endif
  if (address == nullptr) throw ModuleError(LastModuleError());
  return address;
}

std::filesystem::path ProgramFile() {
#ifdef _WIN32
  wchar_t name[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, name, DWORD(std::size(name)));
  return std::filesystem::path(std::wstring(name, length));
#else
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
}

}  // namespace talvek::platform
