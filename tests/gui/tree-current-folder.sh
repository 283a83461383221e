#!/bin/sh
# Starts the real program under Xvfb on the resources tab in a folder deep below sixty others, and
# reads the folder tree through the accessibility bus: the current folder must be in sight at
# start, and stay in sight while folders come and go above it, as other programs make them in the
# home or in /tmp; then the same for a folder reached with the keys.
# Run through xvfb-run: tree-current-folder.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zeltree
for n in $(seq -w 1 60); do mkdir -p "$HOME/folder$n"; done
deep="$HOME/folder50/programs/windows"
mkdir -p "$deep" "$HOME/folder55/pictures"
printf '[Zelmorand]\npathLaunchImages=%s\nopen_in_previous_folder=1\nfirst_time=0\nlaunch_liste=4\n' \
    "$deep" >"$HOME/.config/Zelmorand/registry.ini"
start_accessibility_bus
start_window_manager

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin/Zelmorand" &
program=$!
main=$(wait_for_window '^Zelmorand$')
wait_for_accessible_program
tree=$(find_role /org/a11y/atspi/accessible/root splitter)
tree=$(find_role "$tree" splitter) # the tree over the selection panel
tree=$(children "$tree" | sed -n 2p)
[ "$(role "$tree")" = tree ] || { echo "no folder tree where it stands in the window" >&2; exit 1; }

# The tree's rows as they are shown, from the top; the folders of the test lie near the end.
cell() { # ROW
    ask "$tree" org.a11y.atspi.Table.GetAccessibleAt "$1" 0 | grep -oE '/org/a11y/atspi/accessible/[0-9a-z]+'
}
row_named() { # NAME: the last row of that name, or nothing
    local row
    row=$(ask "$tree" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Table NRows | grep -oE '[0-9]+')
    while [ "$row" -gt 0 ]; do
        row=$((row - 1))
        [ "$(name "$(cell "$row")" 2>/dev/null)" = "$1" ] && { echo "$row"; return 0; }
    done
    return 0
}
# Waits until the row of the first name stands so many rows below the row of the other name.
wait_for_rows() { # NAME ROWS NAME_ABOVE
    local row
    for _ in $(seq 1 100); do
        row=$(row_named "$1")
        [ -n "$row" ] && [ "$row" -ge "$2" ] && [ "$(name "$(cell $((row - $2)))")" = "$3" ] && return 0
        sleep 0.2
    done
    echo "the tree never showed $3 $2 rows above $1" >&2
    exit 1
}
# The top and bottom of an object on the screen.
span() { # PATH
    ask "$1" org.a11y.atspi.Component.GetExtents 0 | tr -d '(),' | awk '{ print $2, $2 + $4 }'
}
# The row of that name lies within the tree's part of the screen, and the status bar names the
# folder as the one listed.
in_sight() { # NAME FOLDER WHEN
    local said part place
    said=""
    for part in $(children "$status_bar"); do said="$said$(name "$part")|"; done
    case "$said" in *"|$2|"*) ;; *) echo "$3: the status bar says $said" >&2; exit 1 ;; esac
    # A row's object goes when rows move, as other programs change /tmp: it is looked up again.
    for _ in $(seq 1 50); do
        place=$(span "$(cell "$(row_named "$1")")" 2>/dev/null) && [ -n "$place" ] && break
        sleep 0.2
    done
    [ -n "$place" ] || { echo "$3: the tree has no row $1" >&2; exit 1; }
    set -- "$3" $(span "$tree") $place
    [ "$4" -ge "$2" ] && [ "$5" -le "$3" ] && return 0
    import -window root "${TMPDIR:-/tmp}/tree-current-folder.png" || true
    echo "$1: the current folder is out of sight (rows $4 to $5, the tree $2 to $3)" >&2
    exit 1
}
status_bar=$(find_role /org/a11y/atspi/accessible/root "status bar")

# At start the tree walks to the start folder.
wait_for_rows windows 2 folder50
in_sight windows "$deep" "at start"
# Thirty folders made above it sort in above it; then they go.
for n in $(seq -w 1 30); do mkdir "$HOME/aa$n"; done
wait_for_rows folder01 1 aa30
in_sight windows "$deep" "with folders made above it"
rmdir "$HOME"/aa*
wait_for_rows folder01 1 home
in_sight windows "$deep" "with the folders above it removed"

# A folder reached with the keys, five rows down and one level in.
xdotool windowactivate --sync "$main"
xdotool key Down Down Down Down Down Right
wait_for_rows pictures 1 folder55
xdotool key Down
for n in $(seq -w 1 30); do mkdir "$HOME/ab$n"; done
wait_for_rows folder01 1 ab30
in_sight pictures "$HOME/folder55/pictures" "with folders made above a folder reached with the keys"

xdotool windowactivate --sync "$main" key ctrl+q
wait "$program"
echo "the tree kept the current folder in sight"
