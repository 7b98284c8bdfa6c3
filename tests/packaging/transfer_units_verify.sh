#!/bin/sh
# Installs the build into a scratch prefix and checks the systemd user units of the daily
# transfer there with systemd's own checker: both units parse, the timer has its weekday time,
# the service runs the installed kqtool. Skipped (77) only where systemd-analyze cannot run.
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
units=$prefix/lib/systemd/user
for f in kurslupe-transfer.service kurslupe-transfer.timer; do
    [ -f "$units/$f" ] || { echo "missing after install: lib/systemd/user/$f"; exit 1; }
done
grep -qx "ExecStart=$prefix/bin/kqtool transfer --save" "$units/kurslupe-transfer.service" ||
    { echo "the service does not run the installed kqtool:"; cat "$units/kurslupe-transfer.service"; exit 1; }
grep -qx "OnCalendar=Mon..Fri 18:30" "$units/kurslupe-transfer.timer" ||
    { echo "the timer has no weekday time"; exit 1; }
if grep -q '^\[Install\]' "$units/kurslupe-transfer.service"; then
    echo "the service is started by its timer, it has nothing to enable"; exit 1
fi

command -v systemd-analyze > /dev/null || { echo "SKIP: systemd-analyze is not installed (Debian package systemd)"; exit 77; }
mkdir -m 700 "$scratch/run"
export XDG_RUNTIME_DIR=$scratch/run
if ! systemd-analyze verify --user --man=no "$units/kurslupe-transfer.service" "$units/kurslupe-transfer.timer" \
        > "$scratch/verify.log" 2>&1; then
    if grep -q "Failed to initialize manager" "$scratch/verify.log"; then
        echo "SKIP: systemd-analyze cannot start a user manager here:"; cat "$scratch/verify.log"; exit 77
    fi
    echo "systemd-analyze verify:"; cat "$scratch/verify.log"; exit 1
fi
[ ! -s "$scratch/verify.log" ] || { echo "systemd-analyze verify warns:"; cat "$scratch/verify.log"; exit 1; }
echo "both transfer units verify"
