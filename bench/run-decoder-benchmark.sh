#!/bin/bash
# Builds the tools, makes the decoder benchmark's pictures (the benchmark's 8000 x 8000 picture
# as PNG, progressive JPEG and WebP), and prints the comparison table with its targets.
# Extra arguments go to decoder_benchmark.py: --repetitions N, --cpus COUNT|LIST|all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench
cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-convert talvek-make-bench-pictures talvek-make-decoder-pictures \
  talvek-plain-decode
build/bin/talvek-make-bench-pictures build/bench-pictures
build/bin/talvek-make-decoder-pictures build/bench-pictures
exec /usr/bin/python3 bench/decoder_benchmark.py --bin build/bin --pictures build/bench-pictures "$@"
