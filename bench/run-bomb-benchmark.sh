#!/bin/bash
# Builds the tool and the bomb pictures' writer, writes the pictures (about 30 MB, once), and
# prints each one's peak memory and CPU time with the targets. Extra arguments go to
# bomb_benchmark.py: --before OTHER_BIN for an earlier build's figures beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-convert talvek-make-bomb-pictures
mkdir -p build/bomb-pictures
build/bin/talvek-make-bomb-pictures build/bomb-pictures
exec /usr/bin/python3 bench/bomb_benchmark.py --bin build/bin --pictures build/bomb-pictures "$@"
