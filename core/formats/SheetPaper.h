#pragma once

#include <optional>
#include <string_view>

namespace talvek {

enum class Paper { A4, Letter };

// The sheet of paper upright, in millimetres.
struct PaperSize {
  double width, height;
};

PaperSize SizeOf(Paper paper);

// "a4" or "letter", as the command line writes them.
std::string_view PaperName(Paper paper);
std::optional<Paper> PaperNamed(std::string_view name);

}  // namespace talvek
