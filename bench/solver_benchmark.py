#!/usr/bin/python3
"""Times the solver against the peer solver on the same puzzles, each as its own process.

usage: solver_benchmark.py --bin BUILD_BIN --puzzles FOLDER [--repetitions N] [--cpus COUNT|LIST|all]

The puzzles: the survey set in ../shared/testdata/nonograms and those talvek-solver-bench
writes into FOLDER (from pictures, dull ones dithered at small coefficients among them, random
ones, clues with one or two runs changed, and two of 1001 x 1001). Each runs once first for
the verdicts and our peak memory, then each repetition runs both solvers one after the other
(interleaved). Reports the median whole-process wall time of each and their ratio.
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from measuring import peak_and_output, pin_cpus, run  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SURVEY = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "testdata", "nonograms"))
PEER = os.path.normpath(os.path.join(HERE, "..", "..", "shared", "peers", "picross-solver", "picross_solver_cli"))
PEER_TIMEOUT_S = 30
# The peer does not always heed its own timeout: it is killed a little after it.
PEER_KILL_S = PEER_TIMEOUT_S + 5

PUBLISHED = {"00001": "LINE", "00006": "LINE", "00016": "LINE", "00021": "LINE", "00529": "LINE",
             "00023": "BRANCH", "00027": "BRANCH", "00065": "BRANCH", "00436": "BRANCH", "06574": "BRANCH"}

# Targets
MAX_SURVEY_RATIO = 1.0
MAX_SURVEY_SUM_RATIO = 0.5
MAX_LARGE_S = 1.0
MAX_PICTURE_S = 0.2  # a picture puzzle up to 100 x 100
MAX_DITHERED_S = 10.0  # a dithered or noisy picture up to 150 x 150, the window's budget
MAX_DITHERED_120X100_S = 1.0
MAX_TOTALS_NONE_S = 0.001  # of solving, for clues whose totals differ
MAX_PEAK_MB = 64  # the large line-solvable one
MAX_ANY_PEAK_MB = 256


def ours(bin_dir, puzzle):
    return [os.path.join(bin_dir, "talvek-solver-bench"), "solve", puzzle]


def peer(puzzle):
    return ["/usr/bin/timeout", "-s", "KILL", str(PEER_KILL_S), PEER, "--validation", "--timeout", str(PEER_TIMEOUT_S),
            puzzle]


def our_verdict(output):
    """NAME,COLSxROWS,VERDICT,SECONDS,LEVEL,OVERLAPSECONDS."""
    name, size, verdict, seconds, level, overlap_seconds = output.decode().strip().split(",")
    return size, verdict, float(seconds), int(level), float(overlap_seconds)


def peer_verdict(output):
    """Its CSV: Difficulty is the verdict when Valid is OK or the answers are several."""
    rows = list(csv.DictReader(output.decode().splitlines()))
    if len(rows) != 1:
        return "?"
    row = rows[0]
    if row["Valid"] == "OK" or row["Difficulty"] == "MULT":
        return row["Difficulty"]
    return row["Valid"] or "?"


def measure(bin_dir, puzzle, repetitions, scratch):
    peak, output = peak_and_output(ours(bin_dir, puzzle), scratch)
    if output is None:
        sys.exit(f"talvek-solver-bench failed on {puzzle}")
    size, verdict, solving_s, level, overlap_s = our_verdict(output)
    result = subprocess.run(peer(puzzle), capture_output=True, check=False)
    theirs = peer_verdict(result.stdout)
    times = {"ours": [], "peer": []}
    for _ in range(repetitions):
        times["ours"].append(run(ours(bin_dir, puzzle), os.devnull)[0])
        times["peer"].append(run(peer(puzzle), os.devnull, os.devnull)[0])
    return {"puzzle": os.path.basename(puzzle)[:-4], "size": size, "verdict": verdict, "peer": theirs,
            "solving_s": solving_s, "level": level, "overlap_s": overlap_s,
            "ours_s": statistics.median(times["ours"]), "peer_s": statistics.median(times["peer"]), "peak": peak}


def print_table(rows):
    print()
    print(f"{'puzzle':<28} {'size':>9}  {'ours':<7} {'level':>5} {'peer':<7} {'ours s':>9} {'peer s':>9} {'ratio':>7} "
          f"{'peak MB':>8}")
    for r in rows:
        print(f"{r['puzzle']:<28} {r['size']:>9}  {r['verdict']:<7} {r['level'] or '-':>5} {r['peer']:<7} "
              f"{r['ours_s']:9.4f} {r['peer_s']:9.4f} {r['ours_s'] / r['peer_s']:7.2f} {r['peak']:8.1f}")
    print()


def print_levels(rows):
    """The difficulty's spread over the picture puzzles (the survey's and those made from pictures), and its own
    check's share of the verdict."""
    pictures = [r for r in rows if r["level"] and not r["puzzle"].startswith(("random", "changed", "checked"))]
    spread = {level: sum(1 for r in pictures if r["level"] == level) for level in range(1, 11)}
    print("levels of the picture puzzles with one answer: " +
          ", ".join(f"{level}: {count}" for level, count in spread.items() if count))
    timed = [r for r in rows if r["level"] and r["solving_s"] > 0]
    if timed:
        worst = max(timed, key=lambda r: r["overlap_s"] / r["solving_s"])
        total = sum(r["overlap_s"] for r in timed) / sum(r["solving_s"] for r in timed)
        print(f"the overlap check over the verdict's time: {100 * total:.2f} % in all, at most "
              f"{100 * worst['overlap_s'] / worst['solving_s']:.2f} % ({worst['puzzle']})")
    print()


