#!/usr/bin/env bash
# Saved data in a folder that cannot be written (a read-only mount): the kept
# records and choices are read and shown all the same; a round and a script's
# save made meanwhile are kept and written as soon as the folder can be
# written again, while the game still runs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_copy_resources
cat >>"$WORK/res_zarvok/scripts/load_res.lua" <<'LUA'

-- Added by the read-only saves test.
if os.getenv("ZARVOK_TEST_SEED") then
    Game.Save("seed", 1)
    Game.On("frame", function() Game.Quit() end)
else
    local records = Game.GetRecords()
    print("kept best " .. records.bestTime .. " rounds " .. records.rounds)
    print("kept music " .. Game.GetMusicVolume() .. " effects " .. Game.GetSoundVolume() ..
          " muted " .. tostring(Game.IsMuted()))
    Game.SetConfig("kBaseBulletNumber", 400)
    local started = false
    Game.On("frame", function()
        if not started and io.open("go") then
            started = true
            Game.Save("during", 1)
            Game.StartRound()
        end
    end)
    Game.On("roundEnd", function() print("round ended") end)
end
LUA

# A first run makes the store; it then holds kept records and choices.
(cd "$WORK" && ZARVOK_TEST_SEED=1 exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
wait_exit 30
store=$(save_file)
[ -n "$store" ] || fail "the first run made no store"
printf 'zarvok-save 2\nn\tzarvok.bestTime\t42.5\nn\tzarvok.mostPackets\t3\nn\tzarvok.rounds\t7\nn\tzarvok.musicVolume\t30\nn\tzarvok.soundVolume\t60\nb\tzarvok.muted\ttrue\n' >"$store"
saves=$(dirname "$store")

# The saves folder read-only, by a read-only bind mount (as root, a folder's
# mode does not stop writes).
if ! mount --bind "$saves" "$saves" 2>/dev/null; then
    echo "read-only saves: skipped (no bind mount here)"
    exit 0
fi
unmount() {
    umount "$saves" 2>/dev/null || true
    e2e_cleanup
}
trap unmount EXIT
mount -o remount,ro,bind "$saves" || fail "the saves folder cannot be made read-only"
touch "$saves/probe" 2>/dev/null && fail "the saves folder is still writable"

start_game
for i in $(seq 1 100); do
    grep -q "^kept music" "$WORK/stdout.txt" && break
    sleep 0.1
done
grep -qxF "kept best 42.5 rounds 7" "$WORK/stdout.txt" ||
    fail "the kept records were not read: $(grep '^kept' "$WORK/stdout.txt")"
grep -qxF "kept music 30 effects 60 muted true" "$WORK/stdout.txt" ||
    fail "the kept choices were not read: $(grep '^kept' "$WORK/stdout.txt")"
grep -qF "can be read but not written now (the folder is read-only)" "$WORK/stderr.txt" ||
    fail "the read-only folder was not told: $(cat "$WORK/stderr.txt")"

# A round ends while the folder is read-only: not saved, and why.
touch "$WORK/go"
for i in $(seq 1 300); do
    grep -qxF "round ended" "$WORK/stdout.txt" && break
    sleep 0.1
done
grep -qxF "round ended" "$WORK/stdout.txt" || fail "the round did not end"
sleep 1
grep -qF "the records were not saved" "$WORK/stderr.txt" || fail "the unsaved round was not told"
[ "$(saved_number zarvok.rounds)" = "7" ] || fail "the read-only store changed"

# Writable again: the round and the script's save are written while the game
# runs.
umount "$saves"
for i in $(seq 1 100); do
    [ "$(saved_number zarvok.rounds)" = "8" ] && [ "$(saved_number during)" = "1" ] && break
    sleep 0.1
done
[ "$(saved_number zarvok.rounds)" = "8" ] || fail "the round was not written once the folder could be"
[ "$(saved_number during)" = "1" ] || fail "the script's save was not written once the folder could be"
[ "$(saved_number zarvok.musicVolume)" = "30" ] || fail "a kept choice was lost"
quit_game
[ "$(saved_number zarvok.rounds)" = "8" ] || fail "the round was written twice"
echo "read-only saves: all checks passed"
