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

# Puzzles of up to 100 x 100 cells from the benchmark pictures, timed from the painted puzzle
# page to its verdict painted beside Save.
VERDICT_PICTURES = [
    ("pal8-1001.bmp", 10),
    ("pal8-1001.bmp", 20),
    ("rgb24-8000.bmp", 80),
    ("mono1-16000.bmp", 160),
    ("pal8-10000.bmp", 100),
    ("rle8-10000.bmp", 100),
]
MAX_VERDICT_SECONDS = 0.2
# The same puzzles once their verdict is in: a click on the middle cell, to the flipped cell
# painted and to the edited puzzle's verdict painted.
MAX_CLICK_TO_PAINT_SECONDS = 0.02
MAX_CLICK_TO_VERDICT_SECONDS = 0.2

# The sheet of the largest puzzle saved as PDF from the window, in the background.
SHEET_PICTURE = ("pal8-1001.bmp", 1)
MAX_SHEET_SECONDS = 3.0

# Puzzles opened again, made by talvek-convert from this picture: a 200 x 200 .non with its goal,
# from `talvek FILE` to the painted puzzle page; and a 333 x 333 .jcp, whose view is zoomed from
# whole to the largest cells and scrolled, each repaint timed.
PUZZLE_PICTURE = "pal8-1001.bmp"
OPEN_PUZZLE = ("non", 5)
ZOOM_PUZZLE = ("jcp", 3)
MAX_OPEN_SECONDS = 0.3
MAX_ZOOM_REPAINT_SECONDS = 0.016


# The picture page's look ahead: the coefficients' line on a picture of 1000 x 1000 whose puzzles
# line logic settles (the chosen coefficient's verdict, and those of K-5 .. K+5); the keys on the
# coefficient while a scan works on a puzzle that takes its whole budget (k = 1 near k = 3); the
# cells in the preview of a 4000 x 4000 picture.
SCAN_PICTURES = [("rgb24-1000.bmp", 10), ("rgb24-1000.bmp", 20)]
MAX_SCAN_SECONDS = 0.5
STEP_PICTURE = ("rgb24-1000.bmp", 3)
MAX_STEP_SECONDS = 0.02
CELLS_PICTURES = [("rgb24-4000.bmp", 4), ("rgb24-4000.bmp", 10), ("rgb24-4000.bmp", 40)]
MAX_CELLS_SECONDS = 0.1


def failed(argv, log):
    with open(log) as f:
        sys.exit(f"{' '.join(argv)} failed:\n{f.read()}")


def measure_one(argv, repetitions, scratch):
    """Median of the seconds the runs print, the peak resident MB of one run, and what else
    the runs print (the verdict, in verdict mode), which must be the same every time."""
    log, out = os.path.join(scratch, "window-log"), os.path.join(scratch, "window-out")
    peak, output = peak_and_output(argv, scratch, log)  # Qt's chatter goes to the log
    if output is None:
        failed(argv, log)
    note = " ".join(output.decode().split()[1:])
    seconds = []
    for _ in range(repetitions):
        if run(argv, out, log)[1] != 0:
            failed(argv, log)
        with open(out) as f:
            words = f.read().split()
        if " ".join(words[1:]) != note:
            sys.exit(f"{' '.join(argv)} printed {' '.join(words[1:])!r}, first {note!r}")
        seconds.append(float(words[0]))
    return statistics.median(seconds), peak, note


