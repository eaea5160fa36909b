#include "PictureMessages.h"

#include "FileErrorText.h"

namespace talvek {

namespace {

std::string Quoted(const std::filesystem::path& file) { return "«" + DisplayName(file) + "»"; }

}  // namespace

std::string PictureMessage(PictureFault fault, const std::filesystem::path& file, std::string_view cause) {
  std::string text = "Не удалось прочитать рисунок " + Quoted(file) + ": ";
  switch (fault) {
    case PictureFault::CannotOpen:
      return "Не удалось открыть файл " + Quoted(file) + ": " + std::string(cause);
    case PictureFault::Malformed:
      text += "файл повреждён";
      break;
    case PictureFault::Unsupported:
      text += "такой вид BMP не поддерживается";
      break;
    case PictureFault::TooBig:
      text += "рисунок слишком большой";
      break;
  }
  return text + " (" + std::string(cause) + ")";
}

std::string OpenFailureMessage(const std::filesystem::path& file, std::error_code error) {
  if (file.empty()) return "Рисунок не выбран: укажите файл BMP";
  return PictureMessage(PictureFault::CannotOpen, file, FileErrorText(error));
}

std::string ReadFailureMessage(const std::filesystem::path& file, std::error_code error) {
  return "Не удалось прочитать файл " + Quoted(file) + ": " + FileErrorText(error);
}

}  // namespace talvek
