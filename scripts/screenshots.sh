#!/usr/bin/env bash
# Renders the three pages of the real window, offscreen, to docs/screenshots/page1..3.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target talvek-screenshots
QT_QPA_PLATFORM=offscreen build/bin/talvek-screenshots docs/screenshots
