#!/usr/bin/python3
"""The repair against the plain one-cell greedy on the benchmark's picture puzzles.

usage: repair_benchmark.py --bin BUILD_BIN [--cpus COUNT|LIST|all]

talvek-repair-bench makes the puzzles (thresholded, noisy and dithered pictures at coefficients
4, 8 and 16, puzzles of 30 x 30 to 120 x 100 cells) and repairs each MULT or BRANCH one with our
repair and with the greedy, one after the other in its own process, on the CPUs given (0,1 by
default). Prints per puzzle the flips, their total cost and the seconds of each, then the targets.
"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from measuring import pin_cpus  # noqa: E402

MAX_SECONDS = 10.0  # our repair of a puzzle up to 120 x 100
MAX_FLIPPED_SHARE = 0.03


def parse(line):
    """NAME,COLSxROWS,VERDICT,CELLS[,ours VERDICT,FLIPS,COST,SECONDS,greedy VERDICT,FLIPS,COST,SECONDS]."""
    fields = line.strip().split(",")
    row = {"name": fields[0], "size": fields[1], "verdict": fields[2], "cells": int(fields[3])}
    for who, at in (("ours", 4), ("greedy", 8)):
        if len(fields) > at:
            row[who] = {"verdict": fields[at], "flips": int(fields[at + 1]), "cost": float(fields[at + 2]),
                        "seconds": float(fields[at + 3])}
    return row


def print_table(rows):
    print(f"{'puzzle':<22} {'size':>8} {'verdict':<7}  {'ours: flips':>11} {'cost':>7} {'seconds':>8}  "
          f"{'greedy: flips':>13} {'cost':>7} {'seconds':>8}")
    for row in rows:
        line = f"{row['name']:<22} {row['size']:>8} {row['verdict']:<7}"
        for who, width in (("ours", 11), ("greedy", 13)):
            outcome = row.get(who)
            if outcome is None:
                line += f"  {'-':>{width}} {'':>7} {'':>8}"
            elif outcome["verdict"] != "LINE":
                line += f"  {'none':>{width}} {'':>7} {outcome['seconds']:8.3f}"
            else:
                line += f"  {outcome['flips']:>{width}} {outcome['cost']:7.3f} {outcome['seconds']:8.3f}"
        print(line)


def targets(rows):
    repaired = [row for row in rows if "ours" in row]
    met = []
    for row in repaired:
        ours = row["ours"]
        met.append((ours["verdict"] == "LINE" and ours["seconds"] <= MAX_SECONDS,
                    f"{row['name']}: repaired to LINE in {ours['seconds']:.3f} s (<= {MAX_SECONDS})"
                    if ours["verdict"] == "LINE" else f"{row['name']}: no repair"))
        share = ours["flips"] / row["cells"]
        met.append((share <= MAX_FLIPPED_SHARE,
                    f"{row['name']}: {100 * share:.2f} % of the cells flipped (<= {100 * MAX_FLIPPED_SHARE:.0f} %)"))
    both = [row for row in repaired if row["ours"]["verdict"] == "LINE" and row["greedy"]["verdict"] == "LINE"]
    ours_flips, greedy_flips = (sum(row[who]["flips"] for row in both) for who in ("ours", "greedy"))
    ours_cost, greedy_cost = (sum(row[who]["cost"] for row in both) for who in ("ours", "greedy"))
    print(f"sum over the {len(both)} puzzles both repaired: ours {ours_flips} flips, cost {ours_cost:.3f}; "
          f"greedy {greedy_flips} flips, cost {greedy_cost:.3f}")
    met.append((ours_flips < greedy_flips, f"fewer flips than the greedy: {ours_flips} < {greedy_flips}"))
    met.append((ours_cost < greedy_cost, f"a lower cost than the greedy: {ours_cost:.3f} < {greedy_cost:.3f}"))
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--cpus", default="0,1")
    args = parser.parse_args()
    cpus = pin_cpus(args.cpus)
    print(f"on CPUs {','.join(map(str, cpus))}", flush=True)
    bench = os.path.join(args.bin, "talvek-repair-bench")
    rows = []
    with subprocess.Popen([bench], stdout=subprocess.PIPE, text=True) as process:
        for line in process.stdout:
            rows.append(parse(line))
            print(f"  {line.strip()}", flush=True)
    if process.returncode != 0:
        sys.exit(f"{bench} failed with {process.returncode}")
    print()
    print_table(rows)
    print()
    met = targets(rows)
    print("targets:")
    for ok, text in met:
        print(f"  {'met ' if ok else 'MISS'}  {text}")
    return 0 if all(ok for ok, _ in met) else 1


if __name__ == "__main__":
    sys.exit(main())
