#!/usr/bin/env bash
# Fails, naming the file and the include, where a folder of server/ includes one that is not below it here. ./check
# runs it. A folder reads only folders of the lines below its own, never one beside it, so that no two of them reach
# each other. Server.* and main.cpp are "top". docs/architecture.md draws the same order.
set -euo pipefail
cd "$(dirname "$0")/.."

rooms=(
    "top"
    "http chat"
    "game"
    "modules accounts"
    "play"
    "state config"
    "store connections admission"
    "common"
)

declare -A level
for index in "${!rooms[@]}"; do
    for room in ${rooms[index]}; do level[$room]=$((${#rooms[@]} - index)); done
done

roomOf() {
    case $1 in
    */*) echo "${1%%/*}" ;;
    *) echo top ;;
    esac
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*((["<])([^">]+)[">])'
faults=0
while IFS= read -r -d '' file; do
    path=${file#server/}
    room=$(roomOf "$path")
    if [ -z "${level[$room]:-}" ]; then
        echo "$file: the folder $room/ has no place among the rooms of tools/rooms.sh" >&2
        faults=$((faults + 1))
        continue
    fi
    folder=${file%/*} line=0
    while IFS= read -r text; do
        line=$((line + 1))
        [[ $text =~ $include ]] || continue
        spelled=${BASH_REMATCH[1]} written=${BASH_REMATCH[3]}
        # Where the compiler finds it: beside the file (not for <...>), in server/, or from the top of the tree.
        if [ "${BASH_REMATCH[2]}" = '"' ] && [ -f "$folder/$written" ]; then
            found=$folder/$written
        elif [ -f "server/$written" ]; then
            found=server/$written
        elif [ -f "$written" ]; then
            found=$written
        else
            continue
        fi
        case $found in *..*) found=$(realpath -m --relative-to=. "$found") ;; esac
        case $found in server/*) included=${found#server/} ;; *) continue ;; esac
        other=$(roomOf "$included")
        [ "$other" != "$room" ] || continue
        if [ -z "${level[$other]:-}" ] || [ "${level[$other]}" -ge "${level[$room]}" ]; then
            where=below
            [ "${level[$other]:-0}" -ne "${level[$room]}" ] || where=beside
            echo "$file:$line: includes $spelled, but $room stands $where $other (tools/rooms.sh)" >&2
            faults=$((faults + 1))
        fi
    done <"$file"
done < <(git ls-files -z --cached --others --exclude-standard 'server/*.cpp' 'server/*.h')

[ "$faults" -eq 0 ]