def measure(bin_dir, pictures_dir, pictures, repetitions, scratch):
    """Per picture {mode: (seconds, peak MB, _)}, the repaint of the largest puzzle, per verdict
    picture (seconds, peak MB, verdict), the PDF sheet, and per verdict picture the click's
    (seconds to paint, seconds to verdict, verdict)."""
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
    repaint = measure_one(argv, repetitions, scratch)
    checks = []
    for name, k in VERDICT_PICTURES:
        print(f"measuring the window's verdict on {name}, k = {k} ...", flush=True)
        argv = [bench, "verdict", os.path.join(pictures_dir, name), str(k)]
        checks.append((name, k, measure_one(argv, repetitions, scratch)))
    name, k = SHEET_PICTURE
    print(f"measuring the window's PDF sheet of {name}, k = {k} ...", flush=True)
    sheet = measure_one([bench, "sheet", os.path.join(pictures_dir, name), str(k)], repetitions, scratch)
    clicks = []
    for name, k in VERDICT_PICTURES:
        print(f"measuring a click on the window's puzzle of {name}, k = {k} ...", flush=True)
        path = os.path.join(pictures_dir, name)
        paint = measure_one([bench, "click", path, str(k)], repetitions, scratch)
        verdict = measure_one([bench, "click-verdict", path, str(k)], repetitions, scratch)
        clicks.append((name, k, (paint[0], verdict[0], verdict[2])))
    look = measure_look_ahead(bench, pictures_dir, repetitions, scratch)
    return rows, repaint, checks, sheet, clicks, look, measure_puzzles(bench, pictures_dir, repetitions, scratch)


def measure_look_ahead(bench, pictures_dir, repetitions, scratch):
    """[(what, picture, k, seconds, target)] for the coefficients' line, the keys while it works, the cells."""
    runs = [(mode, name, k, MAX_SCAN_SECONDS) for name, k in SCAN_PICTURES for mode in ("scan-first", "scan-near")]
    runs.append(("scan-step", *STEP_PICTURE, MAX_STEP_SECONDS))
    runs += [("cells", name, k, MAX_CELLS_SECONDS) for name, k in CELLS_PICTURES]
    look = []
    for mode, name, k, target in runs:
        print(f"measuring the picture page's {mode} on {name}, k = {k} ...", flush=True)
        seconds = measure_one([bench, mode, os.path.join(pictures_dir, name), str(k)], repetitions, scratch)[0]
        look.append((mode, name, k, seconds, target))
    return look


def measure_puzzles(bench, pictures_dir, repetitions, scratch):
    """The seconds from opening the .non to its page painted, and the slowest zoom or scroll repaint."""
    picture = os.path.join(pictures_dir, PUZZLE_PICTURE)
    times = []
    for (kind, k), mode in ((OPEN_PUZZLE, "open"), (ZOOM_PUZZLE, "zoom")):
        puzzle = os.path.join(scratch, f"opened.{kind}")
        argv = [os.path.join(os.path.dirname(bench), "talvek-convert"), "-k", str(k), "-o", puzzle, picture]
        if run(argv, os.path.join(scratch, "convert-out"), os.path.join(scratch, "convert-log"))[1] != 0:
            failed(argv, os.path.join(scratch, "convert-log"))
        print(f"measuring the window's {mode} of {PUZZLE_PICTURE} at k = {k} as .{kind} ...", flush=True)
        times.append(measure_one([bench, mode, puzzle], repetitions, scratch)[0])
    return tuple(times)


LOOK_AHEAD = {
    "scan-first": "the chosen coefficient's verdict on the line",
    "scan-near": "the verdicts of K-5 .. K+5 on the line",
    "scan-step": "the longest key on the coefficient while it works",
    "cells": "the cells painted in the preview",
}


