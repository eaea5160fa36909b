#include "tools/SheetPdf.h"

#include <optional>
#include <stdexcept>

#include "pdf/SheetPdfModule.h"
#include "platform/LoadedModule.h"
#include "text/Quoting.h"

namespace talvek::tool {

namespace {

SheetPdfEntry* LoadEntry() {
  const std::filesystem::path module = (platform::ProgramFile().parent_path() / TALVEK_PDF_MODULE).lexically_normal();
  // The module comes in a package of its own, which a server may well lack.
  if (!std::filesystem::exists(module))
    throw std::runtime_error("PDF не записан: нет модуля " + Quoted(module) +
                             "; установите пакет " TALVEK_PDF_PACKAGE ".");
  try {
    static const platform::LoadedModule loaded(module);
    return reinterpret_cast<SheetPdfEntry*>(loaded.Symbol(kSheetPdfEntry));
  } catch (const platform::ModuleError& error) {
    throw std::runtime_error("PDF не записан: не удалось загрузить " + Quoted(module) + " (" + error.what() + ").");
  }
}

}  // namespace

std::string SheetPdfBytes(const PrintSheet& sheet) {
  static SheetPdfEntry* const entry = LoadEntry();
  std::string taken;
  const auto take = [](void* context, const char* bytes, std::size_t size) {
    static_cast<std::string*>(context)->assign(bytes, size);
  };
  if (!entry(sheet, &taken, take)) throw std::runtime_error("PDF не записан: " + taken + ".");
  return taken;
}

}  // namespace talvek::tool
