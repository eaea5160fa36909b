#!/bin/bash
# Builds the solver's benchmark program, writes its puzzles, and prints the table against the peer solver.
# Extra arguments go to solver_benchmark.py: --repetitions N, --cpus COUNT|LIST|all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --bench

cmake --preset default >/dev/null
cmake --build --preset default -j2 --target talvek-solver-bench
exec /usr/bin/python3 bench/solver_benchmark.py --bin build/bin --puzzles build/solver-puzzles "$@"
