#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace talvek {

// The files a puzzle can be saved as. Pdf is drawn by the window's Qt back end; the others
// are text made by the core.
enum class PuzzleFormat { Jcp, Non, Xml, Svg, Pdf };

// The format's short name, as the command line and the file extension write it: "jcp", ...
std::string_view PuzzleFormatName(PuzzleFormat format);

// The format of that short name, exactly as PuzzleFormatName writes it.
std::optional<PuzzleFormat> PuzzleFormatNamed(std::string_view name);

// The format that the file's extension names (any letter case), if it names one.
std::optional<PuzzleFormat> PuzzleFormatFromExtension(const std::filesystem::path& file);

}  // namespace talvek
