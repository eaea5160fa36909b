#pragma once

namespace talvek::test {

// The one limit every wait of the window tests shares: generous, so that a slow or busy
// machine (sanitizers, many tests in parallel) still passes; only a real hang reaches it.
inline constexpr int kPatienceMs = 120'000;

}  // namespace talvek::test
