#!/bin/sh
# Opens a folder in a real file manager under the running X display and a window manager, selects
# every file in it and chooses an entry of its context menu with the keys given, as a user would.
# file-manager.sh thunar|nemo FOLDER KEYS...  (HOME and the XDG folders name the user's own)
set -eu
manager="$1"
folder="$2"
shift 2
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
case "$manager" in
thunar) thunar "$folder" >/dev/null 2>&1 & ;;
nemo) nemo --no-desktop "$folder" >/dev/null 2>&1 & ;;
esac
fm=$!
trap 'kill $fm $wm 2>/dev/null || true' EXIT
name=$(basename "$folder")
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^$name( - Thunar)?$" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "${window:-}" ] || { echo "$manager showed no window for $folder" >&2; exit 1; }
xdotool windowactivate --sync "$window"
sleep 2 # the folder is read
xdotool key ctrl+a
sleep 0.5
xdotool key shift+F10
sleep 1
xdotool key "$@"
sleep 3 # the entry's command runs
