#!/bin/bash
# Builds the repair's benchmark program and prints the repair against the one-cell greedy.
# Extra arguments go to repair_benchmark.py: --cpus COUNT|LIST|all (0,1 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench

cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-repair-bench
exec /usr/bin/python3 bench/repair_benchmark.py --bin build/bin "$@"
