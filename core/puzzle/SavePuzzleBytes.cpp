#include "puzzle/SavePuzzleBytes.h"

#include "platform/SafeSave.h"
#include "text/FileErrorText.h"

namespace talvek {

void SavePuzzleBytes(const std::filesystem::path& fileName, std::string_view bytes) {
  try {
    platform::SaveFileSafely(fileName, bytes, InterruptedSaveText(fileName) + "\n");
  } catch (const platform::PartlyWrittenError& error) {
    // Written in place, to keep the file's links and owner, and cut short.
    throw SaveError(SaveFailureText(fileName, FileErrorText(error.code()) + "; файл записан не до конца"));
  } catch (const std::system_error& error) {
    throw SaveError(SaveFailureText(fileName, error.code()));
  }
}

}  // namespace talvek
