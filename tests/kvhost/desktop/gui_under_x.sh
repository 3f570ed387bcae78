#!/usr/bin/env bash
# kvhost gui on a real X server: Xvfb on a free display, the window driven
# with xdotool as a person would (clicks, Ctrl+click, a drag onto a folder, a
# typed comment, menus, dialogs answered by typing, the save question, Ctrl
# keys), captures of the real window (xwd) compared with the headless
# rendering of the same input, at zoom 1 and 2 and after resizing, and the
# saved libraries read back with kvhost list. Exits 77 (skipped) when the X
# tools are missing.
# usage: gui_under_x.sh BINDIR WORKDIR
set -uo pipefail
bin=$1
work=$2
for tool in Xvfb xdotool xwd convert compare; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup installs it)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"

. "$(dirname "$0")/x_session.sh"

"$bin/kvhost" demo "$work/demo" >/dev/null || fail "no sample library"
lib=$work/demo/sample.lib
cp "$lib" "$work/second.lib"

start_xvfb

desktop_kvhost gui --size 800x600 "$lib" >"$work/gui.out" 2>&1 &
gui=$!
window=$(timeout 20 xdotool search --sync --name '^H-PROJ' | head -1)
[ -n "$window" ] || fail "no desktop window"
sleep 0.5
# The desktop window is titled as the main window: after the library it shows.
title=$(xdotool getwindowname "$window")
[ "$title" = "H-PROJ - sample.lib" ] || fail "the desktop window is titled \"$title\""

# The input that the headless rendering below replays: a click on a row and
# Ctrl+click on another (on their names), a clip dragged by its picture onto a
# folder row, and a comment typed into a cell (a click elsewhere stores it).
steps="click 140,150; ctrl-click 140,250; drag 30,355,140,205; click 300,100; type Reel 7; click 140,100"
xdotool mousemove --window "$window" 140 150 click 1
sleep 0.2
xdotool keydown ctrl mousemove --window "$window" 140 250 click 1 keyup ctrl
sleep 0.2
xdotool mousemove --window "$window" 30 355 mousedown 1
for at in "50 330" "80 290" "110 240" "130 215" "140 205"; do
    sleep 0.05
    xdotool mousemove --window "$window" $at
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$window" 300 100 click 1
sleep 0.2
xdotool type --delay 20 "Reel 7"
xdotool mousemove --window "$window" 140 100 click 1
sleep 0.5
xwd -silent -id "$window" -out "$work/window.xwd" || fail "no capture of the window"
convert "xwd:$work/window.xwd" "$work/window.png" || fail "capture not converted"
"$bin/kvhost" gui --headless --size 800x600 --steps "$steps" --png "$work/headless.png" "$lib" \
    || fail "no headless rendering"
differing=$(compare -metric AE "$work/window.png" "$work/headless.png" "$work/difference.png" 2>&1)
[ "$differing" = "0" ] || fail "$differing pixels of the real window differ from the headless screen"
echo "the real window and the headless screen agree in every pixel"

# The desktop window made smaller: the screen and the main window follow it.
xdotool windowsize "$window" 640 480
sleep 0.5
xwd -silent -id "$window" -out "$work/resized.xwd" && convert "xwd:$work/resized.xwd" "$work/resized.png" || fail "no capture"
"$bin/kvhost" gui --headless --size 800x600 --steps "$steps; resize 640,480" \
    --png "$work/headless-resized.png" "$lib" || fail "no headless rendering"
differing=$(compare -metric AE "$work/resized.png" "$work/headless-resized.png" "$work/difference-resized.png" 2>&1)
[ "$differing" = "0" ] || fail "after resizing, $differing pixels differ from the headless screen"
echo "resized to 640x480, the window and the headless screen still agree"

# Idle: the process sleeps in the desktop's wait.
ticks() { awk '{print $14 + $15}' "/proc/$gui/stat"; }
before=$(ticks)
sleep 2
after=$(ticks)
echo "idle CPU over 2 s: $(( (after - before) * 1000 / $(getconf CLK_TCK) )) ms"

