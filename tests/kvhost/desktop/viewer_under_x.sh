#!/usr/bin/env bash
# kvhost gui on a real X server: the X clipboard (a copied clip read back as
# text/uri-list and as its listing line with xclip; files put there by xclip
# pasted in as clips, saved and listed, and as text into a comment editor;
# a comment editor's copied text read back as UTF-8 and as Latin-1),
# a file dropped on a folder's row by XDND (the xdnd_drop helper), then a double-click on a clip's picture opens the clip
# viewer, showing the clip's frame (the test picture's colour bars), and Space
# plays it. Exits 77 (skipped) when the X tools are missing.
# usage: viewer_under_x.sh BINDIR WORKDIR
set -uo pipefail
bin=$1
work=$2
for tool in Xvfb xdotool xwd convert xclip; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/setup installs it)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"

. "$(dirname "$0")/x_session.sh"

"$bin/kvhost" demo "$work/demo" >/dev/null || fail "no sample library"
start_xvfb
export SDL_AUDIODRIVER=dummy

desktop_kvhost gui --size 1024x720 "$work/demo/sample.lib" >"$work/gui.out" 2>&1 &
gui=$!
window=$(timeout 20 xdotool search --sync --name '^H-PROJ' | head -1)
[ -n "$window" ] || fail "no desktop window"
sleep 0.5
capture() { xwd -silent -id "$window" -out "$work/$1.xwd" && convert "xwd:$work/$1.xwd" "$work/$1.png"; }
# The pixel at X,Y of a capture as "R G B" (0 to 255).
pixel() { convert "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
red() { read -r r g b <<<"$(pixel "$1" "$2" "$3")"; [ "$r" -gt 200 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ]; }

# Copy: harbour (the fourth row) selected by a click on its name, Ctrl+C.
xdotool mousemove --window "$window" 140 255 click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.5
copied=$(timeout 5 xclip -o -selection clipboard -t text/uri-list | tr -d '\r')
[ "$copied" = "file://$work/demo/media/harbour.mp4" ] || fail "the clipboard has \"$copied\" as text/uri-list"
text=$(timeout 5 xclip -o -selection clipboard)
"$bin/kvhost" list "$work/demo/sample.lib" >"$work/listed.txt" || fail "the library does not list"
listed=$(grep -P '^0\tclip\tharbour\t' "$work/listed.txt")
[ -n "$listed" ] && [ "$text" = "$listed" ] || fail "the clipboard has \"$text\" as text, not kvhost list's \"$listed\""
echo "Copy put the clip's file and its listing line on the X clipboard"

# Paste: a file manager's copy of two files (one with a space, escaped; named to sort after
# the rows used below), then Ctrl+V and Ctrl+S.
cp "$work/demo/media/ambience.wav" "$work/zz room tone.wav"
cp "$work/demo/media/titles.avi" "$work/zz-extra.avi"
printf 'file://%s\r\nfile://%s\r\n' "${work// /%20}/zz%20room%20tone.wav" "${work// /%20}/zz-extra.avi" |
    xclip -i -selection clipboard -t text/uri-list
sleep 0.3
xdotool key ctrl+v
sleep 1
xdotool key ctrl+s
sleep 1
"$bin/kvhost" list "$work/demo/sample.lib" >"$work/pasted.txt" || fail "the library does not list after the paste"
grep -q "zz room tone.wav" "$work/pasted.txt" && grep -q "zz-extra.avi" "$work/pasted.txt" ||
    { cat "$work/pasted.txt"; fail "the pasted files are not in the saved library"; }
echo "Paste of a text/uri-list imported the files"

# In a comment editor (interview's third comment) Paste takes a copied file's path as text.
xdotool mousemove --window "$window" 630 300 click 1
sleep 0.3
printf 'file://%s\r\n' "${work// /%20}/zz-extra.avi" | xclip -i -selection clipboard -t text/uri-list
sleep 0.3
xdotool key ctrl+v
sleep 0.5
# And another program's plain text as it stands (poster's third comment).
xdotool mousemove --window "$window" 630 350 click 1
sleep 0.3
printf 'by the sea' | xclip -i -selection clipboard
sleep 0.3
xdotool key ctrl+v
sleep 0.5
xdotool mousemove --window "$window" 140 155 click 1
sleep 0.3
xdotool key ctrl+s
sleep 1
"$bin/kvhost" list "$work/demo/sample.lib" >"$work/commented.txt" || fail "the library does not list after the comment"
grep -qP "^0\tclip\tinterview\t.*\t$work/zz-extra.avi\$" "$work/commented.txt" ||
    { cat "$work/commented.txt"; fail "the editor did not paste the file's path into the comment"; }
grep -qP "^0\tclip\tposter\t.*\tby the sea\$" "$work/commented.txt" ||
    { cat "$work/commented.txt"; fail "the editor did not paste the text into the comment"; }
[ "$(wc -l <"$work/commented.txt")" = "$(wc -l <"$work/pasted.txt")" ] ||
    { cat "$work/commented.txt"; fail "Paste in the comment editor imported the file"; }
echo "Paste in a comment editor pasted a copied file's path and plain text"

# Copy in a comment editor offers its selected text: poster's third comment, with a word of
# Latin-1 and a character beyond it pasted after it, selected with Shift+Home.
xdotool mousemove --window "$window" 630 350 click 1
sleep 0.3
printf ' caf\xc3\xa9 \xe2\x98\x95' | xclip -i -selection clipboard
sleep 0.3
xdotool key ctrl+End ctrl+v
sleep 0.5
xdotool key shift+Home ctrl+c
sleep 0.5
targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS)
grep -qx 'text/plain;charset=utf-8' <<<"$targets" && ! grep -qx 'text/uri-list' <<<"$targets" ||
    fail "the copied comment is offered as: $targets"
