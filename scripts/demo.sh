#!/usr/bin/env bash
# Runs inside an X server: starts the game, begins a round with Space, saves a
# screenshot, then quits with Escape. Arguments: the game binary, the PNG path.
set -euo pipefail
GAME="$1"
SHOT="$2"
"$GAME" >/dev/null &
PID=$!
WIN=$(xdotool search --sync --name "." | head -n 1)
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 1
xdotool keydown space; sleep 0.1; xdotool keyup space
sleep 3
import -window root "$SHOT"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape
wait "$PID"
