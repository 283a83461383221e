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
