#!/bin/bash
# The rule by which a benchmark's run counts (bench/outcome.sh), as the bench_<name> tests apply
# it (--run): stand-in benchmarks that exit with a figure, without one, with an error, or fail.
set -u
Outcome="$(dirname "$0")/../bench/outcome.sh"
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT
Goal='goal: median / reference 0.812 (at most 1.00): met'
Failures=0
# Case: name, the stand-in's output, its exit status, the outcome's exit status, a line it prints.
Check() {
    local Name=$1 Output=$2 Exit=$3 Want=$4 Line=$5
    printf '#!/bin/sh\nprintf "%%s\\n" "%s"\nexit %s\n' "$Output" "$Exit" >"$Work/$Name"
    chmod +x "$Work/$Name"
    local Got Status
    Got=$(bash "$Outcome" --run "$Work/$Name" "$Work/logs/$Name.log")
    Status=$?
    if [ "$Status" -ne "$Want" ] || ! grep -qF -- "$Line" <<<"$Got"; then
        echo "$Name: outcome exit status $Status (wanted $Want), output:"
        echo "$Got"
        echo "(wanted a line with: $Line)"
        Failures=$((Failures + 1))
    fi
    if ! grep -qF -- "$Output" "$Work/logs/$Name.log"; then
        echo "$Name: the benchmark's output is not kept in its log"
        Failures=$((Failures + 1))
    fi
}
Check figure "$Goal" 0 0 "median / reference	0.812	at most 1.00	met"
Check no_figure "Benchmark Time CPU Iterations" 0 1 "ended without its figure (no goal: line)	-	-	exit status 0"
Check malformed_figure "goal: median / reference" 0 1 "ended without its figure"
Check error "BM_Compare ERROR OCCURRED: 'no reference program'" 0 1 "no reference program	-	-	exit status 0"
Check fails "$Goal" 134 1 "failed	-	-	exit status 134"
[ "$Failures" -eq 0 ] && echo "every case as wanted"
exit $((Failures != 0))
