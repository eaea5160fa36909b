// Replays files (or every file of given folders) through the fuzz entry point, so the seed
// corpus and every kept crash run as an ordinary test without libFuzzer.
// With --skip-missing, a missing folder makes the run a skip (exit 77) instead of a failure:
// the BMP Suite is optional.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
  // Flushed first, so that a finding that aborts is known by its file.
  std::cout << file.string() << std::endl;
  std::ifstream stream(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

constexpr int kSkipped = 77;

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool skipMissing = argc > 1 && std::string_view(argv[1]) == "--skip-missing";
  if (skipMissing) ++first;
  int replayed = 0;
  for (int i = first; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file()) Replay(entry.path()), ++replayed;
    } else if (std::filesystem::is_regular_file(path)) {
      Replay(path), ++replayed;
    } else {
      std::cerr << "no such file or folder: " << path << "\n";
      return skipMissing ? kSkipped : 1;
    }
  }
  std::cout << "replayed " << replayed << " files\n";
  return replayed > 0 ? 0 : 1;
}
