# Sourced: a private Xvfb display for headless runs and end-to-end tests.

# brassleaf_start_xvfb: starts a private Xvfb and exports DISPLAY for it. The server picks
# a free display number itself (-displayfd) and writes it out once it listens: a number
# chosen beforehand by looking for lock files races with every other server that starts
# at the same moment, and the loser's clients end up on the winner's screen.
brassleaf_start_xvfb() {
  local dir n="" i
  dir="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-xvfb.XXXXXX")" || return 1
  BRASSLEAF_XVFB_DIR="$dir"
  : >"$dir/display"
  # -noreset: Xvfb otherwise resets whenever its last client leaves (every xdotool call
  # of a test), and a client that connects during the reset is dropped; Wine's desktop
  # process then fails to open the display and Brassleaf exits without a window.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$dir/display" </dev/null >"$dir/log" 2>&1 &
  BRASSLEAF_XVFB_PID=$!
  # read succeeds only on a whole line: the number and its newline.
  for i in $(seq 1 300); do
    read -r n <"$dir/display" && break
    n=""
    kill -0 "$BRASSLEAF_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! [[ "$n" =~ ^[0-9]+$ ]]; then
    _brassleaf_xvfb_failed "reported no display number"
    return 1
  fi
  export DISPLAY=":$n"
  # The display must be this server's: still running, holding the socket that clients
  # connect to, and answering with the screen it was given.
  if ! kill -0 "$BRASSLEAF_XVFB_PID" 2>/dev/null; then
    _brassleaf_xvfb_failed "exited after reporting display $DISPLAY"
    return 1
  fi
  if ! _brassleaf_xvfb_holds_socket "$BRASSLEAF_XVFB_PID" "$n"; then
    _brassleaf_xvfb_failed "does not hold the socket of display $DISPLAY"
    return 1
  fi
  if [ "$(timeout 10 xdotool getdisplaygeometry 2>&1)" != "1024 768" ]; then
    _brassleaf_xvfb_failed "does not answer on display $DISPLAY with a 1024x768 screen"
    return 1
  fi
  return 0
}

# _brassleaf_xvfb_holds_socket PID N: the listening socket of display N (the abstract one,
# which Linux clients try first, or else the one in /tmp/.X11-unix) is open in process PID.
_brassleaf_xvfb_holds_socket() {
  local pid="$1" n="$2" inode
  for inode in $(awk -v a="@/tmp/.X11-unix/X$n" -v f="/tmp/.X11-unix/X$n" \
                   '$6 == "01" && ($8 == a || $8 == f) { print $7 }' /proc/net/unix); do
    find "/proc/$pid/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . && return 0
  done
  return 1
}

_brassleaf_xvfb_failed() {
  echo "Xvfb (pid $BRASSLEAF_XVFB_PID) $1" >&2
  tail -n 5 "$BRASSLEAF_XVFB_DIR/log" >&2 2>/dev/null
  brassleaf_stop_xvfb
  unset DISPLAY
}

# brassleaf_stop_xvfb: stops the server that brassleaf_start_xvfb started, and no other.
brassleaf_stop_xvfb() {
  local pid="${BRASSLEAF_XVFB_PID:-}" i
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "Xvfb" ]; then
    kill "$pid" 2>/dev/null
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  [ -n "$pid" ] && wait "$pid" 2>/dev/null
  [ -n "${BRASSLEAF_XVFB_DIR:-}" ] && rm -rf "$BRASSLEAF_XVFB_DIR"
  unset BRASSLEAF_XVFB_PID BRASSLEAF_XVFB_DIR
  return 0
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
  work="$(mktemp -d "${TMPDIR:-/tmp}/brassleaf-e2e.XXXXXX")" || return 1
  BRASSLEAF_E2E_WORK="$work"
  # The prefix is named before anything can fail: the clean-up then stops this test's
  # wineserver, never the one of a prefix inherited from the caller (./test exports its
  # own), and waits for it to go before its folder does.
  export WINEPREFIX="$work/prefix"
  trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; brassleaf_stop_xvfb
        brassleaf_remove_server_folder "$WINEPREFIX"; rm -rf "$BRASSLEAF_E2E_WORK"' EXIT
  # The display first, so that every Wine process of the test, those that make the prefix
  # too, talks to this test's own server and never to a display inherited from outside.
  brassleaf_start_xvfb || return 1
  echo "display $DISPLAY (Xvfb pid $BRASSLEAF_XVFB_PID), prefix $WINEPREFIX"
  brassleaf_make_prefix "$work" desktop >/dev/null 2>&1 || { echo "no prefix"; return 1; }
  # A test may prepare the prefix (and the environment Brassleaf gets) before the start.
  if declare -F brassleaf_e2e_prepare >/dev/null; then
    brassleaf_e2e_prepare || { echo "preparing the prefix failed"; return 1; }
  fi
  # Wine's error lines and the exit code go to the log that a failed start shows.
  (cd "$work" && { WINEDEBUG=-all,err+all wine "$exe"; echo "wine exited with $?"; } </dev/null >"$work/wine.log" 2>&1 &)
  if ! brassleaf_wait_for_window "Brassleaf" 60; then
    echo "Brassleaf did not appear"
    _brassleaf_headless_report
    return 1
  fi
  sleep 2
}

# What a failed start leaves to look at: the X windows of the display, the Wine processes
# and what Wine printed.
_brassleaf_headless_report() {
  local w
  echo "windows on $DISPLAY:"
  for w in $(xdotool search --name . 2>/dev/null); do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  echo "processes of $WINEPREFIX:"
  for w in /proc/[0-9]*; do
    tr 2>/dev/null '\0' '\n' <"$w/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      echo "  $(ps -o pid=,stat=,etime=,args= -p "${w#/proc/}")"
  done
  echo "wine output:"
  tail -n 20 "$BRASSLEAF_E2E_WORK/wine.log" 2>/dev/null | sed 's/^/  /'
}
