/*
 * Builds the errors, text and all, for a picture that could not be opened, read or accepted. The
 * kind and the phrase of a refusal come from the cause through KindOf and PhraseOf, so a new cause
 * needs no change here. A fault that carries a memory need gets a longer text with sizes.
 */
#include "picture/PictureMessages.h"

#include "picture/PictureLimits.h"
#include "text/FileErrorText.h"
#include "text/Quoting.h"

namespace talvek {

namespace {

// A null `pictureKind`, from a cause that fits any kind of picture, falls back to the general
// word, as a null pointer must not reach std::string.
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

PictureError Refusal(const ReaderFault& fault, const std::filesystem::path& file) {
  // Refuse leaves the memory need at its default of zero bytes, so such a fault takes the plain
  // wording. Past this line PhraseOf must read as a remedy, since it completes "Чтобы его
  // прочитать, ...".
  if (fault.memory.bytes == 0) return Refusal(fault.cause, file);
  // Rounds up, so a need one byte over the 192 MB limit reads as 193 and not as equal to it.
  const auto megabytes = [](std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20); };
  const MemoryNeed& need = fault.memory;
  return {KindOf(fault.cause),
          "Не удалось прочитать рисунок " + Quoted(file) + ": рисунок слишком большой (" + std::to_string(need.width) +
              "x" + std::to_string(need.height) + " точек, записанный так, займёт в памяти " + megabytes(need.bytes) +
              " МБ, а Talvek берёт на рисунок не больше " + megabytes(kPictureMemoryLimit) +
              " МБ). Чтобы его прочитать, " + PhraseOf(fault.cause) + ".",
          fault.cause};
}

PictureError OpenFailure(const std::filesystem::path& file, std::error_code error) {
  // Tested first: with no file chosen, the system's error code would tell the user nothing useful.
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
