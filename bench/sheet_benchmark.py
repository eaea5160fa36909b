#!/usr/bin/python3
"""Times talvek-convert's PDF sheet: a 1001 x 1001 noise puzzle, a 200 x 200 poster and a book of
20 puzzles of 30 x 30, each under GNU time -v for its wall time and peak memory.

usage: sheet_benchmark.py --bin BUILD_BIN [--repetitions N]

Each is run with --budget 0, which leaves the sheet's own layout and drawing, and again with the
default budget of the check whose verdict the header gives (10 s, which a noise puzzle uses up).
Reports the median wall time and the largest peak memory, then the targets of the sheet, each
`met` or `MISS`; exits 1 when one is missed.
"""
import argparse
import math
import os
import random
import statistics
import struct
import subprocess
import sys
import tempfile

GNU_TIME = "/usr/bin/time"

# (name, seconds, MB) of the sheet without the check.
TARGETS = [
    ("1001 x 1001 noise", 10.0, 300),
    ("200 x 200 poster", 2.0, None),
    ("book of 20 puzzles of 30 x 30", 3.0, None),
]


def write_bmp(path, width, height, black):
    """A 24-bit BMP, black where black(x, y)."""
    row = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        data += b"".join(b"\0\0\0" if black(x, y) else b"\xff\xff\xff" for x in range(width))
        data += b"\0" * (row - width * 3)
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + data)


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered(size):
    """A photograph's grey dithered into cells: long clues on both sides."""
    def black(x, y):
        dx, dy = x / size - 0.5, y / size - 0.5
        return BAYER[y % 4][x % 4] < 16 * (0.5 + 0.45 * math.cos(9 * math.hypot(dx, dy)))
    return black


def noise(seed):
    generator = random.Random(seed)
    return lambda x, y: generator.random() < 0.5


def cases(folder):
    """(name, pictures) for the three sheets, the pictures written into `folder` at k = 1."""
    big = os.path.join(folder, "noise-1001.bmp")
    write_bmp(big, 1001, 1001, noise(1))
    poster = os.path.join(folder, "dithered-200.bmp")
    write_bmp(poster, 200, 200, dithered(200))
    book = []
    for i in range(20):
        book.append(os.path.join(folder, f"puzzle-{i + 1:02}.bmp"))
        write_bmp(book[-1], 30, 30, noise(100 + i))
    return [(TARGETS[0][0], [big]), (TARGETS[1][0], [poster]), (TARGETS[2][0], book)]


def measure(argv):
    """Wall seconds and peak resident MB from GNU time -v."""
    result = subprocess.run([GNU_TIME, "-v", *argv], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed: {result.stderr}")
    fields = dict(line.strip().rsplit(": ", 1) for line in result.stderr.splitlines() if ": " in line)
    clock = fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")
    seconds = sum(float(part) * 60 ** i for i, part in enumerate(reversed(clock)))
    return seconds, int(fields["Maximum resident set size (kbytes)"]) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    convert = os.path.join(args.bin, "talvek-convert")
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "sheet.pdf")
        for name, pictures in cases(folder):
            for budget in ("0", None):
                argv = [convert, "-f", "pdf", "-k", "1", "-o", output, *pictures]
                if budget:
                    argv[1:1] = ["--budget", budget]
                runs = [measure(argv) for _ in range(args.repetitions)]
                pages = subprocess.run(["pdfinfo", output], capture_output=True, text=True).stdout
                count = next((line.split()[-1] for line in pages.splitlines() if line.startswith("Pages:")), "?")
                results[(name, budget)] = (statistics.median(r[0] for r in runs), max(r[1] for r in runs), count)
    print(f"{'sheet':34} {'check':>9} {'pages':>6} {'seconds':>8} {'peak MB':>8}")
    for (name, budget), (seconds, peak, count) in results.items():
        check = "10 s" if budget is None else "none"
        print(f"{name:34} {check:>9} {count:>6} {seconds:8.2f} {peak:8.1f}")
    missed = False
    for name, most_seconds, most_mb in TARGETS:
        seconds, peak, _ = results[(name, "0")]
        met = seconds <= most_seconds and (most_mb is None or peak <= most_mb)
        missed |= not met
        limit = f"<= {most_seconds} s" + (f", <= {most_mb} MB" if most_mb else "")
        print(f"{'met ' if met else 'MISS'} {name}: {seconds:.2f} s, {peak:.1f} MB ({limit})")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
