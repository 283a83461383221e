# Shared by the scripts that drive the real program under Xvfb: a throw-away home, a window
# manager, and waiting for a window. Sourced by those scripts before begin_window_test.

# Makes the test's folder $work, which goes with every program the test started when it ends
# (a shell's own job list is empty in its traps), and points the home into it.
begin_window_test() { # name
    work="$(mktemp -d "/tmp/$1-XXXXXX")"
    trap 'pkill -P $$ 2>/dev/null || true; rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM
    use_throwaway_home
}

# A picture of 400 x 300 pixels, each of a colour of its own that says where it lies.
write_position_pattern() { # file.ppm
    python3 - "$1" <<'PY'
import sys
rows = bytearray()
for y in range(300):
    for x in range(400):
        rows += bytes([x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)])
open(sys.argv[1], "wb").write(b"P6\n400 300\n255\n" + bytes(rows))
PY
}

# Points the home, the XDG configuration folder and the runtime folder into $work and makes them.
use_throwaway_home() {
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME/.config/Zelmorand" "$HOME/Pictures" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

start_window_manager() {
    openbox >/dev/null 2>&1 &
    sleep 1
}

# Prints the id of the first visible window whose name matches, waiting up to 30 seconds.
wait_for_window() { # name
    for _ in $(seq 1 150); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.2
    done
    echo "no window named $1" >&2
    return 1
}

# Starts the program from BIN_FOLDER on PICTURE, waits for its viewer, brings it forward and gives
# it SECONDS to read the picture; `program` is the program's process, `viewer` its window.
open_viewer() { # BIN_FOLDER PICTURE SECONDS
    "$1/Zelmorand" "$2" &
    program=$!
    viewer=$(wait_for_window "$(basename "$2")")
    xdotool windowactivate --sync "$viewer"
    sleep "$3"
}

# Starts the main program from BIN_FOLDER on the folder its settings name, puts the whole folder
# into the selection and starts the conversion; `program` is the program's process.
convert_the_folder() { # BIN_FOLDER
    "$1/Zelmorand" &
    program=$!
    xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
    sleep 5 # the tree and the list are read
    xdotool key ctrl+f
    sleep 2
    xdotool key F5
}

# Starts a session bus of the test's own and on it the accessibility bus, which a program started
# with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 joins; `a11y` is the accessibility bus's address.
start_accessibility_bus() {
    dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
    for _ in $(seq 1 50); do [ -S "$work/bus" ] && break; sleep 0.1; done
    a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/")
}

# Waits for the program to join the accessibility bus; `app` is its name there.
wait_for_accessible_program() {
    app=""
    for _ in $(seq 1 100); do
        app=$(gdbus call --address "$a11y" --dest org.a11y.atspi.Registry \
            --object-path /org/a11y/atspi/accessible/root --method org.a11y.atspi.Accessible.GetChildren \
            | grep -oE "':[0-9.]+'" | head -1 | tr -d "'") && [ -n "$app" ] && return 0
        sleep 0.2
    done
    echo "the program did not join the accessibility bus" >&2
    return 1
}

milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# Calls a method of the program's object at PATH; the answer comes from the window's thread, and
# the time it took goes to $work/answers.
ask() { # PATH INTERFACE.METHOD [ARGUMENT...]
    local path=$1 method=$2 before
    shift 2
    before=$(milliseconds)
    gdbus call --address "$a11y" --dest "$app" --object-path "$path" --timeout 30 \
        --method "$method" "$@"
    echo $(($(milliseconds) - before)) >>"$work/answers"
}
children() { # PATH
    ask "$1" org.a11y.atspi.Accessible.GetChildren | grep -oE '/org/a11y/atspi/accessible/[0-9a-z]+' || true
}
role() { # PATH
    ask "$1" org.a11y.atspi.Accessible.GetRoleName | sed -E "s/^\('(.*)',\)$/\1/"
}
name() { # PATH
    ask "$1" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name \
        | sed -E "s/^\(<'(.*)'>,\)$/\1/"
}
# The first object of ROLE below PATH, walking around lists, trees, tables and menus, whose
# thousands of rows say nothing here.
find_role() { # PATH ROLE
    local kid kind
    for kid in $(children "$1"); do
        kind=$(role "$kid")
        [ "$kind" = "$2" ] && { echo "$kid"; return 0; }
        case "$kind" in *list* | *table* | *tree* | *menu*) continue ;; esac
        find_role "$kid" "$2" && return 0
    done
    return 1
}
