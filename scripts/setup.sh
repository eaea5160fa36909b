#!/usr/bin/env bash
# Installs from Debian's archive whatever the build and the tests need and is missing.
# With --bench it also installs the tools the benchmark compares against.
set -euo pipefail

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev qt6-base-dev libgl-dev qt6-translations-l10n fonts-liberation2 qt6-svg-dev poppler-utils)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(imagemagick python3-pil python3-numpy time)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
