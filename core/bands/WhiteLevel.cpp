#include "bands/WhiteLevel.h"

#include <stdexcept>
#include <string>

namespace talvek {

WhiteLevel::WhiteLevel(int level) : level_(level) {
  if (level < kLowest || level > kPureWhite)
    throw std::invalid_argument("white level out of range: " + std::to_string(level));
}

WhiteLevel OtsuLevel(const LightnessHistogram& histogram) {
  double total = 0, sum = 0;
  for (int v = 0; v < 256; ++v) {
    total += double(histogram[std::size_t(v)]);
    sum += double(v) * double(histogram[std::size_t(v)]);
  }
  double darkCount = 0, darkSum = 0, best = 0;
  int first = 0, last = 0;  // the splits of the largest variance, which may run over empty lightnesses
  // The dark class holds the lightnesses below `light`.
  for (int light = 1; light < 256; ++light) {
    darkCount += double(histogram[std::size_t(light - 1)]);
    darkSum += double(light - 1) * double(histogram[std::size_t(light - 1)]);
    const double lightCount = total - darkCount;
    if (darkCount == 0 || lightCount == 0) continue;
    const double difference = darkSum / darkCount - (sum - darkSum) / lightCount;
    const double between = darkCount * lightCount * difference * difference;
    if (between > best * (1 + 1e-12)) {
      best = between, first = last = light;
    } else if (between >= best * (1 - 1e-12)) {
      last = light;
    }
  }
  // Between two tones every split is as good: the middle one leaves both their noise alone.
  return first == 0 ? WhiteLevel() : WhiteLevel((first + last) / 2);
}

}  // namespace talvek
