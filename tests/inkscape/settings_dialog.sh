#!/usr/bin/env bash
# The settings dialog in the real Inkscape on a virtual display: Inkscape shows "Plot file import settings",
# the answers given with the keyboard reach plotimport as its options, and Cancel imports nothing.
#
#   settings_dialog.sh INKSCAPE_DIR PLOTIMPORT SAMPLE WORK_DIR
#
# INKSCAPE_DIR holds the built extensions and their per-user install script. The settings types claim files
# by the pattern of their file dialog filter (".plt*"); a file whose name ends in that pattern reaches the
# settings type directly, as choosing its type in File > Import does, without driving the file dialog.
# Exits 77 (skipped) when Inkscape, xvfb-run or xdotool is missing.
set -euo pipefail
inx_dir=$1 plotimport=$2 sample=$3 work=$4

for tool in inkscape xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

# Inside the virtual display.
if [ "${VK_IN_XVFB:-}" != 1 ]; then
  rm -rf "$work" && mkdir -p "$work"
  VK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
       XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime INKSCAPE_PROFILE_DIR=$work/profile
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$INKSCAPE_PROFILE_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A stand-in for plotimport that keeps the options it was given.
cat >"$work/spy.sh" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >'$work/spy.args'
exec '$plotimport' "\$@"
EOF
chmod +x "$work/spy.sh"
"$inx_dir/plotimport-inkscape-install" --plotimport "$work/spy.sh" --profile "$INKSCAPE_PROFILE_DIR" >/dev/null
# No welcome screen.
cat >"$INKSCAPE_PROFILE_DIR/preferences.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<inkscape version="1" xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <group id="options"><group id="boot" enabled="0" /></group>
</inkscape>
EOF
file="$work/drawing.plt*"
cp "$sample" "$file"

inkscape_pid=""
stop_inkscape() {
  if [ -n "$inkscape_pid" ]; then
    kill "$inkscape_pid" 2>/dev/null || true
    wait "$inkscape_pid" 2>/dev/null || true
    inkscape_pid=""
  fi
}
trap stop_inkscape EXIT

# The id of the visible window named exactly $1, waiting up to 60 s.
wait_for_window() {
  local i id
  for i in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Opens the file, answers the dialog with the keys given, and waits for Inkscape to run the import or not.
answer_dialog() {
  rm -f "$work/spy.args"
  inkscape "$file" >"$work/inkscape.log" 2>&1 &
  inkscape_pid=$!
  local dialog
  dialog=$(wait_for_window "Plot file import settings") || fail "Inkscape showed no settings dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  "$@"
}

choose() {  # Tab to the next list, open it, go down $1 entries, take it
  xdotool key Tab space
  sleep 0.4
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
}

answer_ok() {
  choose 1  # step size: 0.1 mm, the entry after the default
  choose 1  # command language: HP-GL
  choose 2  # media: A4 portrait
  xdotool key Tab Tab space  # past "initialised" to "one layer per pen", ticked
  sleep 0.3
  xdotool key Tab Tab space  # past Cancel to OK
}

answer_dialog answer_ok
for i in $(seq 600); do [ -s "$work/spy.args" ] && break; sleep 0.1; done
expected=$(printf '%s\n' --step=0.1 --dialect=hpgl --media=a4-portrait --initialise=false --pen-layers=true --quiet=true --one-line-errors=true --svg-flavour=inkscape --output=- "$file")
[ "$(cat "$work/spy.args" 2>/dev/null)" = "$expected" ] ||
  fail "plotimport got other options: $(tr '\n' ' ' <"$work/spy.args" 2>/dev/null)"
wait_for_window "drawing.plt\\* - Inkscape" >/dev/null || fail "no window with the imported drawing"
stop_inkscape

answer_cancel() { xdotool key Escape; }
answer_dialog answer_cancel
for i in $(seq 600); do
  xdotool search --onlyvisible --name "^Plot file import settings\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Plot file import settings\$" >/dev/null 2>&1 && fail "the dialog stayed after Escape"
sleep 1
[ ! -e "$work/spy.args" ] || fail "plotimport ran after Cancel"
stop_inkscape
echo "settings dialog answered"
