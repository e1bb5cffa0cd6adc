#!/usr/bin/env bash
# Script finalisers that raise errors at the end of cfg.lua: the collector
# runs them at the next allocations, made by the configuration readers, the
# resource folder resolver and the script loader outside any script. Each
# error is told in a plain line, the game opens its window and plays on, and
# ends with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/cfg.lua" <<'LUA'

-- A finaliser that arms the next one and raises an error, so one is always
-- pending, with the collector working at every allocation.
local function arm()
    getmetatable(newproxy(true)).__gc = function()
        arm()
        error("finaliser boom")
    end
end
arm()
collectgarbage("setpause", 0)
LUA

start_game
sleep 1
quit_game

grep -q "PANIC" "$WORK/stderr.txt" && fail "the interpreter aborted: $(grep PANIC "$WORK/stderr.txt")"
grep -q "^zarvok: .*finaliser boom" "$WORK/stderr.txt" ||
    fail "no message told the finaliser's error: $(head -n 5 "$WORK/stderr.txt")"
grep -q "escaped the script interpreter" "$WORK/stderr.txt" &&
    fail "an error reached the last line: $(grep escaped "$WORK/stderr.txt")"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$WORK/stderr.txt"; then
    fail "sanitizer report"
fi
echo "script finalisers: all checks passed"
