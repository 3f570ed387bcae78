#!/usr/bin/env bash
# kvhost gui on a real X server, where windows of other programs (and its own
# at quit) go away while a request to them is on its way: a program that asks
# for the clipboard kvhost owns and is gone before kvhost answers (kvhost is
# stopped meanwhile, so the question waits for it), then quitting with Ctrl+Q
# and No to the save question. kvhost keeps running after the first and ends
# with status 0 and no X error after the second. Exits 77 (skipped) when the
# X tools are missing.
# usage: x_errors_under_x.sh BINDIR WORKDIR
set -uo pipefail
bin=$1
work=$2
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup installs it)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"

. "$(dirname "$0")/x_session.sh"

"$bin/kvhost" demo "$work/demo" >/dev/null || fail "no sample library"
start_xvfb
export SDL_AUDIODRIVER=dummy

# Started as desktop_kvhost does, but as the job itself, so that the signals below reach kvhost.
ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" "$bin/kvhost" gui --size 800x600 \
    "$work/demo/sample.lib" >"$work/gui.out" 2>&1 &
gui=$!
window=$(timeout 20 xdotool search --sync --name '^H-PROJ' | head -1)
[ -n "$window" ] || fail "no desktop window"
sleep 0.5

# A clip copied: kvhost owns the clipboard.
xdotool mousemove --window "$window" 140 255 click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.5
[ -n "$(timeout 5 xclip -o -selection clipboard -t text/uri-list)" ] || fail "kvhost does not answer for the clipboard"

# Asked while kvhost is stopped; the asking program is gone when kvhost answers.
kill -STOP "$gui"
xclip -o -selection clipboard -t text/uri-list >/dev/null 2>&1 &
asker=$!
sleep 0.5
kill -KILL "$asker" 2>/dev/null
wait "$asker" 2>/dev/null
kill -CONT "$gui"
sleep 1
kill -0 "$gui" 2>/dev/null || { cat "$work/gui.out"; fail "kvhost ended when the program that asked for the clipboard was gone"; }
answer=$(timeout 5 xclip -o -selection clipboard -t text/uri-list | tr -d '\r')
[ "$answer" = "file://$work/demo/media/harbour.mp4" ] ||
    { cat "$work/gui.out"; fail "the clipboard no longer answers: \"$answer\""; }
echo "a clipboard question from a program that has gone is let pass"

# A change (a comment typed), then Ctrl+Q and No: kvhost ends cleanly, saving nothing.
cp "$work/demo/sample.lib" "$work/before.lib"
xdotool mousemove --window "$window" 300 100 click 1
xdotool type --delay 20 "Take 2"
xdotool mousemove --window "$window" 140 100 click 1
sleep 0.3
xdotool key ctrl+q
sleep 0.5
xdotool key alt+n
for _ in $(seq 50); do kill -0 "$gui" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gui" 2>/dev/null && fail "kvhost gui did not quit"
wait "$gui"
status=$?
gui=0
grep -q "X Error" "$work/gui.out" && { cat "$work/gui.out"; fail "the quit ended in an X error"; }
[ "$status" = 0 ] || { cat "$work/gui.out"; fail "kvhost gui exited with $status"; }
cmp -s "$work/before.lib" "$work/demo/sample.lib" || fail "No at the save question saved the library"
echo "Ctrl+Q and No quit with status 0 and no X error"
echo "ok"
