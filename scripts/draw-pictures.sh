#!/usr/bin/env bash
# Renders the window's pictures in resources/ from their SVG sources.
# The PNGs are committed, so only someone changing an SVG needs this:
# rsvg-convert (Debian: librsvg2-bin), ImageMagick's convert and the
# Liberation Sans font (fonts-liberation2).
set -euo pipefail
cd "$(dirname "$0")/../resources"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done
[[ -n "$(fc-list "Liberation Sans")" ]] || echo "warning: Liberation Sans not found, the banner text will differ" >&2

rsvg-convert -w 164 -h 313 banner.svg -o banner.png
rsvg-convert -w 256 -h 256 talvek.svg -o talvek.png
# The icon theme's sizes, beside the 256 above; talvek.svg itself is installed as the scalable one.
icon_sizes=(16 32 48 64 128)
for size in "${icon_sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" talvek.svg -o "talvek-$size.png"
done
rsvg-convert -w 16 -h 16 about.svg -o about.png

# Disabled form: grey and paler, alpha kept; no date chunks so the output stays byte-stable.
convert about.png -colorspace Gray +level 30%,92% -strip \
  -define png:exclude-chunks=date,time PNG32:about-disabled.png

for picture in banner talvek "${icon_sizes[@]/#/talvek-}" about about-disabled; do
  echo "$picture.png: $(identify -format '%wx%h' "$picture.png")"
done
