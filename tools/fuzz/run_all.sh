#!/usr/bin/env bash
# Runs every libFuzzer harness of the fuzzing build until it has run the given number of inputs
# or for the given time, whichever comes first, from its seed corpus (fuzz/corpus/<name>) and
# its working corpus (<build>/corpus/<name>), several at once; inputs that fail land in
# <build>/crashes/<name>/. Then the inputs of the working corpus that reach code the seed corpus
# does not are merged into the seed corpus (libFuzzer's -merge=1 keeps only those), so that the
# corpus grows minimised and `make test` replays it. Writes the table of the runs to
# <build>/fuzz-summary.txt (Markdown: the latest run of every harness of the build, each with its
# commit and date, so that harnesses run apart share one table) and fails when any harness run
# now found a failing input.
#   [FUZZ_WORKERS="name=n ..."] run_all.sh BUILD_DIR SECONDS JOBS RUNS [HARNESS...]
#   run_all.sh BUILD_DIR --summary     (only the table, from the runs' logs)
set -uo pipefail
build=$(mkdir -p "${1:-build-fuzz}" && cd "${1:-build-fuzz}" && pwd)
seconds=${2:-3600}
jobs=${3:-4}
runs=${4:-1000000}
shift $(($# < 4 ? $# : 4))
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build/logs"
# The harnesses write their inputs as files: in memory where there is a memory file system.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# Processes of one harness (FUZZ_WORKERS="trading=3"): a slow harness runs in several, which
# share its corpus and together run the given number of inputs.
workersOf() {
    local w
    for w in ${FUZZ_WORKERS:-}; do [ "${w%%=*}" = "$1" ] && { echo "${w#*=}"; return; }; done
    echo 1
}

run_one() {
    local exe=$1 name=${1##*/fuzz_}
    local workers
    workers=$(workersOf "$name")
    mkdir -p "$build/corpus/$name" "$build/crashes/$name"
    rm -f "$build/crashes/$name"/* "$build/logs/$name".{status,seconds,added}
    local start=$SECONDS
    echo "$commit" >"$build/logs/$name.commit"
    date -u '+%Y-%m-%d %H:%M' >"$build/logs/$name.date"
    local options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/crashes/$name/" "$build/corpus/$name" "$source_dir/fuzz/corpus/$name")
    echo "$workers" >"$build/logs/$name.workers.count"
    local status
    if [ "$workers" -gt 1 ]; then
        # libFuzzer writes each process's output to fuzz-<n>.log in the current folder.
        rm -rf "$build/logs/$name.workers" && mkdir -p "$build/logs/$name.workers"
        (cd "$build/logs/$name.workers" &&
            "$exe" -jobs="$workers" -workers="$workers" -runs=$(((runs + workers - 1) / workers)) "${options[@]}" \
                >/dev/null 2>&1)
        status=$?
        cat "$build/logs/$name.workers"/fuzz-*.log >"$build/logs/$name.log"
        # A process that found a failing input ends with a report; the others end cleanly.
        grep -q '^==[0-9]*== ERROR\|^SUMMARY' "$build/logs/$name.log" && status=1
    else
        "$exe" -runs="$runs" "${options[@]}" >"$build/logs/$name.log" 2>&1
        status=$?
    fi
    echo $((SECONDS - start)) >"$build/logs/$name.seconds"
    echo "$status" >"$build/logs/$name.status"
    rm -f "$build/logs/$name.added"
    if [ $status = 0 ]; then
        local before
        before=$(find "$source_dir/fuzz/corpus/$name" -type f | wc -l)
        "$exe" -merge=1 -artifact_prefix="$build/crashes/$name/" "$source_dir/fuzz/corpus/$name" "$build/corpus/$name" \
            >"$build/logs/$name.merge.log" 2>&1
        echo $(($(find "$source_dir/fuzz/corpus/$name" -type f | wc -l) - before)) >"$build/logs/$name.added"
    fi
}
# The commit of the sources as the run begins (the build before it, as `make fuzz` does it).
commit=$(git -C "$source_dir" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
export -f run_one workersOf
export build seconds runs source_dir commit FUZZ_WORKERS

if [ "$seconds" = --summary ]; then
    harnesses=
elif [ $# -gt 0 ]; then
    harnesses=$(for h in "$@"; do echo "$build/fuzz/fuzz_$h"; done)
else
    harnesses=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
fi
if [ "$seconds" != --summary ]; then
    [ -n "$harnesses" ] || { echo "no harnesses in $build/fuzz"; exit 1; }
    echo "$harnesses" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
fi

thousands() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

failed=0
for exe in $harnesses; do
    name=${exe##*/fuzz_}
    [ "$(cat "$build/logs/$name.status")" = 0 ] && [ -z "$(find "$build/crashes/$name" -type f)" ] || failed=1
done
summary="$build/fuzz-summary.txt"
{
    echo "Fuzzing by \`make fuzz\`: the latest run of each harness, with its commit, date, time and" \
        "processes; the table made at commit $commit on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores."
    echo
    echo "| harness | commit | date (UTC) | seconds | processes | executions | executions/s | corpus | added | failing inputs |"
    echo "|---|---|---|---:|---:|---:|---:|---:|---:|---:|"
} >"$summary"
for exe in $(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort); do
    name=${exe##*/fuzz_}
    [ -f "$build/logs/$name.status" ] || continue
    execs=$(awk '/stat::number_of_executed_units/ {n += $2} END {print n}' "$build/logs/$name.log")
    took=$(cat "$build/logs/$name.seconds")
    found=$(find "$build/crashes/$name" -type f | wc -l)
    corpus=$(find "$source_dir/fuzz/corpus/$name" -type f | wc -l)
    added=$(cat "$build/logs/$name.added" 2>/dev/null || echo –)
    [ "$(cat "$build/logs/$name.status")" = 0 ] || found="$found (exit $(cat "$build/logs/$name.status"))"
    rate=$([ -n "$execs" ] && [ "$took" -gt 0 ] && echo $((execs / took)) || echo ?)
    printf '| `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$(cat "$build/logs/$name.commit")" \
        "$(cat "$build/logs/$name.date")" "$took" "$(cat "$build/logs/$name.workers.count" 2>/dev/null || echo 1)" \
        "$(thousands "${execs:-0}")" "$(thousands "$rate")" \
        "$corpus" "$added" "$found" >>"$summary"
done
cat "$summary"
if [ $failed != 0 ]; then
    echo "failing inputs are in $build/crashes/, the harnesses' output in $build/logs/"
    exit 1
fi
