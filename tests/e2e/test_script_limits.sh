#!/usr/bin/env bash
# Limits a script cannot escape, in the running game. A resource script that
# gives xpcall an endless message handler is stopped after the start-up limit
# and the window opens. Then frame handlers that try every way out at once:
# an endless xpcall handler, debug.sethook, forty slow handlers, a handler
# asking for more memory than scripts may hold, an error whose text changes each frame. Each
# is stopped or refused and told once with its place; frames stay short
# enough that Escape quits; memory stays within the bound set with
# kScriptMemory; at exit the repeats are counted.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
LOAD="$WORK/res_zarvok/scripts/load_res.lua"

# The resource script's own endless message handler.
cat >>"$LOAD" <<'LUA'

xpcall(function() while true do end end, function(m) while true do end end)
LUA
start_game
grep -qxF "zarvok: script res_zarvok/scripts/load_res.lua failed: res_zarvok/scripts/load_res.lua:$(($(wc -l <"$ROOT/res_zarvok/scripts/load_res.lua") + 2)): stopped: ran longer than the time limit of 5 s" \
    "$WORK/stderr.txt" || fail "the stopped resource script is not told: $(grep zarvok: "$WORK/stderr.txt" | tail -n 3)"
quit_game
expect_no_assertion

# Frame handlers that try every way out.
cp "$ROOT/res_zarvok/scripts/load_res.lua" "$LOAD"
printf 'kScriptMemory = 64\n' >>"$WORK/res_zarvok/scripts/cfg.lua"
cat >>"$LOAD" <<'LUA'

frames = 0
keep = {}
Game.On("frame", function(dt) frames = frames + 1 end)
Game.On("frame", function(dt)
    error("changing text " .. os.clock()) -- @error
end)
Game.On("frame", function(dt)
    if frames % 2 == 0 then
        xpcall(function() while true do end end, function(m) while true do end end) -- @xpcall
    end
end) -- @after_xpcall
Game.On("frame", function(dt)
    if frames % 2 == 1 then
        debug.sethook() -- @sethook
        while true do end -- @loop
    end
end)
Game.On("frame", function(dt)
    -- One step past the bound: a single concatenation of 66 MiB, asked for
    -- at once and refused before any of it is written, so the handler comes
    -- nowhere near its time limit however slow the build.
    local s = string.rep("x", 1024 * 1024)
    keep[#keep + 1] = s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s .. s -- @memory
end)
for i = 1, 40 do
    Game.On("frame", function(dt)
        local t = os.clock() + 0.2
        while os.clock() < t do end
    end)
end
LUA
rm -f "$WORK/zarvok.log"
# In the sanitizer build freed memory waits in a quarantine (256 MiB by
# default) before it is reused, which would count against the bound below:
# keep it small for this run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
start_game
sleep 6
rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status")
echo "resident memory after 6 s: $rss kB"
[ "$rss" -lt 400000 ] || fail "the game holds $rss kB; scripts may hold 64 MiB"
started=$(date +%s.%N)
quit_game
took=$(echo "$(date +%s.%N) - $started" | bc)
echo "Escape quit after $took s"
expect_no_assertion
err="$WORK/stderr.txt"
expect_line() {
    grep -qE "$1" "$err" || fail "standard error lacks /$1/: $(grep zarvok: "$err" | tail -n 5)"
}
# The line of the resource script marked "-- @$1".
at() {
    grep -n -- "-- @$1\$" "$LOAD" | cut -d: -f1
}
where="^zarvok: res_zarvok/scripts/load_res.lua"
limit="frame handler failed: stopped: ran longer than the time limit of 0.25 s$"
expect_line "$where:$(at memory): not enough memory: scripts may hold at most 64 MiB together \\(kScriptMemory\\)"
expect_line "$where:$(at error): frame handler failed: changing text "
expect_line "$where:$(at sethook): debug.sethook is not available to scripts"
expect_line "$where:$(at loop): $limit"
# Stopped in the loop, or at the next instruction after xpcall returned (the
# handler's return).
expect_line "$where:($(at xpcall)|$(at after_xpcall)): $limit"
expect_line "^zarvok: frame handler \\(res_zarvok/scripts/load_res.lua:[0-9]+\\) and the handlers after it skipped: this frame's handlers have used the 0.5 s all handlers of one frame may use together$"
expect_line "$where:$(at error): frame: [0-9]+ more times? after the first message$"
[ "$(grep -c "changing text" "$err")" = "1" ] ||
    fail "the changing error was told $(grep -c "changing text" "$err") times"
echo "script limits: all checks passed"
