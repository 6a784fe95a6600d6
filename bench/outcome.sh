#!/bin/bash
# What a benchmark's run came to: the one rule by which bench/table.sh and the bench_<name> tests
# (bench/CMakeLists.txt) take a run for done or failed.
#
# Usage: bench/outcome.sh <output file> <exit status>
#        bench/outcome.sh --run <benchmark> <output file>   (runs it first, keeping its output
#                                                             there and printing it)
# Prints one line per figure of the output's "goal:" lines (BenchSupport::PrintGoal): figure,
# value, goal and met, separated by tabs. A run counts when it exited 0, printed no
# "ERROR OCCURRED" (State.SkipWithError) and printed at least one figure: every benchmark prints
# its figures so, and one that prints none stopped short of its comparison. A run that does not
# count adds a last line of the same four fields, why, -, - and where to look, and the exit
# status is 1.
set -u

if [ "${1:-}" = --run ]; then
    Benchmark=$2 Log=$3
    mkdir -p "$(dirname "$Log")"
    "$Benchmark" >"$Log" 2>&1
    Status=$?
    cat "$Log"
else
    Log=$1 Status=$2
fi
Figures=$(sed -n 's/^goal: \(.*\) \([0-9.]*\) (\(.*\)): \(.*\)$/\1\t\2\t\3\t\4/p' "$Log")
[ -n "$Figures" ] && printf '%s\n' "$Figures"
Error=$(sed -n "s/.*ERROR OCCURRED: '\(.*\)'.*/\1/p" "$Log" | head -n 1)
if [ "$Status" -ne 0 ] || [ -n "$Error" ]; then
    printf '%s\t-\t-\t%s\n' "${Error:-failed}" "exit status $Status, see $Log"
    exit 1
fi
if [ -z "$Figures" ]; then
    printf '%s\t-\t-\t%s\n' "ended without its figure (no goal: line)" "exit status 0, see $Log"
    exit 1
fi
exit 0
