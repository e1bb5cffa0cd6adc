#!/usr/bin/env bash
# Without an X display the game says what to do and ends with status 1
# (--help and --version need none); when the display goes away mid-run (its
# X server ends), the saved data gathered up to the last frame is written and
# the log gets "end game" before the game ends with status 1.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- Added by the display test: the frame number, saved and then printed.
local frame = 0
Game.On("frame", function()
    frame = frame + 1
    Game.Save("frame", frame)
    print("frame " .. frame)
end)
LUA

# Runs the game in $WORK with the environment changes given as arguments;
# waits for its end.
run_game() {
    (cd "$WORK" && exec env "$@" "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    GAME_PID=$!
    wait_exit 30
}

# A display that nothing serves: the first number from 90 without a socket.
free_display() {
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    echo "$n"
}

unused=$(free_display)
cases=(
    "-u DISPLAY|no X display: DISPLAY is not set; set DISPLAY to the X display to play on"
    "DISPLAY=|no X display: DISPLAY is not set"
    "DISPLAY=:$unused|no X display: the display \":$unused\" that DISPLAY names cannot be opened"
)
for entry in "${cases[@]}"; do
    setting="${entry%%|*}"
    message="${entry#*|}"
    rm -f "$WORK/zarvok.log"
    # shellcheck disable=SC2086
    run_game $setting
    [ "$EXIT_STATUS" = "1" ] || fail "$setting: exit status $EXIT_STATUS, not 1"
    grep -qF "zarvok: $message" "$WORK/stderr.txt" ||
        fail "$setting: no message '$message': $(cat "$WORK/stderr.txt")"
    grep -q "Aborted\|core dumped" "$WORK/stderr.txt" && fail "$setting: the game aborted"
    [ -z "$(save_file)" ] || fail "$setting: saved data written without a display"
done
for option in --help --version; do
    out=$(cd "$WORK" && env -u DISPLAY "$GAME" "$option") || fail "$option without a display failed"
    [ -n "$out" ] || fail "$option printed nothing without a display"
done

# The display going away mid-run: a server of its own, ended under the game.
display=$(free_display)
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
stop_xvfb() {
    kill "$XVFB_PID" 2>/dev/null || true
    e2e_cleanup
}
trap stop_xvfb EXIT
for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
(cd "$WORK" && DISPLAY=":$display" exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
for i in $(seq 1 300); do
    [ "$(grep -c '^frame ' "$WORK/stdout.txt" 2>/dev/null)" -ge 30 ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its 30th frame"
    sleep 0.1
done
kill -9 "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
wait_exit 30
[ "$EXIT_STATUS" = "1" ] || fail "display lost: exit status $EXIT_STATUS, not 1"
grep -qF "zarvok: the connection to the X display was lost" "$WORK/stderr.txt" ||
    fail "display lost: not told: $(tail -n 5 "$WORK/stderr.txt")"
[ "$(tail -n 1 "$WORK/zarvok.log")" = "end game" ] || fail "display lost: the log does not end with 'end game'"
last=$(grep '^frame ' "$WORK/stdout.txt" | tail -n 1 | cut -d' ' -f2)
[ "$(saved_number frame)" = "$last" ] ||
    fail "display lost: saved frame $(saved_number frame), the last saved was $last"
echo "display: all checks passed"
