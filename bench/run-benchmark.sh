#!/bin/bash
# Builds the tools, makes the benchmark pictures, and prints the comparison table.
# Extra arguments go to benchmark.py: --repetitions N, --cpus COUNT|LIST|all, --profile.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench
if [[ " $* " == *" --profile "* ]] && ! command -v perf >/dev/null; then
  echo "--profile needs perf, which is missing (Debian: apt-get install linux-perf)" >&2
  exit 1
fi

cmake --preset default >/dev/null
targets=(talvek-convert talvek-make-bench-pictures)
# The window is measured when this build has it.
if grep -q '^TALVEK_BUILD_APP:BOOL=ON' build/CMakeCache.txt; then targets+=(talvek-window-bench); fi
cmake --build --preset default -j2 --target "${targets[@]}"
build/bin/talvek-make-bench-pictures build/bench-pictures
exec /usr/bin/python3 bench/benchmark.py --bin build/bin --pictures build/bench-pictures "$@"
