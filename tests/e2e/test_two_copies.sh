#!/usr/bin/env bash
# Two copies of the game playing the same resource folder at once share its
# saved data: each plays three rounds by itself (its script starts them and
# quits after the third) and saves a key of its own after each round. In the
# end the store counts all six rounds, keeps the best time of both, holds the
# six rounds in its table and every key of both copies, and nothing was set
# aside or refused.
source "$(dirname "$0")/lib.sh"
e2e_copy_resources

cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- Added by the two-copies test.
local copy = os.getenv("ZARVOK_TEST_COPY") or "?"
local played = 0
Game.SetConfig("kBaseBulletNumber", 400)
Game.On("roundEnd", function()
    played = played + 1
    Game.Save("copy." .. copy .. "." .. played, played)
end)
local shown = 0
local go = false
Game.On("frame", function()
    -- Rounds begin once both windows are open: a window opening takes the
    -- keyboard focus from the other, which would pause a round in play.
    if not go then
        local signal = io.open("go")
        if signal then
            signal:close()
            go = true
        end
    end
    local round = Game.GetRound()
    local screen = round.screen
    if os.time() - shown >= 5 then
        shown = os.time()
        print("state " .. screen .. " time " .. round.time .. " paused " .. tostring(round.paused)
              .. " played " .. played)
        io.stdout:flush()
    end
    if go and (screen == "title" or screen == "fail") then
        if played >= 3 then
            Game.Quit()
        else
            Game.StartRound()
        end
    end
end)
LUA

COPY_A=""
COPY_B=""
stop_copies() {
    for pid in $COPY_A $COPY_B; do
        kill -9 "$pid" 2>/dev/null || true
    done
    e2e_cleanup
}
trap stop_copies EXIT

(cd "$WORK" && ZARVOK_TEST_COPY=a exec "$GAME" >"$WORK/a.out" 2>"$WORK/a.err") &
COPY_A=$!
(cd "$WORK" && ZARVOK_TEST_COPY=b exec "$GAME" >"$WORK/b.out" 2>"$WORK/b.err") &
COPY_B=$!
# Both draw their title screens, then both start playing.
for i in $(seq 1 300); do
    grep -q "^state " "$WORK/a.out" 2>/dev/null && grep -q "^state " "$WORK/b.out" 2>/dev/null &&
        break
    sleep 0.1
done
touch "$WORK/go"

for i in $(seq 1 1800); do
    if ! kill -0 "$COPY_A" 2>/dev/null && ! kill -0 "$COPY_B" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
for name in a b; do
    pid=$COPY_A
    [ "$name" = b ] && pid=$COPY_B
    kill -0 "$pid" 2>/dev/null &&
        fail "copy $name did not end within 180 s: $(tail -n 5 "$WORK/$name.err") $(tail -n 3 "$WORK/$name.out")"
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "copy $name ended with status $status: $(tail -n 5 "$WORK/$name.err")"
    if grep -E "assertion failed|not saved|was not written|cannot be read" "$WORK/$name.err"; then
        fail "copy $name told of a problem with its saved data"
    fi
done
COPY_A=""
COPY_B=""

file=$(save_file)
[ -n "$file" ] || fail "no saved data was written"
[ "$(saved_number zarvok.rounds)" = "6" ] || fail "not every round is counted: $(cat "$file")"
for name in a b; do
    for round in 1 2 3; do
        [ "$(saved_number "copy.$name.$round")" = "$round" ] ||
            fail "copy $name's key of round $round is missing: $(cat "$file")"
    done
done
times=$(grep -P '^t\tzarvok\.top\t' "$file" | grep -oP '\["time"\]=\K[-0-9.e+]+' || true)
[ "$(echo "$times" | grep -c .)" = "6" ] || fail "the table does not hold the six rounds: $(cat "$file")"
best=$(saved_number zarvok.bestTime)
awk -v b="$best" -v t="$(echo "$times" | sort -g | tail -n 1)" 'BEGIN { exit !(b == t && b > 0) }' ||
    fail "the best time $best is not the best of both copies' rounds ($(echo $times))"
ls "$(dirname "$file")" | grep -q '\.bad-' && fail "saved data was set aside: $(ls "$(dirname "$file")")"
ls "$(dirname "$file")" | grep -q '\.tmp' && fail "a temporary file was left: $(ls "$(dirname "$file")")"
exit 0
