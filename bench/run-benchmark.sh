#!/bin/bash
# Builds the converter and the picture maker, makes the benchmark pictures, and prints
# the comparison table. Extra arguments go to benchmark.py (--repetitions N, --cpus LIST).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-convert talvek-make-bench-pictures
build/bin/talvek-make-bench-pictures build/bench-pictures
exec /usr/bin/python3 bench/benchmark.py --bin build/bin --pictures build/bench-pictures "$@"