# File > Open Library...: the host's modal dialog, answered by typing a path and Enter.
xdotool mousemove --window "$window" 18 29 click 1
sleep 0.3
xdotool mousemove --window "$window" 40 64 click 1
sleep 0.5
xwd -silent -id "$window" -out "$work/dialog.xwd" && convert "xwd:$work/dialog.xwd" "$work/dialog.png"
# The name field has the focus first.
xdotool type --delay 20 "$work/second.lib"
xdotool key Return
sleep 1
grep -q . "$work/gui.out" && { cat "$work/gui.out"; }
xwd -silent -id "$window" -out "$work/opened.xwd" && convert "xwd:$work/opened.xwd" "$work/opened.png"

capture() { xwd -silent -id "$window" -out "$work/$1.xwd" && convert "xwd:$work/$1.xwd" "$work/$1.png"; }

# Window > New Folder in the library just opened: the name dialog, answered by typing.
xdotool mousemove --window "$window" 126 29 click 1
sleep 0.3
xdotool mousemove --window "$window" 140 64 click 1
sleep 0.5
capture name-dialog
xdotool type --delay 20 "Dailies"
xdotool key Return
sleep 0.5
capture new-folder

# File > Save As... (Alt+F, A) onto a file that exists: the host asks first; Escape (Cancel) keeps that file
# and the library stays unsaved (the quit below still asks about it).
echo "a file of the user's" >"$work/taken.lib"
xdotool key alt+f
sleep 0.3
xdotool key a
sleep 0.5
xdotool type --delay 20 "$work/taken.lib"
xdotool key Return
sleep 0.5
capture replace-question
xdotool key Escape
sleep 0.5
[ "$(cat "$work/taken.lib")" = "a file of the user's" ] || fail "Cancel at the replace question replaced the file"
capture after-replace-question
# The question's title bar, centred on the main window, is there, then gone.
at() { convert "$work/$1.png" -format "%[pixel:p{320,180}]" info:; }
title=$(convert xc:'rgb(0,0,128)' -format '%[pixel:p{0,0}]' info:)
[ "$(at replace-question)" = "$title" ] || fail "no question before the file was replaced (see replace-question.png)"
[ "$(at after-replace-question)" != "$title" ] || fail "the question stayed (see after-replace-question.png)"
echo "Save As onto an existing file asked first, and Cancel kept the file"

# Window > Options...: the window options dialog, centred on the 640 x 480
# main window; Largest is picture size 4, then OK.
xdotool mousemove --window "$window" 126 29 click 1
sleep 0.3
xdotool mousemove --window "$window" 140 48 click 1
sleep 0.5
capture options-dialog
xdotool mousemove --window "$window" 124 323 click 1
sleep 0.2
capture options-largest
xdotool mousemove --window "$window" 396 383 click 1
sleep 0.5
capture largest

# Quitting asks about the unsaved change; Escape (Cancel) keeps everything open.
xdotool key ctrl+q
sleep 0.5
capture question
xdotool key Escape
sleep 0.5
kill -0 "$gui" 2>/dev/null || fail "Cancel did not keep kvhost gui open"
# Asked again, Enter (Yes) saves each library asked about, and kvhost quits.
xdotool key ctrl+q
for _ in 1 2 3; do
    sleep 0.5
    kill -0 "$gui" 2>/dev/null || break
    xdotool key Return
done
for _ in $(seq 50); do kill -0 "$gui" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gui" 2>/dev/null && { capture not-quit; fail "kvhost gui did not quit (see not-quit.png)"; }
wait "$gui"
status=$?
gui=0
[ "$status" = 0 ] || { cat "$work/gui.out"; fail "kvhost gui exited with $status"; }
"$bin/kvhost" list "$work/second.lib" >"$work/second.txt" || fail "the saved library does not list"
grep -q 'Dailies' "$work/second.txt" || { cat "$work/second.txt"; fail "the saved library has no folder Dailies"; }
grep -q $'^#view\t.*viewSize=4' "$work/second.txt" || { head -1 "$work/second.txt"; fail "picture size 4 was not saved"; }
echo "the new folder and picture size 4 were saved when quitting"
"$bin/kvhost" list "$lib" >"$work/list.txt" || fail "the library no longer lists"
grep -q $'^0\tclip\tambience\t.*Room toneReel 7' "$work/list.txt" || { cat "$work/list.txt"; fail "the typed comment was not saved"; }
grep -q $'^1\tclip\tposter' "$work/list.txt" || { cat "$work/list.txt"; fail "the dragged clip is not in the folder"; }
echo "the dragged clip and the typed comment were saved"

