#!/usr/bin/env bash
# Works the showcase with a real mouse and keyboard in a real window.   xvfb-run window.sh SHOWCASE-WINDOW
set -u
export LC_ALL=C.UTF-8
folder=$(mktemp -d)
trap 'kill "$game" 2>/dev/null; rm -rf "$folder"' EXIT
SDL_AUDIODRIVER=dummy "$1" --data "$folder" >"$folder/events" &
game=$!

await() {
    for _ in $(seq 300); do
        grep -qxF "$1" "$folder/events" && return
        sleep 0.1
    done
    echo "no '$1' among:" && cat "$folder/events"
    exit 1
}
# In the window's pixels from the top left.
point() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { point "$1" "$2" && xdotool click 1; }

await ready
window=$(xdotool search --sync --onlyvisible --name '^Vantrel$')
xdotool windowfocus --sync "$window"

click 147 300 && await "count 1"
click 915 352 && await "panel closed"

click 345 412 && sleep 1
xdotool type --delay 300 "a城x" && xdotool key BackSpace Return && await "name a城"

# Between two buttons the wheel zooms, and presses neither.
point 246 300 && xdotool click 4 && await "pinch out"
sleep 1
xdotool click 5 && await "pinch in"

xdotool windowsize --sync "$window" 800 480 && sleep 1
click 245 375 && await "cell 0"

kill -TERM "$game"
wait "$game" || { echo "closing ended with $?"; exit 1; }
grep -q '"count":1' "$folder/settings.json" || { echo "the store was not written"; exit 1; }

said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" --data "$folder" 2>&1) && exit 1
[[ $said == *"no display"* && $said != *$'\n'* ]] || { echo "without a display it said: $said"; exit 1; }
