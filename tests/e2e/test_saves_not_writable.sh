#!/usr/bin/env bash
# Saved data that cannot be written for a while, because its folder is
# read-only (a read-only mount) or because another copy of the game holds its
# lock from before the start: the kept records and choices are read and shown
# at once all the same; a round and a script's save made meanwhile are kept
# and written as soon as the store can be written again, while the game still
# runs.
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

# A first run makes the store.
(cd "$WORK" && ZARVOK_TEST_SEED=1 exec "$GAME" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
GAME_PID=$!
wait_exit 30
store=$(save_file)
[ -n "$store" ] || fail "the first run made no store"
saves=$(dirname "$store")
HOLDER=""
finish() {
    umount "$saves" 2>/dev/null || true
    touch "$WORK/release"
    [ -n "$HOLDER" ] && wait "$HOLDER" 2>/dev/null || true
    e2e_cleanup
}
trap finish EXIT

# Makes the store unwritable in the way $1 names; false when it cannot here.
block() {
    case "$1" in
        read-only)
            # As root a folder's mode does not stop writes: a read-only bind
            # mount does.
            mount --bind "$saves" "$saves" 2>/dev/null || return 1
            mount -o remount,ro,bind "$saves" || fail "the saves folder cannot be made read-only"
            if touch "$saves/probe" 2>/dev/null; then
                fail "the saves folder is still writable"
            fi
            ;;
        locked)
            rm -f "$WORK/held" "$WORK/release"
            flock -x "$store.lock" -c "touch '$WORK/held'; while [ ! -e '$WORK/release' ]; do sleep 0.1; done" &
            HOLDER=$!
            for i in $(seq 1 50); do
                [ -e "$WORK/held" ] && return 0
                sleep 0.1
            done
            fail "the lock was not taken"
            ;;
    esac
}

unblock() {
    case "$1" in
        read-only) umount "$saves" ;;
        locked)
            touch "$WORK/release"
            wait "$HOLDER"
            HOLDER=""
            ;;
    esac
}

for obstacle in read-only locked; do
    printf 'zarvok-save 2\nn\tzarvok.bestTime\t42.5\nn\tzarvok.mostPackets\t3\nn\tzarvok.rounds\t7\nn\tzarvok.musicVolume\t30\nn\tzarvok.soundVolume\t60\nb\tzarvok.muted\ttrue\n' >"$store"
    rm -f "$WORK/go" "$WORK/zarvok.log"
    if ! block "$obstacle"; then
        echo "$obstacle: skipped (no bind mount here)"
        continue
    fi
    start_game
    for i in $(seq 1 100); do
        grep -q "^kept music" "$WORK/stdout.txt" && break
        sleep 0.1
    done
    grep -qxF "kept best 42.5 rounds 7" "$WORK/stdout.txt" ||
        fail "$obstacle: the kept records were not read: $(grep '^kept' "$WORK/stdout.txt")"
    grep -qxF "kept music 30 effects 60 muted true" "$WORK/stdout.txt" ||
        fail "$obstacle: the kept choices were not read: $(grep '^kept' "$WORK/stdout.txt")"
    if [ "$obstacle" = "read-only" ]; then
        grep -qF "can be read but not written now (the folder is read-only)" "$WORK/stderr.txt" ||
            fail "the read-only folder was not told: $(cat "$WORK/stderr.txt")"
    fi

    # A round ends while the store cannot be written: not saved.
    touch "$WORK/go"
    for i in $(seq 1 300); do
        grep -qxF "round ended" "$WORK/stdout.txt" && break
        sleep 0.1
    done
    grep -qxF "round ended" "$WORK/stdout.txt" || fail "$obstacle: the round did not end"
    for i in $(seq 1 50); do
        grep -qF "the records were not saved" "$WORK/stderr.txt" && break
        sleep 0.1
    done
    grep -qF "the records were not saved" "$WORK/stderr.txt" ||
        fail "$obstacle: the unsaved round was not told"
    [ "$(saved_number zarvok.rounds)" = "7" ] || fail "$obstacle: the store changed"

    # Writable again: the round and the script's save are written while the
    # game runs.
    unblock "$obstacle"
    for i in $(seq 1 100); do
        [ "$(saved_number zarvok.rounds)" = "8" ] && [ "$(saved_number during)" = "1" ] && break
        sleep 0.1
    done
    [ "$(saved_number zarvok.rounds)" = "8" ] ||
        fail "$obstacle: the round was not written once the store could be"
    [ "$(saved_number during)" = "1" ] ||
        fail "$obstacle: the script's save was not written once the store could be"
    [ "$(saved_number zarvok.musicVolume)" = "30" ] || fail "$obstacle: a kept choice was lost"
    quit_game
    [ "$(saved_number zarvok.rounds)" = "8" ] || fail "$obstacle: the round was written twice"
done
echo "saves that cannot be written: all checks passed"
