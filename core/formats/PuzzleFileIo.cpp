#include "formats/PuzzleFileIo.h"

#include <string>

#include "formats/JcpReader.h"
#include "formats/NonReader.h"
#include "formats/NonWriter.h"
#include "formats/PrintSheet.h"
#include "formats/PuzzleReadError.h"
#include "formats/SheetSvgWriter.h"
#include "formats/TextLines.h"
#include "formats/WebpbnXmlReader.h"
#include "formats/WebpbnXmlWriter.h"
#include "platform/NativeFile.h"
#include "puzzle/JcpFile.h"
#include "puzzle/PuzzleTitle.h"
#include "puzzle/SavePuzzleBytes.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"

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
    throw PuzzleReadError(OpenFailureText(file, error.code()));
  }
  if (opened->Size() > kLargestFile)
    throw PuzzleReadError(PuzzleReadMessage(file, {0, "файл больше 32 МБ — кроссворд не бывает таким большим"}));
  std::string text(std::size_t(opened->Size()), '\0');
  try {
    text.resize(opened->ReadAt(0, text.data(), text.size()));
  } catch (const std::system_error& error) {
    throw PuzzleReadError(ReadFailureText(file, error.code()));
  }
  return text;
}

}  // namespace

Nonogram ReadPuzzleFile(const fs::path& file) {
  std::error_code ignored;  // what cannot be looked at is told when it is read
  if (fs::is_directory(file, ignored))
    throw PuzzleReadError(OpenFailureText(file, std::make_error_code(std::errc::is_a_directory)));
  const std::optional<PuzzleFormat> format = PuzzleFormatFromExtension(file);
  if (format != PuzzleFormat::Non && format != PuzzleFormat::Jcp && format != PuzzleFormat::Xml)
    throw PuzzleReadError(PuzzleReadMessage(file, {0, "читаются только кроссворды .non, .jcp и .xml"}));
  const std::string text = FileText(file);
  Nonogram puzzle = format == PuzzleFormat::Non   ? ParseNonText(text, file)
                    : format == PuzzleFormat::Jcp ? ParseJcpText(text, file)
                                                  : ParseWebpbnXmlText(text, file);
  if (puzzle.title.empty()) puzzle.title = TitleOfFile(file);
  return puzzle;
}

std::string PuzzleText(const Nonogram& puzzle, PuzzleFormat format) {
  switch (format) {
    case PuzzleFormat::Jcp:
      if (!puzzle.goal) throw std::invalid_argument("a .jcp file holds the goal, and this puzzle has none");
      return PuzzleFileText(*puzzle.goal);
    case PuzzleFormat::Non:
      return NonText(puzzle);
    case PuzzleFormat::Xml:
      return WebpbnXmlText(puzzle);
    case PuzzleFormat::Svg:
      return SheetSvgText(EditSheetOf(puzzle));
    case PuzzleFormat::Pdf:
      break;
  }
  throw std::invalid_argument("PDF is drawn by the window's back end");
}

void RefuseEmptyPuzzle(const fs::path& file, const Nonogram& puzzle) {
  if (puzzle.Cols() == 0 || puzzle.Rows() == 0)
    throw SaveError(SaveFailureText(file, "в кроссворде нет ни одной клетки"));
}

void RefuseSavingOverPicture(const fs::path& file, const fs::path& picture) {
  if (platform::IsSameFile(file, picture))
    throw SaveError(SaveFailureText(
        file, "это сам рисунок " + Quoted(picture) + ", кроссворд записал бы поверх него; выберите другое имя"));
}

void WritePuzzleFile(const fs::path& file, const Nonogram& puzzle, PuzzleFormat format) {
  RefuseEmptyPuzzle(file, puzzle);
  if (format == PuzzleFormat::Jcp && !puzzle.goal)
    throw SaveError(SaveFailureText(file, "у кроссворда нет ответа, а файл .jcp хранит ответ"));
  SavePuzzleBytes(file, PuzzleText(puzzle, format));
}

}  // namespace talvek
