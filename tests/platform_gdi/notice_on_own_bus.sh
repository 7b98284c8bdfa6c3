#!/bin/sh
# Runs the print notice tests against a session bus of their own, on which the test itself
# offers the notification service. Exit 77 (skipped) where dbus-daemon is missing.
set -e
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is not installed: skipped"; exit 77; }
scratch=$(mktemp -d)
trap 'kill "$daemon" 2>/dev/null; rm -rf "$scratch"' EXIT
dbus-daemon --session --nofork --print-address=1 --address="unix:dir=$scratch" >"$scratch/address" &
daemon=$!
for _ in $(seq 100); do [ -s "$scratch/address" ] && break; sleep 0.05; done
KQ_TEST_SESSION_BUS=$(head -n 1 "$scratch/address") QT_QPA_PLATFORM=offscreen "$1" --gtest_filter='PrintNotice.*'
