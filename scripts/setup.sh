#!/usr/bin/env bash
# Installs from Debian's archive whatever the build and the tests need and is missing, and
# never stops to ask. With --bench it also installs the tools the benchmark compares
# against and perf for its --profile.
set -euo pipefail

packages=(
  cmake make g++ python3 clang libclang-rt-14-dev libgtest-dev qt6-base-dev libgl-dev libcadical-dev
  # The format check: clang-format over the files git tracks.
  clang-format git
  # The window's font and a proportional sans with Cyrillic for the system's default
  # (a minimal Debian has only a monospace one), and Qt's Russian texts.
  fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
  # The Debian packages and their test: dpkg-shlibdeps, file, desktop-file-validate, lintian.
  dpkg-dev file desktop-file-utils lintian
  # The printable sheet's tests: Qt's SVG renderer, and pdftoppm and pdftotext for the PDF.
  qt6-svg-dev poppler-utils
  # A JSON parser of its own for the test of talvek-solve --json.
  nlohmann-json3-dev
  # The readers of the other kinds of picture; zlib for the tests' own PNG writer.
  libspng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev libtiff-dev zlib1g-dev
  # Qt's readers of WebP and TIFF, the tests' second opinion on ours.
  qt6-image-formats-plugins
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(imagemagick python3-pil python3-numpy time linux-perf)
  # The repair benchmark's real pictures: clip art, icons, photographs and a scanned page.
  packages+=(openclipart-png gnome-icon-theme python3-skimage)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
# sudo resets the environment, so the setting that keeps debconf from asking goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run this as root, or install sudo: these packages are missing: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
"${as_root[@]}" apt-get update -qq
# Changed configuration files are kept as they are instead of asking about each.
"${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
