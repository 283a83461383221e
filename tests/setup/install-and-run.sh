#!/bin/sh
# Installs the built tree for one user with the wizard, driven by real key events in an empty
# home, and uses the installed program with the build and source folders hidden: it starts, the
# context menu converts a picture with a hostile name, the entries are valid and named as the
# defaults; then the uninstaller leaves the user's own files and Thunar actions as they were.
# Run through xvfb-run: install-and-run.sh BUILD_FOLDER SOURCE_FOLDER
set -eu
build="$1"
source="$2"
convert=/usr/bin/convert-im6.q16

if [ -z "${ZEL_BUILD_HIDDEN:-}" ]; then
    # Chroots and many containers refuse user namespaces: there the test cannot hide the build.
    if ! unshare --mount --map-root-user true 2>/dev/null; then
        echo "skipped: this system refuses user namespaces (unshare --map-root-user)"
        exit 77
    fi
    work="$(mktemp -d /tmp/zelsetup-XXXXXX)"
    trap 'rm -rf "$work"' EXIT
    cmake --install "$build" --prefix "$work/stage" >/dev/null
    cp "$0" "$work/install-and-run.sh"
    cp "$(dirname "$0")/../support/desktop.sh" "$work/desktop.sh"
    # A mount namespace of its own, where the build and source folders are empty.
    ZEL_BUILD_HIDDEN="$work" unshare --mount --map-root-user sh "$work/install-and-run.sh" "$@"
    exit
fi
work="$ZEL_BUILD_HIDDEN"
. "$work/desktop.sh" # a copy: the source folder is hidden below
for folder in "$build" "$source"; do
    [ -d "$folder" ] && mount -t tmpfs tmpfs "$folder"
done
[ ! -e "$build/CMakeCache.txt" ] || { echo "the build folder is still there" >&2; exit 1; }
trap 'pkill -P $$ 2>/dev/null || true' EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME/Thunar" "$XDG_DATA_HOME" "$HOME/.local/bin" "$HOME/Pictures" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The user's own: a program beside ours and a Thunar action.
printf 'mine\n' > "$HOME/.local/bin/my-tool"
cat > "$XDG_CONFIG_HOME/Thunar/uca.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<actions>
<action>
	<icon>utilities-terminal</icon>
	<name>Open Terminal Here</name>
	<unique-id>1-1</unique-id>
	<command>exo-open --launch TerminalEmulator %f</command>
	<patterns>*</patterns>
	<directories/>
</action>
</actions>
EOF
cp "$XDG_CONFIG_HOME/Thunar/uca.xml" "$work/uca.xml"
# The wizard's last page opens the notes through xdg-open: a stand-in records what.
mkdir -p "$work/path"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/opened"\n' "$work" > "$work/path/xdg-open"
chmod +x "$work/path/xdg-open"
export PATH="$work/path:$PATH"

start_window_manager

# The wizard: welcome, notices, the proposed folder (~/.local), the tasks with "send to" and the
# context menu ticked as well, the summary, which installs, and the last page, which starts it.
"$work/stage/bin/zelmorand-setup" &
wizard=$!
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
sleep 1
for _ in 1 2 3; do
    xdotool key alt+n
    sleep 1
done
xdotool key Tab Tab space Tab Tab space
sleep 0.5
xdotool key alt+n
sleep 1
xdotool key alt+n
for _ in $(seq 1 300); do [ -f "$HOME/.local/share/zelmorand/installed.txt" ] && break; sleep 0.2; done
sleep 2
xdotool key Return
wait "$wizard"
installed="$HOME/.local"
icon="$XDG_DATA_HOME/icons/hicolor/scalable/apps/zelmorand.svg"
[ -x "$installed/bin/Zelmorand" ] && [ -f "$icon" ] || { echo "the program is not installed" >&2; exit 1; }
grep -q "$installed/share/zelmorand/whatsnew.txt" "$work/opened" || { echo "the notes were not opened" >&2; exit 1; }

# The installed program starts: on its first start a notice asks which formats to show as
# thumbnails, and the settings sheet follows it.
wait_for_window '^Zelmorand$' >/dev/null
sleep 3
xdotool key Return
xdotool windowactivate --sync "$(wait_for_window '^设置$')"
xdotool key Escape
sleep 1
main=$(wait_for_window '^Zelmorand$')
xdotool windowactivate --sync "$main"
sleep 1
xdotool key ctrl+q
for _ in $(seq 1 50); do xdotool search --onlyvisible --name '^Zelmorand$' >/dev/null 2>&1 || break; sleep 0.2; done
echo "the wizard installed the program, and it starts"

