/*
 * Rejects a fill percentage outside kLowest to kHighest at construction, by throwing
 * std::invalid_argument.
 */
#include "puzzle/FillShare.h"

#include <stdexcept>
#include <string>

namespace talvek {

FillShare::FillShare(int percent) : percent_(percent) {
  if (percent < kLowest || percent > kHighest)
    throw std::invalid_argument("fill share out of range: " + std::to_string(percent));
}

}  // namespace talvek
