#!/usr/bin/env bash
# Runs the tests of the sanitizer build and fails on any report: a test that fails (ASan,
# UBSan and LeakSanitizer end the test program with an error) or a suppressed leak other than
# fontconfig's known 288 bytes per process.
set -uo pipefail
preset=${1:-debug}
jobs=${2:-4}
log=${3:-build-debug/sanitize.log}
ctest --preset "$preset" -j "$jobs" -V >"$log" 2>&1
status=$?
grep -E '^[0-9]+% tests passed|tests failed out of' "$log"
grep -E '\*\*\*(Failed|Exception|Timeout)' "$log" | sed 's/^[0-9]*: //'
# Each report counted once: ctest -V prefixes the lines it prints while the test runs.
reports=$(grep -cE '^[0-9]+: .*(ERROR: (Address|Leak)Sanitizer|runtime error:)' "$log")
# LeakSanitizer lists the suppressions it used ("count bytes template"); ctest -V puts the
# test's number before each line of its output.
foreign=$(awk '
    { id = ""; line = $0 }
    match(line, /^[0-9]+: /) { id = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1) }
    line ~ /Suppressions used:/ { s[id] = 1; next }
    s[id] && line ~ /^-+$/ { s[id] = 0; next }
    s[id] { split(line, f, " "); if (f[1] ~ /^[0-9]+$/ && !(f[2] == 288 && f[3] == "libfontconfig.so.1")) print line }
' "$log" | sort | uniq -c)
used=$(grep -c 'Suppressions used:' "$log")
echo "sanitizer reports: $reports; processes with the known fontconfig leak suppressed: $used"
if [ -n "$foreign" ]; then
    echo "suppressed leaks other than the known one:"
    echo "$foreign"
    status=1
fi
[ "$reports" -eq 0 ] || status=1
[ $status -eq 0 ] && echo "sanitizer suite clean (log: $log)" || echo "sanitizer suite FAILED (log: $log)"
exit $status