def cells(size):
    cols, rows = size.split("x")
    return int(cols), int(rows)


def targets(survey, made):
    verdicts = []
    for r in survey + made:
        finished = r["peer"] in ("LINE", "BRANCH", "MULT")
        verdicts.append((not finished or r["verdict"] == r["peer"],
                         f"{r['puzzle']}: verdict {r['verdict']}, peer {r['peer']}"))
    for r in survey:
        published = PUBLISHED[r["puzzle"].split("-")[1]]
        verdicts.append((r["verdict"] == published, f"{r['puzzle']}: the published verdict {published}"))
        ratio = r["ours_s"] / r["peer_s"]
        verdicts.append((ratio <= MAX_SURVEY_RATIO, f"{r['puzzle']}: {ratio:.2f}x the peer's time (<= {MAX_SURVEY_RATIO})"))
    if survey:
        ratio = sum(r["ours_s"] for r in survey) / sum(r["peer_s"] for r in survey)
        verdicts.append((ratio <= MAX_SURVEY_SUM_RATIO,
                         f"survey set: the sum {ratio:.2f}x the peer's (<= {MAX_SURVEY_SUM_RATIO})"))
    for r in survey + made:
        verdicts.append((r["peak"] <= MAX_ANY_PEAK_MB, f"{r['puzzle']}: peak {r['peak']:.1f} MB (<= {MAX_ANY_PEAK_MB})"))
    for r in made:
        cols, rows = cells(r["size"])
        name = r["puzzle"]
        if name.startswith("shapes") and cols > 1000:
            verdicts.append((r["verdict"] == "LINE" and r["ours_s"] <= MAX_LARGE_S,
                             f"{name}: {r['verdict']} in {r['ours_s']:.3f} s (LINE, <= {MAX_LARGE_S} s)"))
            verdicts.append((r["peak"] < MAX_PEAK_MB, f"{name}: peak {r['peak']:.1f} MB (< {MAX_PEAK_MB})"))
        elif name.startswith("changed-once"):
            verdicts.append((r["verdict"] == "NONE" and r["solving_s"] < MAX_TOTALS_NONE_S,
                             f"{name}: {r['verdict']} after {r['solving_s'] * 1000:.3f} ms of solving "
                             f"(NONE, < {MAX_TOTALS_NONE_S * 1000:g} ms)"))
        elif ("dithered" in name or "noisy" in name) and cols * rows >= 120 * 100 and cols <= 150 and rows <= 150:
            limit = MAX_DITHERED_120X100_S if "dithered" in name and (cols, rows) == (120, 100) else MAX_DITHERED_S
            verdicts.append((r["verdict"] != "UNKNOWN" and r["ours_s"] < limit,
                             f"{name}: {r['verdict']} in {r['ours_s']:.3f} s (decided, < {limit} s)"))
        elif cols <= 100 and rows <= 100 and not name.startswith(("random", "changed")):
            verdicts.append((r["ours_s"] <= MAX_PICTURE_S,
                             f"{name}: decided in {r['ours_s']:.3f} s (<= {MAX_PICTURE_S} s)"))
    return verdicts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="folder holding talvek-solver-bench")
    parser.add_argument("--puzzles", required=True, help="folder for the puzzles talvek-solver-bench makes")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--cpus", default="2", help="CPUs both solvers may use: a count (the idlest ones), "
                        "a comma list, or 'all'")
    args = parser.parse_args()

    cpus = pin_cpus(args.cpus)
    subprocess.run([os.path.join(args.bin, "talvek-solver-bench"), "make", args.puzzles], check=True)
    survey_files = sorted(os.path.join(SURVEY, f) for f in os.listdir(SURVEY) if f.endswith(".non")) \
        if os.path.isdir(SURVEY) else []
    made_files = sorted(os.path.join(args.puzzles, f) for f in os.listdir(args.puzzles) if f.endswith(".non"))
    print(f"{len(cpus)} CPUs ({','.join(map(str, cpus))}), {args.repetitions} repetitions, "
          f"median whole-process wall time; the peer gives up after {PEER_TIMEOUT_S} s")
    with tempfile.TemporaryDirectory(prefix="talvek-solver-bench-") as scratch:
        survey, made = [], []
        for files, rows in ((survey_files, survey), (made_files, made)):
            for puzzle in files:
                print(f"measuring {os.path.basename(puzzle)} ...", flush=True)
                rows.append(measure(args.bin, puzzle, args.repetitions, scratch))
    print_table(survey + made)
    print_levels(survey + made)
    verdicts = targets(survey, made)
    print("targets:")
    for met, text in verdicts:
        print(f"  {'met ' if met else 'MISS'}  {text}")
    return 0 if all(met for met, _ in verdicts) else 1


sys.exit(main())
