#!/usr/bin/python3
"""Times talvek-convert against reading the file once and against Pillow + numpy and ImageMagick.

usage: benchmark.py --bin BUILD_BIN --pictures FOLDER [--repetitions N] [--cpus COUNT|LIST|all] [--profile]

Every tool runs once first under GNU time, for its peak resident memory and its .jcp
bytes, which must all agree; then each repetition runs the tools one after another
(interleaved), output to /dev/null. Reports per tool the median wall time, the spread
of the times ((slowest - fastest) / median) and the peak memory.
When talvek-window-bench is built, the window is measured too, offscreen.
--profile instead shows where talvek-convert spends its time, from perf's sampling.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import window_benchmark  # noqa: E402
from measuring import peak_and_output, pin_cpus, run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"

# (file, coefficient). 16000 / 10 would make 1600 columns, past the 1001 the puzzle holds.
PICTURES = [
    ("rgb24-8000.bmp", 10),
    ("mono1-16000.bmp", 16),
    ("pal8-10000.bmp", 10),
    ("rle8-10000.bmp", 10),
]

LIMIT = "read once (cat)"
OURS = "talvek-convert"
PEERS = ["Pillow + numpy", "ImageMagick"]

# Targets. The RLE picture's file is small: its runs, not its bytes, are the work.
MAX_RATIO_TO_LIMIT = {"rle8-10000.bmp": 3.0}
DEFAULT_MAX_RATIO_TO_LIMIT = 1.3
MIN_SPEEDUP_OVER_PILLOW = 20
MAX_PREVIEW_TO_CONVERSION = 1.5  # the window's preview of a picture against its conversion, in one process
MAX_PEAK_MB = 64


def commands(bin_dir, picture, k):
    return {
        LIMIT: [shutil.which("cat"), picture],
        OURS: [os.path.join(bin_dir, "talvek-convert"), "-k", str(k), picture],
        "Pillow + numpy": [PYTHON, os.path.join(HERE, "pillow-convert.py"), str(k), picture],
        "ImageMagick": [PYTHON, os.path.join(HERE, "imagemagick-convert.py"), str(k), picture],
    }


def measure(picture, k, args, scratch):
    """Per tool (median seconds, spread) and peak MB, and the converters whose bytes differ from ours."""
    tools = commands(args.bin, picture, k)
    peaks, outputs = {}, {}
    for name, argv in tools.items():  # the first run also fills the page cache
        peaks[name], outputs[name] = peak_and_output(argv, scratch)
    mismatched = [name for name in tools if name != LIMIT and (outputs[name] is None or outputs[name] != outputs[OURS])]
    times = {name: [] for name in tools}
    for _ in range(args.repetitions):
        for name, argv in tools.items():
            seconds, code = run(argv, os.devnull)
            if code != 0:
                sys.exit(f"{name} failed on {picture} (exit {code})")
            times[name].append(seconds)
    return {name: (statistics.median(t), (max(t) - min(t)) / statistics.median(t)) for name, t in times.items()}, \
        peaks, mismatched


def profile(bin_dir, picture, k):
    """perf's hottest functions; the software clock works without hardware counters."""
    argv = commands(bin_dir, picture, k)[OURS]
    with tempfile.NamedTemporaryFile() as data:
        subprocess.run(["perf", "record", "-q", "-e", "cpu-clock", "-F", "20000", "-o", data.name, *argv],
                       stdout=subprocess.DEVNULL, check=True)
        subprocess.run(["perf", "report", "-q", "-i", data.name, "--no-children", "--sort", "sym",
                        "--percent-limit", "2", "--stdio"], stderr=subprocess.DEVNULL, check=True)


def print_table(results):
    print()
    print(f"{'picture':<18} {'MB':>6}  {'k':>3}  {'tool':<16} {'median s':>9} {'spread':>7} {'x limit':>8} "
          f"{'x ours':>7} {'peak MB':>8}")
    for picture, size_mb, k, times, peaks, _ in results:
        for name, (seconds, spread) in times.items():
            ratio = seconds / times[LIMIT][0]
            versus = f"{seconds / times[OURS][0]:7.1f}" if name in PEERS else " " * 7
            print(f"{picture:<18} {size_mb:6.0f}  {k:>3}  {name:<16} {seconds:9.3f} {spread:7.0%} {ratio:8.2f} {versus} "
                  f"{peaks[name]:8.1f}")
        print()


def conversion_verdicts(results):
    """(met, text) for every conversion target."""
    verdicts = []
    for picture, _, _, times, peaks, mismatched in results:
        medians = {name: median for name, (median, _) in times.items()}
        verdicts.append((not mismatched, f"{picture}: all tools give the same .jcp bytes"
                         + (f" (differ: {', '.join(mismatched)})" if mismatched else "")))
        ratio = medians[OURS] / medians[LIMIT]
        limit = MAX_RATIO_TO_LIMIT.get(picture, DEFAULT_MAX_RATIO_TO_LIMIT)
        verdicts.append((ratio <= limit, f"{picture}: {OURS} {ratio:.2f}x the read-once time (<= {limit})"))
        speedup = medians["Pillow + numpy"] / medians[OURS]
        verdicts.append((speedup >= MIN_SPEEDUP_OVER_PILLOW,
                         f"{picture}: {speedup:.1f}x faster than Pillow + numpy (>= {MIN_SPEEDUP_OVER_PILLOW})"))
        verdicts.append((peaks[OURS] < MAX_PEAK_MB, f"{picture}: {OURS} peak {peaks[OURS]:.1f} MB (< {MAX_PEAK_MB})"))
    return verdicts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder holding talvek-convert")
    parser.add_argument("--pictures", required=True, help="folder holding the benchmark pictures")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--cpus", default="2", help="CPUs every tool may use: a count (the idlest ones), "
                        "a comma list, or 'all'")
    parser.add_argument("--profile", action="store_true", help="profile talvek-convert instead")
    args = parser.parse_args()

    cpus = pin_cpus(args.cpus)
    if args.profile:
        for name, k in PICTURES:
            print(f"== {name}, k = {k}", flush=True)
            profile(args.bin, os.path.join(args.pictures, name), k)
        return 0
    print(f"{len(cpus)} CPUs ({','.join(map(str, cpus))}), {args.repetitions} repetitions, median wall time")

    with tempfile.TemporaryDirectory(prefix="talvek-bench-") as scratch:
        results = []
        for name, k in PICTURES:
            picture = os.path.join(args.pictures, name)
            print(f"measuring {name} ...", flush=True)
            times, peaks, mismatched = measure(picture, k, args, scratch)
            results.append((name, os.path.getsize(picture) / 1e6, k, times, peaks, mismatched))
        has_window = os.path.exists(os.path.join(args.bin, window_benchmark.BENCH))
        if has_window:
            window = window_benchmark.measure(args.bin, args.pictures, PICTURES, args.repetitions, scratch)
    print_table(results)
    verdicts = conversion_verdicts(results)
    if has_window:
        window_benchmark.print_table(*window)
        verdicts += window_benchmark.verdicts(window[0], window[2], window[3], window[4], window[6], MAX_PEAK_MB,
                                              MAX_PREVIEW_TO_CONVERSION)
        verdicts += window_benchmark.look_ahead_verdicts(window[5])
    else:
        print(f"{window_benchmark.BENCH} is not built (no window in this build): the window is not measured\n")
    print("targets:")
    for met, text in verdicts:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    return 0 if all(met for met, _ in verdicts) else 1


sys.exit(main())