# Zoomed by 2: every screen pixel is a square of 2 x 2 on the desktop.
desktop_kvhost gui --size 400x320 --zoom 2 "$lib" >"$work/zoom.out" 2>&1 &
gui=$!
window=$(timeout 20 xdotool search --sync --name '^H-PROJ' | head -1)
[ -n "$window" ] || fail "no zoomed window"
sleep 0.5
xdotool mousemove --window "$window" 600 300 click 1
sleep 0.5
xwd -silent -id "$window" -out "$work/zoomed.xwd" && convert "xwd:$work/zoomed.xwd" "$work/zoomed.png" || fail "no capture"
"$bin/kvhost" gui --headless --size 400x320 --steps "click 300,150" --png "$work/headless-small.png" "$lib" || fail "no rendering"
convert "$work/headless-small.png" -scale 200% "$work/headless-zoomed.png"
differing=$(compare -metric AE "$work/zoomed.png" "$work/headless-zoomed.png" "$work/difference-zoomed.png" 2>&1)
[ "$differing" = "0" ] || fail "zoomed, $differing pixels differ from the headless screen scaled by 2"
echo "zoomed by 2, the window is the headless screen scaled by 2"
# The menus from the keyboard: a click on a row's name (which closes the
# comment cell opened above), Alt+E opens Edit, A chooses Select All; then Alt
# alone lights File's title, Down opens it with its first item lit, and
# Escape twice leave the bar as it was.
pixel() { convert "$work/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
xdotool mousemove --window "$window" 280 300 click 1
sleep 0.3
xdotool key alt+e
sleep 0.3
xdotool key a
sleep 0.3
xdotool key alt
sleep 0.3
capture alt-lit
xdotool key Down
sleep 0.3
capture file-open
xdotool key Escape Escape
sleep 0.5
# File's title at screen (7,24), the popup's first row at (9,44); each a 2 x 2 square here.
navy=$(convert xc:'rgb(0,0,128)' -format '%[pixel:p{0,0}]' info:)
[ "$(pixel alt-lit 14 48)" = "$navy" ] || fail "Alt did not light File's title (see alt-lit.png)"
[ "$(pixel alt-lit 18 88)" != "$navy" ] || fail "Alt alone opened a popup (see alt-lit.png)"
[ "$(pixel file-open 18 88)" = "$navy" ] || fail "Down did not open File with its first item lit (see file-open.png)"
xwd -silent -id "$window" -out "$work/keys.xwd" && convert "xwd:$work/keys.xwd" "$work/keys.png" || fail "no capture"
"$bin/kvhost" gui --headless --size 400x320 --steps "click 300,150; click 140,150" --png "$work/headless-row.png" "$lib" \
    || fail "no rendering"
"$bin/kvhost" gui --headless --size 400x320 \
    --steps "click 300,150; click 140,150; key alt+e; key a; key alt; key down; key escape; key escape" \
    --png "$work/headless-keys.png" "$lib" || fail "no rendering"
convert "$work/headless-keys.png" -scale 200% "$work/headless-keys-zoomed.png"
differing=$(compare -metric AE "$work/keys.png" "$work/headless-keys-zoomed.png" "$work/difference-keys.png" 2>&1)
[ "$differing" = "0" ] || fail "after Alt+E, A, $differing pixels differ from the headless screen"
cmp -s "$work/headless-keys.png" "$work/headless-row.png" && fail "Select All from the keys changed nothing"
echo "Alt+E, A selected every row, as the headless screen shows"
# The comment cell closed above counts as a change: quitting asks, and Enter (Yes) saves.
xdotool key ctrl+q
for _ in 1 2 3; do
    sleep 0.5
    kill -0 "$gui" 2>/dev/null || break
    xdotool key Return
done
for _ in $(seq 50); do kill -0 "$gui" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gui" 2>/dev/null && { capture not-quit-zoomed; fail "the zoomed kvhost gui did not quit"; }
wait "$gui" || fail "the zoomed kvhost gui did not quit cleanly"
gui=0
grep -q 'city-night' "$work/list.txt" || fail "the library lost its entries"
echo "ok"