# The texture that a new user's file list names and the empty folder of masks are installed, and
# the program is the default of no picture type.
texture=$(sed -n 's/^main_texture_file=//p' "$XDG_CONFIG_HOME/Zelmorand/registry.ini")
[ "$texture" = "$installed/share/zelmorand/Textures/TexZelm055.jpg" ] || { echo "the texture is '$texture'" >&2; exit 1; }
[ "$(identify -format '%m %wx%h' "$texture")" = "JPEG 128x128" ] || { echo "$texture is no texture" >&2; exit 1; }
[ "$(ls "$installed/share/zelmorand/Textures" | wc -l)" = 56 ] || { echo "the textures are not all there" >&2; exit 1; }
[ -d "$installed/share/zelmorand/Masques" ] || { echo "there is no folder of masks" >&2; exit 1; }
for type in image/png image/jpeg image/gif image/bmp image/tiff; do
    program=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default "$type")
    case "$program" in zelmorand*) echo "$type opens with $program" >&2; exit 1 ;; esac
done
echo "the textures are installed, and no picture type opens with the program"

# The entries are valid; our own types are known to the desktop and open with the program, which
# the desktop's own types, plain text among them, do not.
for entry in "$XDG_DATA_HOME"/applications/zelmorand*.desktop; do
    desktop-file-validate "$entry"
done
package="$XDG_DATA_HOME/mime/packages/zelmorand.xml"
type=$(xmllint --xpath 'string(//*[local-name()="mime-type"][1]/@type)' "$package")
glob=$(xmllint --xpath 'string(//*[local-name()="mime-type"][1]/*[local-name()="glob"]/@pattern)' "$package")
sample="$HOME/Pictures/sample${glob#\*}"
printf "picture data" > "$sample"
# On a GNOME desktop xdg-mime asks GIO, which the file managers use too.
known=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$sample")
[ "$known" = "$type" ] || { echo "$sample is taken for '$known'" >&2; exit 1; }
default=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default "$type")
case "$default" in zelmorand*.desktop) ;; *) echo "$type opens with '$default'" >&2; exit 1 ;; esac
[ -f "$XDG_DATA_HOME/applications/$default" ] || { echo "there is no $default" >&2; exit 1; }
printf 'words\n' > "$HOME/notes.txt"
text=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$HOME/notes.txt")
[ "$text" = "text/plain" ] || { echo "plain text is taken for '$text'" >&2; exit 1; }
echo "$type opens with $default; plain text stays $text"

# The context menu, started as Thunar starts it, converts a picture with a hostile name to PNG
# beside it.
printf '[Shell]\nsame_folder=1\nimage_type=32\n' >> "$XDG_CONFIG_HOME/Zelmorand/registry.ini"
hostile="-a b 'c' \"d\" \$e;(f) 假日.jpg"
"$convert" -size 64x48 plasma:fractal "JPEG:$HOME/Pictures/$hostile"
command=$(xmllint --xpath 'string(//action[unique-id="zelmorand-zshell"]/command)' \
    "$XDG_CONFIG_HOME/Thunar/uca.xml")
quoted="'$(printf '%s' "$HOME/Pictures/$hostile" | sed "s/'/'\\\\''/g")'"
xdotool mousemove 300 200
eval "set -- ${command%%\%F*}$quoted${command#*\%F}"
"$@" &
menu=$!
sleep 3
xdotool key Down Down Right Return
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand - 转换$')"
xdotool key Return
wait "$menu"
target="$HOME/Pictures/-a b 'c' \"d\" \$e;(f) 假日.png"
size=$("$convert" "PNG:$target" -format '%w %h' info:)
[ "$size" = "64 48" ] || { echo "the menu converted to '$size'" >&2; exit 1; }
echo "the context menu converted $hostile"

# The uninstaller, as its entry starts it, removes the program and what it wrote, no more.
exec_line=$(sed -n 's/^Exec=//p' "$XDG_DATA_HOME/applications/zelmorand-uninstall.desktop")
eval "set -- $exec_line"
"$@" &
uninstaller=$!
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
xdotool key Return
sleep 2
xdotool windowactivate --sync "$(wait_for_window '^Zelmorand$')"
xdotool key Return
wait "$uninstaller"
for gone in "$installed/bin/Zelmorand" "$installed/bin/Zshell" "$installed/share/zelmorand" "$icon" \
    "$XDG_DATA_HOME/applications/zelmorand.desktop" "$XDG_DATA_HOME/nemo/actions/zelmorand-zshell.nemo_action" \
    "$XDG_DATA_HOME/kio/servicemenus" "$XDG_DATA_HOME/nautilus/scripts"; do
    [ ! -e "$gone" ] || { echo "$gone is left" >&2; exit 1; }
done
[ "$(cat "$HOME/.local/bin/my-tool")" = "mine" ] || { echo "the user's program is gone" >&2; exit 1; }
cmp "$work/uca.xml" "$XDG_CONFIG_HOME/Thunar/uca.xml" || { echo "the Thunar actions changed" >&2; exit 1; }
[ -f "$target" ] && [ -f "$HOME/Pictures/$hostile" ] || { echo "a picture is gone" >&2; exit 1; }
! grep -q "$type" "$XDG_CONFIG_HOME/mimeapps.list" 2>/dev/null || { echo "$type is still ours" >&2; exit 1; }
! grep -rqs zelmorand "$XDG_DATA_HOME/applications/mimeinfo.cache" || { echo "the cache names removed entries" >&2; exit 1; }
echo "the uninstaller removed what was installed and left the user's own"
