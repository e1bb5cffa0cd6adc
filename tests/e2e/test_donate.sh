#!/usr/bin/env bash
# The donate button opens the donation page once per click, and only on the
# fail screen. A fake xdg-open first on PATH records what it is asked to open.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
echo "kBaseBulletNumber = 400" >> "$WORK/res_zarvok/scripts/cfg.lua"
mkdir -p "$WORK/bin"
cat > "$WORK/bin/xdg-open" <<SH
#!/bin/sh
echo "\$*" >> "$WORK/opened.txt"
SH
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"
start_game

# Clicks the middle of the donate button (58 x 23 at (351, 450)): the pointer
# arrives first, then the left button goes down and up in later frames.
click_donate() {
    xdotool mousemove --window "$GAME_WIN" 380 461
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}

opened() {
    if [ -f "$WORK/opened.txt" ]; then wc -l < "$WORK/opened.txt"; else echo 0; fi
}

# On the title screen the spot does nothing.
click_donate
[ "$(opened)" = "0" ] || fail "a click on the title screen opened the page"

# During play neither (the round may already be over with this many bullets,
# so only check while "player died" has not been logged).
tap_key space
wait_log "begin playing" 20
if [ "$(count_log "player died")" = "0" ]; then
    click_donate
    if [ "$(count_log "player died")" = "0" ]; then
        [ "$(opened)" = "0" ] || fail "a click during play opened the page"
    fi
fi

wait_log "player died" 60
: > "$WORK/opened.txt"
click_donate
[ "$(opened)" = "1" ] || fail "one click on the fail screen opened the page $(opened) times"
grep -qx "https://.*" "$WORK/opened.txt" || fail "the page address is not https: $(cat "$WORK/opened.txt")"

# After a restart and a second death one click still opens it once. Two
# bullets hitting at once log "player died" twice, so count from here.
deaths=$(count_log "player died")
tap_key Return
wait_log_count "begin playing" 2 20 "Return did not restart"
wait_log_count "player died" $((deaths + 1)) 60 "the second round did not end"
click_donate
[ "$(opened)" = "2" ] || fail "after a restart one click opened the page $(( $(opened) - 1 )) times"

# The openers have been reaped: no zombie child is left.
if ps --ppid "$GAME_PID" -o stat= | grep -q Z; then
    fail "a finished opener was left as a zombie"
fi

quit_game
expect_no_assertion
echo "donate: all checks passed"
