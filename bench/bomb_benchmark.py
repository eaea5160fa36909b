#!/usr/bin/python3
"""Peak memory and CPU time of talvek-convert on small files of huge pictures, one of each kind
and layout, with the memory limit and the time bound as targets; with --before, the same for an
earlier build beside them.

usage: bomb_benchmark.py --bin BUILD_BIN --pictures FOLDER [--before OTHER_BIN]

Each picture is converted once under GNU time (its peak resident memory and its user plus
system seconds); the outcome is the exit code, and for a refusal the start of its reason.
"""
import argparse
import os
import subprocess
import sys
import tempfile

GNU_TIME = "/usr/bin/time"
MAX_PEAK_MB = 256
MAX_CPU_SECONDS = 30
# The picture and the coefficient that keeps its grid within 1001 x 1001 (and one that does not).
PICTURES = [
    ("tiff-40000-strips-6553.tif", 40), ("tiff-40000-tiles-4096.tif", 40), ("tiff-20000-rgb-tiles-4096.tif", 20),
    ("png-30000-interlaced.png", 30), ("png-20000.png", 20), ("gif-30000-interlaced.gif", 30),
    ("gif-65535.gif", 66), ("gif-65535-frame-inset.gif", 66), ("jpeg-20000-progressive.jpg", 20), ("jpeg-20000-progressive.jpg", 10),
    ("jpeg-20000-baseline.jpg", 20), ("webp-16383-lossy.webp", 17), ("webp-16383-lossless.webp", 17),
]


def measure(bin_dir, picture, k, scratch):
    """Peak MB, CPU seconds, exit code and the first words of standard error."""
    report = os.path.join(scratch, "time")
    argv = [GNU_TIME, "-f", "%M %U %S", "-o", report, os.path.join(bin_dir, "talvek-convert"), "-k", str(k),
            "-o", os.path.join(scratch, "out.jcp"), picture]
    done = subprocess.run(argv, capture_output=True, text=True)
    with open(report) as f:
        peak_kb, user, system = f.read().split()[-3:]
    reason = done.stderr.split("(")[-1].split(")")[0][:60] if done.returncode else ""
    return int(peak_kb) / 1024, float(user) + float(system), done.returncode, reason


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder holding talvek-convert")
    parser.add_argument("--pictures", required=True, help="folder of talvek-make-bomb-pictures")
    parser.add_argument("--before", help="folder holding an earlier talvek-convert, shown beside")
    args = parser.parse_args()
    print(f"{'picture':<30} {'k':>3}  {'before MB':>9} {'before s':>8}  {'MB':>6} {'s':>6} {'exit':>4}  reason")
    verdicts = []
    with tempfile.TemporaryDirectory(prefix="talvek-bomb-bench-") as scratch:
        for name, k in PICTURES:
            picture = os.path.join(args.pictures, name)
            before = "" if not args.before else "{:9.0f} {:8.2f}".format(*measure(args.before, picture, k, scratch)[:2])
            peak, seconds, code, reason = measure(args.bin, picture, k, scratch)
            print(f"{name:<30} {k:>3}  {before:>18}  {peak:6.0f} {seconds:6.2f} {code:>4}  {reason}")
            verdicts.append((peak <= MAX_PEAK_MB and seconds <= MAX_CPU_SECONDS,
                             f"{name} at k = {k}: {peak:.0f} MB (<= {MAX_PEAK_MB}), {seconds:.1f} s of CPU "
                             f"(<= {MAX_CPU_SECONDS})"))
    print("targets:")
    for met, text in verdicts:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    return 0 if all(met for met, _ in verdicts) else 1


sys.exit(main())
