#!/usr/bin/env bash
# Sets up what is missing, builds the window and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display Qt would abort with a message about reinstalling the application.
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "Talvek needs a graphical session (no DISPLAY or WAYLAND_DISPLAY is set): start it from a desktop or over ssh -X." >&2
  exit 1
fi
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target talvek
exec build/bin/talvek "$@"
