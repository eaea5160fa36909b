#include "PuzzleFiles.h"

#include <string>

#include "FileErrorText.h"
#include "JcpReader.h"
#include "NonReader.h"
#include "PuzzleReadError.h"
#include "TextLines.h"
#include "Title.h"
#include "platform/NativeFile.h"

namespace talvek {

namespace fs = std::filesystem;

namespace {

// Far more than the largest puzzle's file needs; a bigger file is refused before it is read.
constexpr std::uint64_t kLargestFile = 32u << 20;

std::string FileText(const fs::path& file) {
  std::optional<platform::ReadOnlyFile> opened;
  try {
    opened.emplace(file);
  } catch (const std::system_error& error) {
    throw PuzzleReadError("Не удалось открыть файл «" + DisplayName(file) + "»: " + FileErrorText(error.code()));
  }
  if (opened->Size() > kLargestFile)
    throw PuzzleReadError(PuzzleReadMessage(file, {0, "файл больше 32 МБ — кроссворд не бывает таким большим"}));
  std::string text(std::size_t(opened->Size()), '\0');
  try {
    text.resize(opened->ReadAt(0, text.data(), text.size()));
  } catch (const std::system_error& error) {
    throw PuzzleReadError("Не удалось прочитать файл «" + DisplayName(file) + "»: " + FileErrorText(error.code()));
  }
  return text;
}

}  // namespace

Nonogram ReadPuzzleFile(const fs::path& file) {
  const std::optional<PuzzleFormat> format = PuzzleFormatFromExtension(file);
  if (format != PuzzleFormat::Non && format != PuzzleFormat::Jcp)
    throw PuzzleReadError(PuzzleReadMessage(file, {0, "читаются только кроссворды .non и .jcp"}));
  const std::string text = FileText(file);
  Nonogram puzzle = format == PuzzleFormat::Non ? ParseNonText(text, file) : ParseJcpText(text, file);
  if (puzzle.title.empty()) puzzle.title = CleanTitle(DisplayName(file.stem()));
  return puzzle;
}

}  // namespace talvek
