# Sourced: a private Xvfb display for headless runs and end-to-end tests.

# brassleaf_start_xvfb: starts Xvfb on a free display number and exports DISPLAY.
brassleaf_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    BRASSLEAF_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      sleep 0.1
    done
    kill "$BRASSLEAF_XVFB_PID" 2>/dev/null
  done
  echo "could not start Xvfb" >&2
  return 1
}

brassleaf_stop_xvfb() {
  [ -n "${BRASSLEAF_XVFB_PID:-}" ] && kill "$BRASSLEAF_XVFB_PID" 2>/dev/null
  wait "$BRASSLEAF_XVFB_PID" 2>/dev/null || true
}

# brassleaf_wait_for_window NAME SECONDS: waits until an X window of that name is mapped.
brassleaf_wait_for_window() {
  local name="$1" seconds="$2" i
  for i in $(seq 1 $((seconds * 10))); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# brassleaf_screenshot FILE: the whole virtual screen as a PNG.
brassleaf_screenshot() { /usr/bin/import -display "$DISPLAY" -window root "$1"; }

# brassleaf_start_headless EXE: a fresh Wine desktop prefix under a private Xvfb, with
# Brassleaf started in it and its window up; everything goes again when the shell exits.
brassleaf_start_headless() {
  local exe work
  exe="$(realpath "$1")"
  work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-e2e.XXXXXX")"
  BRASSLEAF_E2E_WORK="$work"
  trap 'wineserver -k 2>/dev/null; brassleaf_stop_xvfb; rm -rf "$BRASSLEAF_E2E_WORK"' EXIT
  brassleaf_make_prefix "$work" desktop >/dev/null 2>&1 || { echo "no prefix"; return 1; }
  brassleaf_start_xvfb || return 1
  (cd "$work" && wine "$exe" </dev/null >/dev/null 2>&1 &)
  brassleaf_wait_for_window "Brassleaf" 60 || { echo "Brassleaf did not appear"; return 1; }
  sleep 2
}

# brassleaf_create_first_account NAME: a first start asks for an account at once; answers
# the three creation dialogs like a person (types the name, keeps the offered ending
# balance 0.00 and today's date) and the notice after them, then waits for the title.
brassleaf_create_first_account() {
  local key
  xdotool type --delay 50 "$1"
  for key in 1 2 3 4; do
    sleep 1
    xdotool key Return
  done
  brassleaf_wait_for_window "Brassleaf - \\[$1\\]" 20 || { echo "the account $1 was not created"; return 1; }
  sleep 1
}
