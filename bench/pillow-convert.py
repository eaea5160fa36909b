#!/usr/bin/python3
"""The same conversion as talvek-convert, written the way a Pillow + numpy user would.

usage: pillow-convert.py K PICTURE > OUTPUT
"""
import sys

import numpy as np
from PIL import Image

Image.MAX_IMAGE_PIXELS = None  # the benchmark pictures are large on purpose


def white_mask(image):
    """True where the pixel is pure white; palette pictures are looked up by index, not expanded."""
    if image.mode == "1":
        return np.asarray(image)
    if image.mode in ("P", "L"):
        if image.mode == "P":
            palette = np.frombuffer(bytes(image.getpalette()), np.uint8).reshape(-1, 3)
            lut = np.zeros(256, bool)
            lut[: len(palette)] = (palette == 255).all(axis=1)
        else:
            lut = np.arange(256) == 255
        return lut[np.asarray(image)]
    rgb = np.asarray(image if image.mode == "RGB" else image.convert("RGB"))
    return (rgb[..., 0] & rgb[..., 1] & rgb[..., 2]) == 255


def main():
    k, picture = int(sys.argv[1]), sys.argv[2]
    white = white_mask(Image.open(picture))
    rows, cols = white.shape[0] // k, white.shape[1] // k
    # Down each band first: that sum runs over whole contiguous rows, far faster than across.
    bands = white[: rows * k, : cols * k].view(np.uint8).reshape(rows, k, cols * k).sum(axis=1, dtype=np.uint16)
    counts = bands.reshape(rows, cols, k).sum(axis=2, dtype=np.uint32)
    lines = np.full((rows, cols + 2), ord("0"), np.uint8)
    lines[:, :cols] += (2 * counts < k * k).astype(np.uint8)
    lines[:, cols:] = (13, 10)
    sys.stdout.buffer.write(lines.tobytes())


main()
