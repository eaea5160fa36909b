#include "picture/PictureMessages.h"

#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

std::string KindText(PictureFault kind, const char* pictureKind) {
  switch (kind) {
    case PictureFault::Unsupported:
      return std::string("такой вид ") + (pictureKind ? pictureKind : "рисунка") + " не поддерживается";
    case PictureFault::TooBig:
      return "рисунок слишком большой";
    default:  // no cause is of the kind CannotOpen
      return "файл повреждён";
  }
}

}  // namespace

PictureError Refusal(FaultCause cause, const std::filesystem::path& file) {
  const PictureFault kind = KindOf(cause);
  return {kind,
          "Не удалось прочитать рисунок " + Quoted(file) + ": " + KindText(kind, PictureKindOf(cause)) + " (" +
              PhraseOf(cause) + ").",
          cause};
}

PictureError OpenFailure(const std::filesystem::path& file, std::error_code error) {
  if (file.empty())
    return {PictureFault::CannotOpen, "Рисунок не выбран: укажите файл BMP, PNG, JPEG, GIF, WebP или TIFF."};
  return {PictureFault::CannotOpen, OpenFailureText(file, error)};
}

PictureError ReadFailure(const std::filesystem::path& file, std::error_code error) {
  return {PictureFault::CannotOpen, ReadFailureText(file, error)};
}

PictureError ChangedWhileRead(const std::filesystem::path& file) {
  return {KindOf(FaultCause::ChangedWhileRead), "Рисунок " + Quoted(file) + " изменился во время чтения.",
          FaultCause::ChangedWhileRead};
}

}  // namespace talvek
