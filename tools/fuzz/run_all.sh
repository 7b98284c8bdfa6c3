#!/usr/bin/env bash
# Runs every libFuzzer harness of the fuzzing build for the given time, from its seed corpus
# (fuzz/corpus/<name>, never written) and its working corpus (<build>/corpus/<name>), several
# at once; inputs that fail land in <build>/crashes/<name>/. Prints a table of the runs and
# fails when any harness found a failing input.
#   run_all.sh BUILD_DIR SECONDS JOBS
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-4}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build/logs"
# The harnesses write their inputs as files: in memory where there is a memory file system.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

run_one() {
    local exe=$1 name=${1##*/fuzz_}
    mkdir -p "$build/corpus/$name" "$build/crashes/$name"
    "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name/" "$build/corpus/$name" "$source_dir/fuzz/corpus/$name" \
        >"$build/logs/$name.log" 2>&1
    echo $? >"$build/logs/$name.status"
}
export -f run_one
export build seconds source_dir

harnesses=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$harnesses" ] || { echo "no harnesses in $build/fuzz"; exit 1; }
echo "$harnesses" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
summary="$build/fuzz-summary.txt"
printf '%-18s %8s %12s %10s %8s\n' harness seconds executions "corpus" failures | tee "$summary"
for exe in $harnesses; do
    name=${exe##*/fuzz_}
    execs=$(awk '/stat::number_of_executed_units/ {n = $2} END {print n}' "$build/logs/$name.log")
    found=$(find "$build/crashes/$name" -type f | wc -l)
    corpus=$(find "$build/corpus/$name" -type f | wc -l)
    [ "$(cat "$build/logs/$name.status")" = 0 ] && [ "$found" = 0 ] || failed=1
    printf '%-18s %8s %12s %10s %8s\n' "$name" "$seconds" "${execs:-?}" "$corpus" "$found" | tee -a "$summary"
done
if [ $failed != 0 ]; then
    echo "failing inputs are in $build/crashes/, the harnesses' output in $build/logs/"
    exit 1
fi
