#!/usr/bin/env bash
# Runs every libFuzzer harness of the fuzzing build until it has run the given number of inputs
# or for the given time, whichever comes first, from its seed corpus (fuzz/corpus/<name>) and
# its working corpus (<build>/corpus/<name>), several at once; inputs that fail land in
# <build>/crashes/<name>/. Then the inputs of the working corpus that reach code the seed corpus
# does not are merged into the seed corpus (libFuzzer's -merge=1 keeps only those), so that the
# corpus grows minimised and `make test` replays it. Writes the table of the runs to
# <build>/fuzz-summary.txt (Markdown, with the commit and the date) and fails when any harness
# found a failing input.
#   run_all.sh BUILD_DIR SECONDS JOBS RUNS [HARNESS...]
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-3600}
jobs=${3:-4}
runs=${4:-1000000}
shift $(($# < 4 ? $# : 4))
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build/logs"
# The harnesses write their inputs as files: in memory where there is a memory file system.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

run_one() {
    local exe=$1 name=${1##*/fuzz_}
    mkdir -p "$build/corpus/$name" "$build/crashes/$name"
    rm -f "$build/crashes/$name"/*
    local start=$SECONDS
    "$exe" -max_total_time="$seconds" -runs="$runs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$name/" "$build/corpus/$name" "$source_dir/fuzz/corpus/$name" \
        >"$build/logs/$name.log" 2>&1
    local status=$?
    echo $((SECONDS - start)) >"$build/logs/$name.seconds"
    echo $status >"$build/logs/$name.status"
    if [ $status = 0 ]; then
        local before
        before=$(find "$source_dir/fuzz/corpus/$name" -type f | wc -l)
        "$exe" -merge=1 "$source_dir/fuzz/corpus/$name" "$build/corpus/$name" >"$build/logs/$name.merge.log" 2>&1
        echo $(($(find "$source_dir/fuzz/corpus/$name" -type f | wc -l) - before)) >"$build/logs/$name.added"
    fi
}
export -f run_one
export build seconds runs source_dir

if [ $# -gt 0 ]; then
    harnesses=$(for h in "$@"; do echo "$build/fuzz/fuzz_$h"; done)
else
    harnesses=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
fi
[ -n "$harnesses" ] || { echo "no harnesses in $build/fuzz"; exit 1; }
echo "$harnesses" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

thousands() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

failed=0
summary="$build/fuzz-summary.txt"
commit=$(git -C "$source_dir" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
{
    echo "Fuzzing by \`make fuzz\` at commit $commit on $(date -u '+%Y-%m-%d %H:%M UTC'):" \
        "each harness up to $runs executions or $seconds s, $jobs at once, $(nproc) cores."
    echo
    echo "| harness | seconds | executions | executions/s | corpus | added | failing inputs |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
} >"$summary"
for exe in $harnesses; do
    name=${exe##*/fuzz_}
    execs=$(awk '/stat::number_of_executed_units/ {n = $2} END {print n}' "$build/logs/$name.log")
    took=$(cat "$build/logs/$name.seconds")
    found=$(find "$build/crashes/$name" -type f | wc -l)
    corpus=$(find "$source_dir/fuzz/corpus/$name" -type f | wc -l)
    added=$(cat "$build/logs/$name.added" 2>/dev/null || echo –)
    [ "$(cat "$build/logs/$name.status")" = 0 ] && [ "$found" = 0 ] || failed=1
    rate=$([ -n "$execs" ] && [ "$took" -gt 0 ] && echo $((execs / took)) || echo ?)
    printf '| `%s` | %s | %s | %s | %s | %s | %s |\n' "$name" "$took" "$(thousands "${execs:-0}")" "$(thousands "$rate")" \
        "$corpus" "$added" "$found" >>"$summary"
done
cat "$summary"
if [ $failed != 0 ]; then
    echo "failing inputs are in $build/crashes/, the harnesses' output in $build/logs/"
    exit 1
fi
