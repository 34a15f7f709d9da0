#!/usr/bin/env bash
# Runs a test program on a virtual X screen of its own with the openbox window manager and the
# picom compositor drawing shadows (no configuration file), then stops them.
#   on-desktop.sh SOURCE-DIR PROGRAM [ARGUMENT...]
set -euo pipefail
source "$1/scripts/lib/display.sh"
program=$2
shift 2
work=$(mktemp -d)
trap 'display_stop; rm -rf "$work"' EXIT
display_start "$work" 1280x800 picom --shadow --config /dev/null
QT_QPA_PLATFORM=xcb "$program" "$@"
