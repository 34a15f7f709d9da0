# A virtual screen (source it): Xvfb on a free display number, 1920 x 1080 unless told otherwise,
# with the openbox window manager and a compositor (xcompmgr unless told otherwise).

display_pids=()

# display_start WORKDIR [WIDTHxHEIGHT [COMPOSITOR ARGUMENT...]]: starts the three, their output in
# WORKDIR, and exports DISPLAY. Prints why and answers 1 when one of them did not start.
display_start() {
  local work=$1 size=${2:-1920x1080} _
  local compositor=(xcompmgr)
  [ $# -gt 2 ] && compositor=("${@:3}")
  rm -f "$work/display"
  Xvfb -screen 0 "${size}x24" -nolisten tcp -noreset -displayfd 3 3>"$work/display" >"$work/xvfb.out" 2>&1 &
  display_pids+=($!)
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    cat "$work/xvfb.out" >&2
    echo "Xvfb did not start." >&2
    return 1
  fi
  export DISPLAY=":$(cat "$work/display")"
  openbox >"$work/openbox.out" 2>&1 &
  display_pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    cat "$work/openbox.out" >&2
    echo "openbox did not start." >&2
    return 1
  fi
  "${compositor[@]}" >"$work/compositor.out" 2>&1 &
  display_pids+=($!)
  sleep 0.5
  if ! kill -0 "${display_pids[-1]}" 2>/dev/null; then
    cat "$work/compositor.out" >&2
    echo "${compositor[0]} did not start." >&2
    return 1
  fi
}

# Stops what display_start started, the last first.
display_stop() {
  local i
  for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
    kill "${display_pids[i]}" 2>/dev/null && wait "${display_pids[i]}" 2>/dev/null || true
  done
  display_pids=()
}
