#!/bin/sh
# A new picture from the main window's 新建 opens in the viewer as "未命名", also when the viewer
# was put away (minimized) before.
# Run through xvfb-run: new-picture.sh BUILD_BIN_FOLDER
set -eu
bin="$1"
. "$(dirname "$0")/../support/desktop.sh"
begin_window_test zelnew
printf '[Zelmorand]\nfirst_time=0\n' >"$HOME/.config/Zelmorand/registry.ini"
start_window_manager
"$bin/Zelmorand" &
program=$!
main=$(wait_for_window '^Zelmorand$')
sleep 2 # the tree reads the start folder
new_picture() { # 图像 › 新建图像..., and OK on its dialog's sizes and name
    xdotool windowactivate --sync "$main"
    sleep 1
    xdotool key alt+i
    sleep 0.5
    xdotool key Return
    xdotool windowactivate --sync "$(wait_for_window '新建图像')"
    xdotool key Return
}
new_picture
viewer=$(wait_for_window 'Zelmorand - \[未命名\]')
xdotool windowminimize --sync "$viewer"
new_picture
shown=$(wait_for_window 'Zelmorand - \[未命名\]') || { echo "the viewer stayed away" >&2; exit 1; }
[ "$shown" = "$viewer" ] || { echo "another viewer opened" >&2; exit 1; }
kill "$program"
wait "$program" || true
echo "the new picture opened in the viewer, also after the viewer was put away"
