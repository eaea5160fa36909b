#!/usr/bin/python3
"""Times talvek-convert on the PNG, progressive JPEG and WebP of the benchmark's 8000 x 8000
picture against each library's own plain decode of the same file to a buffer, and against the
same conversion with Pillow + numpy and with ImageMagick.

usage: decoder_benchmark.py --bin BUILD_BIN --pictures FOLDER [--repetitions N] [--cpus COUNT|LIST|all]

Every tool runs once first under GNU time, for its peak resident memory and its output (the
converters' .jcp bytes must agree with Pillow + numpy's); then each repetition runs the tools
one after another, output to /dev/null. Ends with the targets, each met or MISS; exits 1 when
one is missed.
"""
import argparse
import os
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from measuring import peak_and_output, pin_cpus, run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
PICTURES = ["rgb24-8000.png", "rgb24-8000-progressive.jpg", "rgb24-8000.webp"]
K = 10

DECODE = "plain decode"
OURS = "talvek-convert"
PILLOW = "Pillow + numpy"
MAGICK = "ImageMagick"

MAX_RATIO_TO_DECODE = 1.5
MIN_SPEEDUP_OVER_PEERS = 10
MAX_PEAK_MB = 64


def commands(bin_dir, picture):
    return {
        DECODE: [os.path.join(bin_dir, "talvek-plain-decode"), picture],
        OURS: [os.path.join(bin_dir, "talvek-convert"), "-k", str(K), picture],
        PILLOW: [PYTHON, os.path.join(HERE, "pillow-convert.py"), str(K), picture],
        MAGICK: [PYTHON, os.path.join(HERE, "imagemagick-convert.py"), str(K), picture],
    }


def measure(tools, repetitions, scratch):
    """Per tool the median seconds and peak MB, and the output of each."""
    peaks, outputs, times = {}, {}, {name: [] for name in tools}
    for name, argv in tools.items():  # the first run also fills the page cache
        peaks[name], outputs[name] = peak_and_output(argv, scratch)
    for _ in range(repetitions):
        for name, argv in tools.items():
            seconds, code = run(argv, os.devnull)
            if code != 0:
                sys.exit(f"{name} failed on {argv[-1]} (exit {code})")
            times[name].append(seconds)
    return {name: statistics.median(t) for name, t in times.items()}, peaks, outputs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder holding talvek-convert and talvek-plain-decode")
    parser.add_argument("--pictures", required=True, help="folder holding the decoder benchmark's pictures")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--cpus", default="2", help="CPUs every tool may use: a count (the idlest ones), "
                        "a comma list, or 'all'")
    args = parser.parse_args()
    cpus = pin_cpus(args.cpus)
    print(f"{len(cpus)} CPUs ({','.join(map(str, cpus))}), {args.repetitions} repetitions, median wall time, k = {K}")
    print(f"\n{'picture':<28} {'MB':>5}  {'tool':<15} {'median s':>9} {'x decode':>9} {'x ours':>7} {'peak MB':>8}")
    verdicts = []
    with tempfile.TemporaryDirectory(prefix="talvek-decoder-bench-") as scratch:
        for name in PICTURES:
            picture = os.path.join(args.pictures, name)
            medians, peaks, outputs = measure(commands(args.bin, picture), args.repetitions, scratch)
            for tool, seconds in medians.items():
                versus = f"{seconds / medians[OURS]:7.1f}" if tool in (PILLOW, MAGICK) else " " * 7
                print(f"{name:<28} {os.path.getsize(picture) / 1e6:5.1f}  {tool:<15} {seconds:9.3f} "
                      f"{seconds / medians[DECODE]:9.2f} {versus} {peaks[tool]:8.1f}")
            print()
            same = outputs[OURS] is not None and outputs[OURS] == outputs[PILLOW]
            verdicts.append((same, f"{name}: the same .jcp bytes as {PILLOW}"))
            ratio = medians[OURS] / medians[DECODE]
            verdicts.append((ratio <= MAX_RATIO_TO_DECODE,
                             f"{name}: {OURS} {ratio:.2f}x the plain decode (<= {MAX_RATIO_TO_DECODE})"))
            for peer in (PILLOW, MAGICK):
                speedup = medians[peer] / medians[OURS]
                verdicts.append((speedup >= MIN_SPEEDUP_OVER_PEERS,
                                 f"{name}: {speedup:.1f}x faster than {peer} (>= {MIN_SPEEDUP_OVER_PEERS})"))
            verdicts.append((peaks[OURS] < MAX_PEAK_MB, f"{name}: {OURS} peak {peaks[OURS]:.1f} MB (< {MAX_PEAK_MB})"))
    print("targets:")
    for met, text in verdicts:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    return 0 if all(met for met, _ in verdicts) else 1


sys.exit(main())
