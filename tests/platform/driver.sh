#!/usr/bin/env bash
# What must fail a run of the play driver, and what it then says.   driver.sh SHOWCASE-PLAY
set -u
play=$1
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

fails_with() {
    local said
    said=$(printf "$1\n" | "$play" --out "$shots" - 2>&1) && { echo "passed: $1"; exit 1; }
    grep -qF -- "$2" <<<"$said" || { echo "no '$2' in: $said"; exit 1; }
}

fails_with 'wait 1\nexpect "不在这里"' '-:2: expect "不在这里"'
[ -s "$shots/failure.png" ] || { echo "no screenshot of the failure"; exit 1; }
fails_with 'expect-no "引擎"' 'is on the screen'
fails_with 'tap-text "出错"' 'FAILED: Assert error'
fails_with 'allow "Showcase.cpp"\ntap-text "出错"' 'the package lacks the frame absent.png'
fails_with 'type "a"' 'no text field has the keyboard'
fails_with 'tap 1' 'usage: tap X Y'
fails_with 'tap 1 up' '"up" is not a number'
fails_with 'pinch 400 240 0' 'a factor above 0'
fails_with 'monkey -5' 'cannot be negative'
fails_with 'expect "open' 'not closed'
fails_with 'dance' 'there is no command "dance"'
