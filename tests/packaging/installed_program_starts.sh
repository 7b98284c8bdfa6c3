#!/bin/sh
# Installs the build into a scratch prefix, checks the layout, and starts the installed program
# through its desktop entry's command on a fresh home: drive C receives the starter set and the
# program is still running its message loop a few seconds later. The installer's desktop entry
# then starts the installer with its target drive D in the user's data folder.
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"

for f in bin/kq_i bin/kurslupe bin/Standard libexec/kurslupe/kq_prepare_drive share/kurslupe/KQ_HELP.HLP \
         share/kurslupe/install/kq_inst/kq_in/kq_i.ex_ share/applications/org.kurslupe.Standard.desktop \
         share/applications/org.kurslupe.Kurslupe.desktop share/metainfo/org.kurslupe.Kurslupe.metainfo.xml \
         share/icons/hicolor/64x64/apps/kurslupe.png share/man/man1/kq_i.1.gz bin/kqtool share/man/man1/kqtool.1.gz; do
    [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
file "$prefix/share/icons/hicolor/64x64/apps/kurslupe.png" 2>/dev/null | grep -q "64 x 64" ||
    { echo "icon is not a 64 x 64 PNG"; exit 1; }

command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.kurslupe.Kurslupe.desktop")
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config
export QT_QPA_PLATFORM=offscreen PATH="$prefix/bin:$PATH"
mkdir -p "$HOME"
status=0
timeout 4 $command > "$scratch/run.log" 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
    echo "the installed program ended early with status $status:"; cat "$scratch/run.log"; exit 1
fi
[ -f "$XDG_DATA_HOME/kurslupe/C/kq_syst/kq_card.ini" ] || { echo "drive C was not prepared"; exit 1; }
"$prefix/bin/kqtool" check > "$scratch/check.log" 2>&1 || { echo "kqtool check on the prepared drive:"; cat "$scratch/check.log"; exit 1; }
echo "installed program runs on drive C at $XDG_DATA_HOME/kurslupe/C"

command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.kurslupe.Standard.desktop")
KQ_HOST_REPORT=$scratch/report.txt timeout 20 $command > "$scratch/install.log" 2>&1 ||
    { echo "the installer did not start:"; cat "$scratch/install.log"; exit 1; }
grep -q '^window MDIFrame "KQ_INSTALL"$' "$scratch/report.txt" ||
    { echo "the installer showed no frame:"; cat "$scratch/report.txt"; exit 1; }
[ -d "$XDG_DATA_HOME/kurslupe/D" ] || { echo "the installer's target drive D was not made"; exit 1; }
echo "installed installer offers drive D at $XDG_DATA_HOME/kurslupe/D"
