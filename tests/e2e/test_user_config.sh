#!/usr/bin/env bash
# A player's own configuration, $XDG_CONFIG_HOME/zarvok/cfg.lua, runs after
# the resource folder's: --help names it, what it sets wins (a title of its
# own, full screen from the start), what it leaves keeps the shipped values,
# and a wrong value is named and keeps the value before. Without vertical
# sync standard error has no line about it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

MINE="$XDG_CONFIG_HOME/zarvok/cfg.lua"
"$GAME" --help >"$WORK/help.txt" || fail "--help failed"
grep -qF "$MINE" "$WORK/help.txt" || fail "--help does not name $MINE: $(cat "$WORK/help.txt")"
# The default folder, and a relative XDG_CONFIG_HOME ignored.
XDG_CONFIG_HOME= HOME=/home/somebody "$GAME" --help | grep -qF "/home/somebody/.config/zarvok/cfg.lua" ||
    fail "--help does not name the default file"
XDG_CONFIG_HOME=rel HOME=/home/somebody "$GAME" --help | grep -qF "/home/somebody/.config/zarvok/cfg.lua" ||
    fail "a relative XDG_CONFIG_HOME was not ignored"

e2e_copy_resources
mkdir -p "$(dirname "$MINE")"
cat >"$MINE" <<'LUA'
kTitle = "Mine"
kFullscreen = true
kPlayerSpeed = "fast"
LUA
start_game Mine
window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$GAME_WIN" | grep -E '^(WIDTH|HEIGHT)=')"
}
sleep 0.5
window_geometry
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "${WIDTH}x${HEIGHT}" = "$screen" ] || fail "the window is ${WIDTH}x${HEIGHT}, not full screen ($screen)"
grep -qxF "ok $MINE" "$WORK/zarvok.log" || fail "the log does not say the player's script ran"
grep -qF "configuration key kPlayerSpeed is missing or not a number; using the default 180" \
    "$WORK/stderr.txt" || fail "the wrong kPlayerSpeed was not named"
if grep -qi "vertical sync" "$WORK/stderr.txt"; then
    fail "standard error speaks of vertical sync: $(grep -i "vertical sync" "$WORK/stderr.txt")"
fi
tap_key space
wait_log "begin playing" 20
quit_game
expect_no_assertion

# Without the file the shipped configuration alone: the title and the window.
rm "$MINE"
: >"$WORK/zarvok.log"
start_game Zarvok
window_geometry
[ "${WIDTH}x${HEIGHT}" = "760x520" ] || fail "without the player's script the window is ${WIDTH}x${HEIGHT}"
quit_game
grep -q "vertical sync" "$WORK/stderr.txt" && fail "standard error speaks of vertical sync"
[ -s "$WORK/stderr.txt" ] && fail "a clean start told something: $(cat "$WORK/stderr.txt")"
echo "user configuration: all checks passed"
