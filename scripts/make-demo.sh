#!/usr/bin/env bash
# Lays out a demo program folder: the program, stand-ins for the suite's set-up tools, the menu
# font, a demo point-of-sale folder with a stand-in tillhost.exe, and the point-of-sale stand-in
# when there is one. Safe to run again over an existing folder.
#   scripts/make-demo.sh DEMO_FOLDER      (TALLOWIN_BIN may name the program to copy)
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 DEMO_FOLDER" >&2
  exit 2
fi
scripts=$(cd "$(dirname "$0")" && pwd)
demo=$1
program=${TALLOWIN_BIN:-$scripts/../build/app/tallowin}
if [ ! -x "$program" ]; then
  echo "no program at $program: build it first or set TALLOWIN_BIN" >&2
  exit 1
fi

mkdir -p "$demo/pos"
cp -f "$program" "$demo/tallowin"
cp -f "$scripts/standins/sharedir.exe" "$scripts/standins/qlnk.exe" "$demo/"
chmod +x "$demo/tallowin" "$demo/sharedir.exe" "$demo/qlnk.exe"
: > "$demo/pos/tillhost.exe"
chmod +x "$demo/pos/tillhost.exe"
cp -f /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf "$demo/cour.ttf"
if [ -f "$scripts/pos-standin.py" ]; then
  cp -f "$scripts/pos-standin.py" "$demo/"
fi
echo "demo folder ready: $demo"
