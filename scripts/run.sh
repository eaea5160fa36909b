#!/usr/bin/env bash
# Sets up what is missing, builds the window and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target Talvek
exec build/bin/Talvek "$@"
