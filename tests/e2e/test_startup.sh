#!/usr/bin/env bash
# Start-up and shutdown of the real game: the log, the window, Escape.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A normal run: pressing Escape does not quit, releasing it does.
e2e_copy_resources
start_game
xdotool keydown Escape
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "pressing Escape (without releasing it) ended the game"
xdotool keyup Escape
wait_exit 20
[ "$EXIT_STATUS" = "0" ] || fail "exit status $EXIT_STATUS after releasing Escape"

expected_start=(
    "set logfile: zarvok.log"
    "set log mode: -1"
    "set log level: 1"
    "begin game"
    "begin loading game config"
    "ok res_zarvok/scripts/cfg.lua"
    "begin loading game resources"
    "ok res_zarvok/scripts/load_res.lua"
)
mapfile -t log < "$WORK/zarvok.log"
for i in "${!expected_start[@]}"; do
    [ "${log[$i]:-}" = "${expected_start[$i]}" ] ||
        fail "log line $((i + 1)) is '${log[$i]:-}', expected '${expected_start[$i]}'"
done
grep -qxF "creating world" "$WORK/zarvok.log" || fail "no 'creating world'"
grep -qxF "begin game loop" "$WORK/zarvok.log" || fail "no 'begin game loop'"
n=${#log[@]}
[ "${log[$((n - 2))]}" = "end game loop" ] && [ "${log[$((n - 1))]}" = "end game" ] ||
    fail "the log does not end with 'end game loop', 'end game'"
# The log lines also reach standard output.
grep -qxF "begin game" "$WORK/stdout.txt" || fail "standard output lacks the log lines"
expect_no_assertion

# A configured width with a fraction and another title.
cat > "$WORK/res_zarvok/scripts/cfg.lua" <<'LUA'
kWidth = 800.7
kTitle = "Test"
LUA
rm -f "$WORK/zarvok.log"
start_game "Test"
geometry=$(xdotool getwindowgeometry "$GAME_WIN")
echo "$geometry" | grep -q "Geometry: 800x520" || fail "expected an 800x520 window, got: $geometry"
grep -q "kHeight" "$WORK/stderr.txt" || fail "missing key kHeight was not named on standard error"
quit_game

# Without cfg.lua: "fail" is logged and a 760 by 520 window opens.
rm "$WORK/res_zarvok/scripts/cfg.lua"
rm -f "$WORK/zarvok.log"
start_game "Zarvok"
grep -qxF "fail res_zarvok/scripts/cfg.lua" "$WORK/zarvok.log" || fail "no 'fail' line for cfg.lua"
geometry=$(xdotool getwindowgeometry "$GAME_WIN")
echo "$geometry" | grep -q "Geometry: 760x520" || fail "expected a 760x520 window, got: $geometry"
quit_game

echo "startup: all checks passed"
