#!/usr/bin/env bash
# What scripts print reaches standard output when it is printed, also when
# that is a file (line-buffered, not held until exit), and the scripts'
# random numbers differ from run to run (seeded from the game's own source).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
echo 'print("script random " .. math.random(1000000000))' >>"$WORK/res_zarvok/scripts/load_res.lua"

# Prints the number the script printed in this run, while the game runs on.
printed_number() {
    local i
    for i in $(seq 1 50); do
        if grep -qE '^script random [0-9]+$' "$WORK/stdout.txt"; then
            kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the check"
            sed -n 's/^script random \([0-9]*\)$/\1/p' "$WORK/stdout.txt"
            return 0
        fi
        sleep 0.1
    done
    fail "the script's print is not in standard output while the game runs: $(cat "$WORK/stdout.txt")"
}

start_game
first=$(printed_number)
quit_game
start_game
second=$(printed_number)
quit_game
echo "math.random(1000000000) gave $first, then $second"
[ "$first" != "$second" ] || fail "math.random gave $first in both runs"
expect_no_assertion
echo "script output: printed at once, random numbers differ between runs"
