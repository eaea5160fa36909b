#!/bin/bash
# Builds talvek-convert and its PDF module and times the printed sheet: a 1001 x 1001 noise
# puzzle, a 200 x 200 poster and a book of 20 puzzles. Extra arguments go to sheet_benchmark.py.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-convert talvek-pdf
exec /usr/bin/python3 bench/sheet_benchmark.py --bin build/bin "$@"
