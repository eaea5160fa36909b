#pragma once

#include <filesystem>
#include <optional>

namespace talvek {

// The files a puzzle can be saved as. Pdf is drawn by the window's Qt back end; the others
// are text made by the core.
enum class PuzzleFormat { Jcp, Non, Xml, Svg, Pdf };

// The format that the file's extension names (any letter case), if it names one.
std::optional<PuzzleFormat> PuzzleFormatFromExtension(const std::filesystem::path& file);

}  // namespace talvek
