# Sourced by the scripts that drive kvhost gui on a real X server (they set
# bin and work first): fail, the clean-up of Xvfb and the desktop window on
# exit, Xvfb on a free display, and kvhost as the desktop runs it.
fail() { echo "FAIL: $*"; exit 1; }
xvfb=0 gui=0
cleanup() {
    [ "$gui" != 0 ] && kill "$gui" 2>/dev/null
    [ "$xvfb" != 0 ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor it is given.
start_xvfb() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 "$work/display")
}

# The desktop's libraries (D-Bus, the X drivers SDL loads) keep blocks for the
# life of the process; under the sanitizers leaks are looked for in the
# headless runs and in the unit tests instead.
desktop_kvhost() { ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" "$bin/kvhost" "$@"; }
