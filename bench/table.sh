#!/bin/bash
# Runs every benchmark of a release build and prints one table of what they compare: benchmark,
# figure, its value (a ratio of medians unless the figure names another unit), goal and whether
# it is met. The figures and goals are the benchmarks' own "goal:" lines (BenchSupport::PrintGoal).
# A benchmark that fails, or ends without a figure, has a row saying so, and fails the table
# (bench/outcome.sh decides, as for the bench_<name> tests).
#
# Usage: bench/table.sh [build folder, default build/release]
# LUMIVEX_BENCH_QUICK=1 runs the quick mode (small inputs, one repetition, the benchmarks side by
# side, one per processor, each stopped after ten minutes: it proves that every benchmark runs to
# its comparison; its figures say nothing of speed); the test command runs it so. Measurements run
# one benchmark at a time. Each benchmark's whole output is kept in
# <build folder>/bench/logs/<benchmark>.log. The exit status is 1 when a benchmark's run does not
# count by bench/outcome.sh (it failed, or ended without printing its figure), 0 otherwise (a
# missed goal is a row of the table, not a failure).
set -u

Build=${1:-build/release}
Logs="$Build/bench/logs"
mkdir -p "$Logs"
shopt -s nullglob
Benchmarks=("$Build"/bench/bench_*)
if [ ${#Benchmarks[@]} -eq 0 ]; then
    echo "no benchmarks in $Build/bench: build them first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi

case ${LUMIVEX_BENCH_QUICK:-0} in
    0 | "") Jobs=1 Limit=() ;;
    *) Jobs=$(nproc) Limit=(timeout 600) ;;
esac

# Runs benchmark $1, keeping its output and its exit status in the logs.
Run() {
    local Name=${1##*/bench_} Start=$SECONDS Status
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "${Limit[@]}" "$1" >"$Logs/$Name.log" 2>&1
    Status=$?
    echo "$Status" >"$Logs/$Name.status"
    echo "  $Name: exit status $Status after $((SECONDS - Start)) s" >&2
}

for Exe in "${Benchmarks[@]}"; do
    [ -f "$Exe" ] && [ -x "$Exe" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$Jobs" ]; do wait -n; done
    echo "running ${Exe##*/bench_} ..." >&2
    Run "$Exe" &
done
wait

Rows=()
Failed=0
for Exe in "${Benchmarks[@]}"; do
    [ -f "$Exe" ] && [ -x "$Exe" ] || continue
    Name=${Exe##*/bench_}
    Lines=$("$(dirname "$0")/outcome.sh" "$Logs/$Name.log" "$(cat "$Logs/$Name.status")") || Failed=1
    while IFS= read -r Line; do Rows+=("$Name	$Line"); done <<<"$Lines"
done

echo
printf '%-20s %-52s %9s  %-14s %s\n' benchmark figure ratio goal met
printf '%s\n' "${Rows[@]}" | while IFS=$'\t' read -r Name What Value Goal Met; do
    printf '%-20s %-52s %9s  %-14s %s\n' "$Name" "$What" "$Value" "$Goal" "$Met"
done
Goals=$(printf '%s\n' "${Rows[@]}" | awk -F'\t' '$5 == "met" || $5 == "NOT met"' | wc -l)
Met=$(printf '%s\n' "${Rows[@]}" | awk -F'\t' '$5 == "met"' | wc -l)
echo
echo "${#Benchmarks[@]} benchmarks; goals met: $Met of $Goals"
exit "$Failed"
