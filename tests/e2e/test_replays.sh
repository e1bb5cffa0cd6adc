#!/usr/bin/env bash
# Replays: a round played and quit is kept as last.zreplay beside the saved
# data; --verify plays it again without a window or a display and says it
# matches; a changed result, a file cut short and another resource folder's
# scripts are each refused with their own status; --replay watches it in the
# window, at another frame cap, to the same end.
source "$(dirname "$0")/lib.sh"
e2e_copy_resources
# The player's own configuration tells when a round ends, and how long it
# lasted, on standard output.
mkdir -p "$XDG_CONFIG_HOME/zarvok"
cat >"$XDG_CONFIG_HOME/zarvok/cfg.lua" <<'LUA'
Game.On("roundEnd", function(time, bullets, packets)
    print(string.format("round ended %.4f %d %d", time, bullets, packets))
end)
LUA
start_game

# A round steered a little, until a bullet hits.
tap_key space
wait_log "begin playing" 10
xdotool keydown Left
sleep 0.6
xdotool keyup Left
xdotool keydown Up
sleep 0.3
xdotool keyup Up
wait_log "player died" 90
sleep 0.5
quit_game
played=$(grep -m1 "^round ended" "$WORK/stdout.txt") || fail "the round's end was not heard"

replay=$(find "$XDG_DATA_HOME" -name last.zreplay | head -n 1)
[ -n "$replay" ] || fail "no replay was kept"
case "$replay" in
    */saves/*.replays/last.zreplay) ;;
    *) fail "the replay is not kept beside the saved data: $replay" ;;
esac
head -n 1 "$replay" | grep -qx "zarvok replay 1" || fail "the replay has no header"

# Verifying: exit status $1 expected, $2 a pattern its output must hold.
verify() {
    local want="$1" pattern="$2" status=0
    shift 2
    # No display: verifying draws nothing and needs none.
    (cd "$WORK" && env -u DISPLAY "$GAME" "$@" >"$WORK/verify.txt" 2>&1) || status=$?
    [ "$status" = "$want" ] || fail "zarvok $* ended with $status, not $want: $(cat "$WORK/verify.txt")"
    grep -q -- "$pattern" "$WORK/verify.txt" ||
        fail "zarvok $* did not say '$pattern': $(cat "$WORK/verify.txt")"
}
verify 0 ": matches$" --verify "$replay"
# The time it found is the time played.
time_played=$(echo "$played" | awk '{ printf "%.2f", $3 }')
grep -q "$time_played s survived" "$WORK/verify.txt" ||
    fail "the verified time is not the $time_played s played: $(cat "$WORK/verify.txt")"

# A result changed by hand.
sed 's/^result \([^ ]*\) [0-9]* /result \1 7 /' "$replay" >"$WORK/changed.zreplay"
verify 1 "does not match (.* 7 packets" --verify "$WORK/changed.zreplay"
# A file cut short, one that is no replay, and one of another format version.
size=$(stat -c %s "$replay")
head -c $((size - 2)) "$replay" >"$WORK/short.zreplay"
verify 2 "cannot be played: it is cut short" --verify "$WORK/short.zreplay"
echo "not a replay" >"$WORK/other.zreplay"
verify 2 "cannot be played: it is not a replay" --verify "$WORK/other.zreplay"
sed '1s/.*/zarvok replay 9/' "$replay" >"$WORK/newer.zreplay"
verify 2 "format version 9" --verify "$WORK/newer.zreplay"
verify 2 "cannot be played: it cannot be read" --verify "$WORK/missing.zreplay"
# The same replay against a resource folder whose scripts differ.
cp -r "$WORK/res_zarvok" "$WORK/other_mod"
echo "-- changed" >>"$WORK/other_mod/scripts/load_res.lua"
verify 2 "other resource scripts" --res "$WORK/other_mod" --verify "$replay"
# Its own cfg.lua may differ: the values that shape a round are kept as values.
echo "kTitle = \"Another title\"" >>"$WORK/other_mod/scripts/cfg.lua"
sed -i '$d' "$WORK/other_mod/scripts/load_res.lua"
verify 0 ": matches$" --res "$WORK/other_mod" --verify "$replay"

# Watching it at 30 frames a second ends at the same time.
echo "kFrameLimit = 30" >>"$XDG_CONFIG_HOME/zarvok/cfg.lua"
: >"$WORK/zarvok.log"
GAME_TITLE=Zarvok launch_game "$WORK" --replay "$replay"
wait_log "player died" 90
watched=$(grep -m1 "^round ended" "$WORK/stdout.txt") || fail "the watched round's end was not heard"
[ "$watched" = "$played" ] || fail "watched: '$watched', played: '$played'"
quit_game
expect_no_assertion
