#!/bin/sh
# Runs a test program on the X display of the environment with a window manager (openbox), as
# the programs run on a user's desktop: windows are placed, framed and activated by it.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.5
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
