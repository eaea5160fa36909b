#!/usr/bin/python3
"""The same conversion as talvek-convert, done by ImageMagick's command line.

usage: imagemagick-convert.py K PICTURE > OUTPUT

ImageMagick does the whole picture work: every pixel that is not pure white becomes
black, -scale averages each k x k block into one pixel, and -threshold splits at half.
This script only lays the cell bytes out as .jcp lines.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

CONVERT = "/usr/bin/convert-im6.q16"
IDENTIFY = "/usr/bin/identify-im6.q16"

# Lets ImageMagick hold large pictures in memory. The system policy caps what -limit
# may ask for, so the raised limits come as a policy of our own, read before the system's.
POLICY = """<policymap>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="disk" value="16GiB"/>
  <policy domain="resource" name="area" value="16GP"/>
  <policy domain="resource" name="width" value="1MP"/>
  <policy domain="resource" name="height" value="1MP"/>
</policymap>
"""


def picture_size(picture):
    """From a BMP's header; any other kind is asked of ImageMagick."""
    with open(picture, "rb") as f:
        head = f.read(26)
    if head[:2] == b"BM":
        width, height = struct.unpack("<ii", head[18:26])
        return width, abs(height)
    size = subprocess.run([IDENTIFY, "-format", "%w %h", picture + "[0]"], stdout=subprocess.PIPE, check=True).stdout
    width, height = map(int, size.split())
    return width, height


def main():
    k, picture = int(sys.argv[1]), sys.argv[2]
    width, height = picture_size(picture)
    cols, rows = width // k, height // k
    # A block is empty from ceil(k*k/2) white pixels on; the threshold sits half a pixel below,
    # far enough from both neighbouring counts to survive 16-bit rounding.
    threshold = (math.ceil(k * k / 2) - 0.5) * 100 / (k * k)
    crop = [] if (cols * k, rows * k) == (width, height) else ["-crop", f"{cols * k}x{rows * k}+0+0", "+repage"]
    with tempfile.TemporaryDirectory() as policy_folder:
        with open(os.path.join(policy_folder, "policy.xml"), "w") as f:
            f.write(POLICY)
        cells = subprocess.run(
            [CONVERT, picture, *crop, "-fill", "black", "+opaque", "white",
             "-scale", f"{cols}x{rows}!", "-threshold", f"{threshold:.6f}%",
             "-depth", "8", "-channel", "R", "-separate", "gray:-"],
            env=dict(os.environ, MAGICK_CONFIGURE_PATH=policy_folder), stdout=subprocess.PIPE, check=True).stdout
    if len(cells) != cols * rows:
        sys.exit(f"imagemagick-convert: {len(cells)} cells, expected {cols * rows}")
    # Black (0) is a filled cell.
    text = cells.translate(bytes.maketrans(b"\x00\xff", b"10"))
    sys.stdout.buffer.write(b"".join(text[i:i + cols] + b"\r\n" for i in range(0, len(text), cols)))


main()
