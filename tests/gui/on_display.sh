#!/usr/bin/env bash
# Runs a command on a fresh virtual X display (1280 x 720, the smallest screen the program must fit) with a
# window manager, as on a racer's desktop: real mapping, activation and focus, platform xcb.
set -euo pipefail
if [ -z "${LW_ON_DISPLAY:-}" ]; then
  exec env LW_ON_DISPLAY=1 xvfb-run -a --server-args="-screen 0 1280x720x24 -nolisten tcp" "$0" "$@"
fi
unset QT_QPA_PLATFORM
wm=
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The window manager is up once it has claimed the screen.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
status=0
"$@" || status=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null
exit $status
