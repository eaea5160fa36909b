#!/usr/bin/env bash
# Sets up what is missing, checks that every C++ file is formatted as .clang-format says, then
# builds and runs every test three times, with warnings as errors: once as shipped (build/ci/),
# once under AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize/, with the fuzz
# corpus replay) and once under ThreadSanitizer (build/tsan/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== format"
scripts/check-format.sh

for preset in ci sanitize tsan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs"
done
