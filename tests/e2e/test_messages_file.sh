#!/usr/bin/env bash
# Every message of a run reaches messages.txt beside the log, as standard
# error has them, and never the log; a state folder that cannot be made is
# one plain message, without an assertion line, and the game still plays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
# Two mistakes the game survives, one of them a syntax error that stops the
# resource script.
printf 'kTitel = "typo"\n' >> "$WORK/res_zarvok/scripts/cfg.lua"
printf 'ImageManager.LoadImage(kResDir .. "images/none.png", "none")\nlocal x = = 1\n' \
    >> "$WORK/res_zarvok/scripts/load_res.lua"
start_game
quit_game
grep "^zarvok: " "$WORK/stderr.txt" > "$WORK/told.txt"
[ "$(wc -l < "$WORK/told.txt")" -ge 3 ] || fail "fewer messages than expected: $(cat "$WORK/told.txt")"
[ -f "$WORK/messages.txt" ] || fail "no messages.txt beside the log"
diff "$WORK/told.txt" <(grep "^zarvok: " "$WORK/messages.txt") >/dev/null ||
    fail "messages.txt differs from standard error: $(diff "$WORK/told.txt" "$WORK/messages.txt")"
grep -q "kTitel" "$WORK/messages.txt" || fail "the configuration's mistake is not in messages.txt"
grep -q "'=' expected\|unexpected symbol" "$WORK/messages.txt" || fail "the syntax error is not in messages.txt"
! grep -q "^zarvok: \|kTitel" "$WORK/zarvok.log" || fail "a message reached the log"
# The next clean run starts the file anew.
e2e_copy_resources_clean() { rm -rf "$WORK/res_zarvok" && e2e_copy_resources; }
e2e_copy_resources_clean
rm -f "$WORK/zarvok.log"
start_game
quit_game
[ ! -s "$WORK/messages.txt" ] || fail "messages.txt kept an earlier run's lines: $(cat "$WORK/messages.txt")"

# A state folder that cannot be made (a file stands where it goes): the
# game, run without a resource folder of its own, logs there.
printf 'not a folder\n' > "$WORK/state-file"
rm -f "$WORK/stderr.txt"
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && XDG_STATE_HOME="$WORK/state-file" exec "$GAME" --res "$WORK/res_zarvok" \
    >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
for i in $(seq 1 200); do
    GAME_WIN=$(xdotool search --name "^Zarvok\$" 2>/dev/null | head -n 1 || true)
    [ -n "$GAME_WIN" ] && break
    sleep 0.1
done
[ -n "$GAME_WIN" ] || fail "the game opened no window without its state folder"
sleep 1
xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN"
quit_game
grep -q "^zarvok: the log folder .* cannot be made" "$WORK/stderr.txt" ||
    fail "no plain message about the state folder: $(cat "$WORK/stderr.txt")"
expect_no_assertion
echo "messages file: all checks passed"
