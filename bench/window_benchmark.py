"""The window's times and peak memory, from talvek-window-bench runs offscreen."""
import os
import statistics
import sys

from measuring import peak_and_output, run

BENCH = "talvek-window-bench"
# At coefficient 1 this picture gives the largest puzzle, 1001 x 1001 cells.
REPAINT_PICTURE = ("pal8-1001.bmp", 1)
REPAINTS_PER_RUN = 50

MODES = {
    "preview": '"..." to preview painted',
    "load-preview": "LoadPreview alone",
    "convert": "ConvertPicture alone",
    "next": "Next to puzzle painted",
}
WITH_K = {"convert", "next"}


def failed(argv, log):
    with open(log) as f:
        sys.exit(f"{' '.join(argv)} failed:\n{f.read()}")


def measure_one(argv, repetitions, scratch):
    """Median of the seconds the runs print, and the peak resident MB of one run."""
    log, out = os.path.join(scratch, "window-log"), os.path.join(scratch, "window-out")
    peak, output = peak_and_output(argv, scratch, log)  # Qt's chatter goes to the log
    if output is None:
        failed(argv, log)
    seconds = []
    for _ in range(repetitions):
        if run(argv, out, log)[1] != 0:
            failed(argv, log)
        with open(out) as f:
            seconds.append(float(f.read()))
    return statistics.median(seconds), peak


def measure(bin_dir, pictures_dir, pictures, repetitions, scratch):
    """Per picture {mode: (seconds, peak MB)}, and the repaint of the largest puzzle."""
    bench = os.path.join(bin_dir, BENCH)
    rows = []
    for name, k in pictures:
        print(f"measuring the window on {name} ...", flush=True)
        path = os.path.join(pictures_dir, name)
        row = {mode: measure_one([bench, mode, path] + ([str(k)] if mode in WITH_K else []), repetitions, scratch)
               for mode in MODES}
        rows.append((name, k, row))
    name, k = REPAINT_PICTURE
    argv = [bench, "repaint", os.path.join(pictures_dir, name), str(k), str(REPAINTS_PER_RUN)]
    return rows, measure_one(argv, repetitions, scratch)


def print_table(rows, repaint):
    print(f"{'window, offscreen':<18} {'k':>3}  " + "  ".join(f"{text:>26}" for text in MODES.values()))
    for name, k, row in rows:
        cells = (f"{row[mode][0]:9.3f} s {row[mode][1]:8.1f} MB" for mode in MODES)
        print(f"{name:<18} {k:>3}  " + "  ".join(f"{cell:>26}" for cell in cells))
    print(f"repaint of the 1001 x 1001 puzzle view: {repaint[0] * 1000:.3f} ms (median), peak {repaint[1]:.1f} MB")
    print()


def verdicts(rows, max_peak_mb, max_preview_to_conversion):
    """(met, text) for the preview's memory and time on every picture."""
    checks = []
    for name, _, row in rows:
        checks.append((row["preview"][1] < max_peak_mb,
                       f"{name}: window peak {row['preview'][1]:.1f} MB after loading its preview (< {max_peak_mb})"))
        ratio = row["load-preview"][0] / row["convert"][0]
        checks.append((ratio <= max_preview_to_conversion,
                       f"{name}: preview {ratio:.2f}x the time of its conversion (<= {max_preview_to_conversion})"))
    return checks