def print_table(rows, repaint, checks, sheet, clicks, look, puzzles):
    print(f"{'window, offscreen':<18} {'k':>3}  " + "  ".join(f"{text:>26}" for text in MODES.values()))
    for name, k, row in rows:
        cells = (f"{row[mode][0]:9.3f} s {row[mode][1]:8.1f} MB" for mode in MODES)
        print(f"{name:<18} {k:>3}  " + "  ".join(f"{cell:>26}" for cell in cells))
    print(f"repaint of the 1001 x 1001 puzzle view: {repaint[0] * 1000:.3f} ms (median), peak {repaint[1]:.1f} MB")
    print()
    print(f"{'verdict, offscreen':<18} {'k':>3}  {'verdict':<8} {'painted page to verdict':>24}")
    for name, k, (seconds, _, verdict) in checks:
        print(f"{name:<18} {k:>3}  {verdict:<8} {seconds:22.3f} s")
    print()
    print(f"PDF sheet of the 1001 x 1001 puzzle, from Save to written: {sheet[0]:.3f} s (median), peak {sheet[1]:.1f} MB")
    print()
    print(f"{'click, offscreen':<18} {'k':>3}  {'click to painted cell':>22}  {'click to verdict':>17}  verdict after")
    for name, k, (paint, verdict_seconds, verdict) in clicks:
        print(f"{name:<18} {k:>3}  {paint * 1000:19.3f} ms  {verdict_seconds:15.3f} s  {verdict}")
    print()
    print(f"{'picture page':<18} {'k':>3}  {'seconds':>10}  what")
    for mode, name, k, seconds, _ in look:
        print(f"{name:<18} {k:>3}  {seconds:10.4f}  {LOOK_AHEAD[mode]}")
    print()
    print(f"a puzzle opened again: 200 x 200 .non to its page painted {puzzles[0]:.3f} s; "
          f"the slowest zoom or scroll repaint of 333 x 333 {puzzles[1] * 1000:.3f} ms")
    print()


def look_ahead_verdicts(look):
    """(met, text) for the picture page's look ahead against its targets."""
    return [(seconds <= target, f"{name}, k = {k}: {LOOK_AHEAD[mode]} in {seconds * 1000:.1f} ms "
             f"(<= {target * 1000:.0f})") for mode, name, k, seconds, target in look]


def verdicts(rows, checks, sheet, clicks, puzzles, max_peak_mb, max_preview_to_conversion):
    """(met, text) for the preview's memory and time on every picture, the verdict's delay, the
    PDF sheet's time and a click's times."""
    met = []
    for name, _, row in rows:
        met.append((row["preview"][1] < max_peak_mb,
                    f"{name}: window peak {row['preview'][1]:.1f} MB after loading its preview (< {max_peak_mb})"))
        ratio = row["load-preview"][0] / row["convert"][0]
        met.append((ratio <= max_preview_to_conversion,
                    f"{name}: preview {ratio:.2f}x the time of its conversion (<= {max_preview_to_conversion})"))
    met += [(seconds <= MAX_VERDICT_SECONDS, f"{name}, k = {k}: verdict {verdict} {seconds:.3f} s after "
             f"the painted page (<= {MAX_VERDICT_SECONDS})") for name, k, (seconds, _, verdict) in checks]
    for name, k, (paint, verdict_seconds, verdict) in clicks:
        met.append((paint <= MAX_CLICK_TO_PAINT_SECONDS, f"{name}, k = {k}: click to painted cell "
                    f"{paint * 1000:.1f} ms (<= {MAX_CLICK_TO_PAINT_SECONDS * 1000:.0f})"))
        met.append((verdict_seconds <= MAX_CLICK_TO_VERDICT_SECONDS, f"{name}, k = {k}: click to verdict {verdict} "
                    f"{verdict_seconds:.3f} s (<= {MAX_CLICK_TO_VERDICT_SECONDS})"))
    met += [(puzzles[0] <= MAX_OPEN_SECONDS,
             f"200 x 200 .non opened, page painted in {puzzles[0]:.3f} s (<= {MAX_OPEN_SECONDS})"),
            (puzzles[1] <= MAX_ZOOM_REPAINT_SECONDS, f"333 x 333 zoomed and scrolled, slowest repaint "
             f"{puzzles[1] * 1000:.1f} ms (<= {MAX_ZOOM_REPAINT_SECONDS * 1000:.0f})")]
    name, k = SHEET_PICTURE
    return met + [(sheet[0] <= MAX_SHEET_SECONDS,
                   f"{name}, k = {k}: PDF sheet saved in {sheet[0]:.3f} s (<= {MAX_SHEET_SECONDS})")]
