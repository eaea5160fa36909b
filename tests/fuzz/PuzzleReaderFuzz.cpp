// Feeds arbitrary bytes to the .non, .jcp and webpbn XML readers, and writes back what they accept.
// Refusals are expected; anything else (a crash, a sanitizer report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/JcpReader.h"
#include "formats/NonReader.h"
#include "formats/PuzzleFileIo.h"
#include "formats/PuzzleReadError.h"
#include "formats/WebpbnXmlReader.h"

namespace {

void ReadAndWrite(talvek::Nonogram (*parse)(std::string_view, const std::filesystem::path&), std::string_view text) {
  try {
    const talvek::Nonogram puzzle = parse(text, "fuzz");
    talvek::PuzzleText(puzzle, talvek::PuzzleFormat::Non);
    talvek::PuzzleText(puzzle, talvek::PuzzleFormat::Xml);
  } catch (const talvek::PuzzleReadError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAndWrite(talvek::ParseNonText, text);
  ReadAndWrite(talvek::ParseJcpText, text);
  ReadAndWrite(talvek::ParseWebpbnXmlText, text);
  return 0;
}
