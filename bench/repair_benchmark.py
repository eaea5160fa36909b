#!/usr/bin/python3
"""The repair against the plain one-cell greedy on puzzles of every kind of picture.

usage: repair_benchmark.py --bin BUILD_BIN [--cpus COUNT|LIST|all] [--per-puzzle N] [--no-greedy]
                           [--only NAME]...

talvek-repair-bench makes the puzzles (drawn outlines, lettering, scattered shapes, silhouettes,
photographs, dithered and noisy pictures, and the real pictures of Debian's packages, 20 x 20 to
200 x 200 cells) and repairs each MULT or BRANCH one with our repair and with the greedy, one
after the other. Each puzzle runs in a process of its own on N CPUs of its own (2 by default),
as many puzzles side by side as the CPUs given hold. Prints per puzzle the verdict, the flips,
their share of the cells, their total cost, the seconds and the shapes kept, broken, erased and
started of each, then the targets.
"""
import argparse
import concurrent.futures
import os
import queue
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from measuring import pin_cpus  # noqa: E402

MAX_SECONDS = 10.0  # our repair of a puzzle up to 120 x 100
MAX_SECONDS_LARGE = 60.0  # up to 200 x 200
MAX_FLIPPED_SHARE = 0.03
OUTCOME_FIELDS = ("verdict", "flips", "cost", "seconds", "before", "after", "broken", "erased", "started", "open")


def parse(line):
    """NAME,KIND,COLSxROWS,VERDICT,CELLS[, ours: 10 fields[, the greedy's: 10 fields]]."""
    fields = line.strip().split(",")
    row = {"name": fields[0], "kind": fields[1], "size": fields[2], "verdict": fields[3], "cells": int(fields[4])}
    for who, at in (("ours", 5), ("greedy", 5 + len(OUTCOME_FIELDS))):
        if len(fields) > at:
            values = fields[at:at + len(OUTCOME_FIELDS)]
            outcome = dict(zip(OUTCOME_FIELDS, values))
            for key in OUTCOME_FIELDS[1:]:
                outcome[key] = float(outcome[key]) if key in ("cost", "seconds") else int(outcome[key])
            row[who] = outcome
    return row


def outcome_text(row, who):
    outcome = row.get(who)
    if outcome is None:
        return f"{'-':>5} {'':>6} {'':>7} {'':>7} {'':>13}"
    if outcome["verdict"] == "OVER":
        share = 100 * outcome["flips"] / row["cells"]
        return f"{outcome['flips']:>5} {share:5.2f}% {'over':>7} {outcome['seconds']:7.2f} {'':>13}"
    if outcome["verdict"] != "LINE":
        # The greedy does not tell the cells it left open.
        left = f"open {outcome['open']}" if who == "ours" else ""
        return f"{'none':>5} {'':>6} {'':>7} {outcome['seconds']:7.2f} {left:>13}"
    share = 100 * outcome["flips"] / row["cells"]
    shapes = f"{outcome['before']}>{outcome['after']} b{outcome['broken']} e{outcome['erased']} s{outcome['started']}"
    return f"{outcome['flips']:>5} {share:5.2f}% {outcome['cost']:7.2f} {outcome['seconds']:7.2f} {shapes:>13}"


def print_table(rows):
    head = f"{'flips':>5} {'share':>6} {'cost':>7} {'seconds':>7} {'shapes':>13}"
    print(f"{'puzzle':<24} {'kind':<10} {'size':>7} {'verdict':<7}  ours: {head}  greedy: {head}")
    for row in rows:
        print(f"{row['name']:<24} {row['kind']:<10} {row['size']:>7} {row['verdict']:<7}        "
              f"{outcome_text(row, 'ours')}          {outcome_text(row, 'greedy')}")


def is_large(row):
    cols, rows = map(int, row["size"].split("x"))
    return cols * rows > 120 * 100


def targets(rows):
    repaired = [row for row in rows if "ours" in row]
    met = []
    for row in repaired:
        ours = row["ours"]
        limit = MAX_SECONDS_LARGE if is_large(row) else MAX_SECONDS
        met.append((ours["verdict"] == "LINE" and ours["seconds"] <= limit,
                    f"{row['name']}: repaired to LINE in {ours['seconds']:.3f} s (<= {limit:.0f})"
                    if ours["verdict"] == "LINE" else f"{row['name']}: no repair in {ours['seconds']:.1f} s"
                    + (f" (one of {ours['flips']} flips, {100 * ours['flips'] / row['cells']:.2f} %)"
                       if ours["verdict"] == "OVER" else f" ({ours['open']} cells open)")))
        if ours["verdict"] == "LINE":
            share = ours["flips"] / row["cells"]
            met.append((share <= MAX_FLIPPED_SHARE,
                        f"{row['name']}: {100 * share:.2f} % of the cells flipped (<= {100 * MAX_FLIPPED_SHARE:.0f} %)"))
    both = [row for row in repaired if "greedy" in row and row["ours"]["verdict"] == "LINE"
            and row["greedy"]["verdict"] == "LINE"]
    if both:
        ours_flips, greedy_flips = (sum(row[who]["flips"] for row in both) for who in ("ours", "greedy"))
        ours_cost, greedy_cost = (sum(row[who]["cost"] for row in both) for who in ("ours", "greedy"))
        print(f"sum over the {len(both)} puzzles both repaired: ours {ours_flips} flips, cost {ours_cost:.3f}; "
              f"greedy {greedy_flips} flips, cost {greedy_cost:.3f}")
        met.append((ours_flips < greedy_flips, f"fewer flips than the greedy: {ours_flips} < {greedy_flips}"))
        met.append((ours_cost < greedy_cost, f"a lower cost than the greedy: {ours_cost:.3f} < {greedy_cost:.3f}"))
        for figure in ("broken", "erased", "started"):
            ours_sum, greedy_sum = (sum(row[who][figure] for row in both) for who in ("ours", "greedy"))
            print(f"shapes {figure}: ours {ours_sum}, greedy {greedy_sum}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--cpus", default="0,1")
    parser.add_argument("--per-puzzle", type=int, default=2)
    parser.add_argument("--no-greedy", action="store_true")
    parser.add_argument("--only", action="append", default=[])
    args = parser.parse_args()
    cpus = pin_cpus(args.cpus)
    slots = queue.Queue()
    for at in range(0, len(cpus) - args.per_puzzle + 1, args.per_puzzle):
        slots.put(cpus[at:at + args.per_puzzle])
    print(f"on CPUs {','.join(map(str, cpus))}, {args.per_puzzle} for each puzzle", flush=True)
    bench = os.path.join(args.bin, "talvek-repair-bench")
    names = args.only or subprocess.run([bench, "--list"], check=True, capture_output=True, text=True).stdout.split()

    def repair(name):
        mine = slots.get()
        try:
            argv = [bench, "--only", name] + (["--no-greedy"] if args.no_greedy else [])
            done = subprocess.run(argv, check=True, capture_output=True, text=True,
                                  preexec_fn=lambda: os.sched_setaffinity(0, mine))
            return done.stdout.strip()
        finally:
            slots.put(mine)

    rows = []
    with concurrent.futures.ThreadPoolExecutor(slots.qsize()) as pool:
        for line in pool.map(repair, names):
            rows.append(parse(line))
            print(f"  {line}", flush=True)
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
