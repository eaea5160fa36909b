#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test twice, with warnings as errors:
# once as shipped (build/ci/) and once under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize/, with the fuzz corpus replay).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

for preset in ci sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs"
done
