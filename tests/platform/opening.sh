#!/usr/bin/env bash
# Plays the game's opening with a real mouse and keyboard in a real window: a typed registration, the tutorial's first
# oil well and its first oil, its upgrade in a window of another size, and the same account again after a restart.
#   xvfb-run opening.sh GAME
set -u
export LC_ALL=C.UTF-8
folder=$(mktemp -d)
trap 'kill "$game" 2>/dev/null; rm -rf "$folder"' EXIT

start() {
    SDL_AUDIODRIVER=dummy "$1" --data "$folder" --verbose 2>"$folder/log" &
    game=$!
}
# Something the game writes to its debug log.
await() {
    for _ in $(seq 600); do
        grep -aqF "$1" "$folder/log" && return
        sleep 0.1
    done
    echo "the game never said '$1'; its log ends:" && grep -av '^jni:' "$folder/log" | tail -15
    exit 1
}
findWindow() {
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vantrel$') || {
        echo "no window; the game said:" && grep -av '^jni:' "$folder/log" | tail -15
        exit 1
    }
    xdotool windowfocus --sync "$window"
}
# At a design point (800 by 480 from the lower left), which the game stretches over the whole window, whatever its
# size; then time for the game to answer.
tap() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$window" $(($1 * WIDTH / 800)) $(((480 - $2) * HEIGHT / 480)) click 1
    sleep 2
}

start "$1"
findWindow
sleep 4

# The cover, the account panel, and a new account typed in: a slip of the key is taken back.
tap 400 96
tap 400 143
tap 414 310
xdotool type --delay 150 "builder7x" && xdotool key BackSpace
tap 414 258
xdotool type --delay 150 "secret77"
tap 485 143
await "已使用官网注册 builder7@vantrel.local"
await "method=user.login"
sleep 3

# The adjutant speaks twice; then the menu, the shop, its resources, an oil well, its place, and finishing it for gems.
tap 600 300
tap 600 300
tap 756 57
tap 684 47
tap 400 253
tap 275 117
tap 440 304
tap 600 300
tap 400 164
tap 444 54
await "method=tutorial.step&uid=builder7%40vantrel.local&step=1"
# The first oil, collected from the well's bubble.
tap 600 300
tap 400 164
await "step=2"

# A window made smaller and of another shape takes the same taps: the well is upgraded and finished for gems.
xdotool windowsize --sync "$window" 1000 560
sleep 1
tap 600 300
tap 400 164
tap 400 40
tap 400 80
tap 400 164
tap 489 40
await "step=3"

kill -TERM "$game"
wait "$game" || { echo "closing ended with $?"; exit 1; }
grep -q '"userInfo.passport":"builder7"' "$folder/settings.json" || { echo "the account was not kept"; exit 1; }

# Started again, the game logs the same account in by itself.
start "$1"
await "已使用官网登陆 builder7@vantrel.local"
kill -TERM "$game"
wait "$game" || { echo "closing ended with $?"; exit 1; }
! grep -aqF "已使用官网注册" "$folder/log" || { echo "it registered again"; exit 1; }