utf8=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)
[ "$utf8" = "$(printf 'by the sea caf\xc3\xa9 \xe2\x98\x95')" ] || fail "the copied comment reads \"$utf8\" as UTF8_STRING"
plain=$(timeout 5 xclip -o -selection clipboard -t 'text/plain;charset=utf-8')
[ "$plain" = "$utf8" ] || fail "the copied comment reads \"$plain\" as text/plain;charset=utf-8"
latin1=$(timeout 5 xclip -o -selection clipboard -t STRING | od -An -tx1 | tr -d ' \n')
[ "$latin1" = "$(printf 'by the sea caf\xe9 ?' | od -An -tx1 | tr -d ' \n')" ] ||
    fail "the copied comment is $latin1 as STRING, not Latin-1"
# Cut takes the selection out as well: the comment is empty when the editor closes.
xdotool key shift+Home ctrl+x
sleep 0.5
cut=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)
[ "$cut" = "$utf8" ] || fail "the cut comment reads \"$cut\""
xdotool mousemove --window "$window" 140 155 click 1
sleep 0.3
echo "Copy and Cut in a comment editor put its text on the X clipboard: UTF-8, and Latin-1 as STRING"

# A file manager's drop on the Graphics folder's row: the file goes into that folder. The
# pointer was last seen over city-night's row; the drag's source holds it on its way.
cp "$work/demo/media/ambience.wav" "$work/dropped take.wav"
xdotool mousemove --window "$window" 140 155
sleep 0.3
timeout 10 "$bin/xdnd_drop" "$window" 140 205 "$work/dropped take.wav" || fail "the window did not take the dropped file"
sleep 1
capture dropped
xdotool key ctrl+s
sleep 1
"$bin/kvhost" list "$work/demo/sample.lib" >"$work/dropped.txt" || fail "the library does not list after the drop"
awk -F'\t' '$1 == 0 { folder = ($2 == "folder") ? $3 : "" } $3 == "dropped take" { print $1, folder }' \
    "$work/dropped.txt" | grep -qx "1 Graphics" || { cat "$work/dropped.txt"; fail "the dropped file is not in Graphics"; }
echo "a file dropped on a folder's row went into that folder"

capture before
red before 100 300 && fail "the red bar is there before the viewer opened"
# harbour, the fourth row: a double-click on its picture.
xdotool mousemove --window "$window" 30 255 click --repeat 2 --delay 80 1
sleep 1
capture viewer
red viewer 100 300 || fail "no viewer with the clip's frame at 100,300 ($(pixel viewer 100 300)); see viewer.png"
echo "the viewer shows the clip's frame"
xdotool key space
sleep 1.5
capture played
cmp -s "$work/viewer.png" "$work/played.png" && fail "Space did not play: the picture stayed the same"
echo "Space plays: the picture moved on"
kill "$gui"
wait "$gui" 2>/dev/null
gui=0
echo "ok"
