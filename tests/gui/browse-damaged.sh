#!/bin/bash
# Opens a folder of 5,000 damaged files of every format in the main window under Xvfb, with an
# empty home: while the thumbnails are made the program must stay alive and its window must
# answer, and the status bar must count every file. The window is read and probed through the
# accessibility bus, whose calls the window's own thread answers.
# Run through xvfb-run: browse-damaged.sh BUILD_BIN_FOLDER [FILES]
set -euo pipefail
bin="$1"
count=${2:-5000}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/desktop.sh"
begin_window_test zelbrowsedamaged

# The damaged files grow from every target our writers make of a small picture, besides the seeds
# of the damaged-files sweep.
seed="$work/seed.png"
convert -size 37x23 gradient:red-blue -fill white -draw "circle 18,11 18,3" "$seed"
QT_QPA_PLATFORM=offscreen "$bin/zeldrive" targets images 2>/dev/null \
    | awk -F'\t' '$3 == "available" { print $1 }' \
    | xargs -P 8 -I '{}' sh -c 'mkdir -p "$1/written/$2" && QT_QPA_PLATFORM=offscreen \
        timeout 60 "$3/zeldrive" convert images "$2" "$1/written/$2" "$4" >/dev/null 2>&1 || true' \
        - "$work" '{}' "$bin" "$seed"
# Every file must be listed: the first 16 bytes, which tell a file's kind where its extension does
# not, stay whole; the films, sounds, archives and texts, the targets that are no sources, the
# extensions told apart by content further in, and the newer readers' noise, which the pictures
# category does not list, are left out.
export ZEL_KEEP_HEAD=16 ZEL_LEAVE_OUT=".avi .mp3 .pcm .ace .arj .cab .lzh .c00 .c01 .md .cip .dat
    .epson .gry .psk .sfi .six .vbm .wrl .mdp .img .pdb .af2 .bfli .bru .brush .dct .edr .grob
    .hips .ifli .inf .info .kcf .lis .nitf .ntf .roq .tdi"
ZEL_EXTRA_SEEDS="$work/written" "$here/../fuzz/make-damaged.sh" "$work/damaged" "$count"
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\n' \
    "$work/damaged" >"$HOME/.config/Zelmorand/registry.ini"

start_accessibility_bus
start_window_manager

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin/Zelmorand" &
program=$!
wait_for_window '^Zelmorand$' >/dev/null
started=$(milliseconds)

wait_for_accessible_program
status_bar=$(find_role /org/a11y/atspi/accessible/root "status bar")
progress=$(find_role "$status_bar" "progress bar")

# The tiles are made meanwhile: the program lives, and its window answers within a second.
value() { # NAME: of the progress bar's value
    ask "$progress" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Value "$1" \
        | grep -oE '[0-9]+' | head -1
}
made=0
total=$(value MaximumValue)
[ "$total" -eq "$count" ] || { echo "$total tiles to make for $count files" >&2; exit 1; }
while [ $(($(milliseconds) - started)) -lt 150000 ]; do
    kill -0 "$program" 2>/dev/null || { echo "the program ended while browsing" >&2; exit 1; }
    made=$(value CurrentValue)
    [ "$made" -ge "$total" ] && break
    sleep 0.2
done
# The first call also builds the window's accessible objects; the others show the window's thread.
slowest=$(tail -n +2 "$work/answers" | sort -n | tail -1)
echo "$made of $total tiles $((($(milliseconds) - started) / 1000)) s after the window was found;" \
    "$(wc -l <"$work/answers") calls answered within $slowest ms"
[ "$made" -ge "$total" ] || { echo "the tiles were not all made in time" >&2; exit 1; }
[ "$slowest" -le 1000 ] || { echo "the window was held for $slowest ms" >&2; exit 1; }

said=""
for part in $(children "$status_bar"); do
    [ "$(role "$part")" = label ] && said="$said$(name "$part")|"
done
case "$said" in
*" $count 个文件|"*) echo "the status bar counts $count files" ;;
*) echo "the status bar says: $said" >&2; exit 1 ;;
esac
kill -0 "$program" || { echo "the program ended after browsing" >&2; exit 1; }
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')" key ctrl+q
wait "$program"
