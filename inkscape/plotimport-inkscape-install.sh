#!/bin/sh
# Makes one user's Inkscape open plot files (.plt, .hpg, .hpgl, .gpgl) through plotimport: copies the
# extension files into the profile's extensions folder with the absolute path of plotimport written in, so
# they run this plotimport whatever PATH holds. Extensions in a user's folder win over Inkscape's own, which
# is what lets .hpgl files come here instead of to Inkscape's stock importer.
set -eu

me=plotimport-inkscape-install

usage() {
    cat <<EOF
usage: $me [--plotimport PATH] [--profile DIR] [--uninstall]
  --plotimport PATH  the plotimport to run (default: the one installed beside this script)
  --profile DIR      the Inkscape profile folder (default: \$INKSCAPE_PROFILE_DIR, else
                     \${XDG_CONFIG_HOME:-\$HOME/.config}/inkscape); the files go to DIR/extensions
  --uninstall        remove the files this script installed
EOF
}

fail() {
    echo "$me: $*" >&2
    exit 1
}

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P)
plotimport=""
profile=""
uninstall=false
while [ $# -gt 0 ]; do
    case $1 in
        --plotimport) [ $# -ge 2 ] || fail "--plotimport needs a path"; plotimport=$2; shift 2 ;;
        --plotimport=*) plotimport=${1#*=}; shift ;;
        --profile) [ $# -ge 2 ] || fail "--profile needs a folder"; profile=$2; shift 2 ;;
        --profile=*) profile=${1#*=}; shift ;;
        --uninstall) uninstall=true; shift ;;
        -h | --help) usage; exit 0 ;;
        *) echo "$me: unknown argument: $1" >&2; usage >&2; exit 2 ;;
    esac
done

# The extension files: installed in share/vk/inkscape beside bin/, or beside this script in a build tree.
if [ -d "$here/../share/vk/inkscape" ]; then
    source_dir="$here/../share/vk/inkscape"
else
    source_dir="$here"
fi
set -- "$source_dir"/vk-plotimport-*.inx
[ -f "$1" ] || fail "no extension files in $source_dir"

if [ -z "$profile" ]; then
    if [ -n "${INKSCAPE_PROFILE_DIR:-}" ]; then
        profile=$INKSCAPE_PROFILE_DIR
    else
        [ -n "${XDG_CONFIG_HOME:-}" ] || [ -n "${HOME:-}" ] || fail "neither HOME nor XDG_CONFIG_HOME is set"
        profile=${XDG_CONFIG_HOME:-$HOME/.config}/inkscape
    fi
fi
target="$profile/extensions"

if $uninstall; then
    for inx in "$@"; do
        rm -f -- "$target/$(basename -- "$inx")"
    done
    echo "$me: removed the plot-file extensions from $target"
    exit 0
fi

if [ -z "$plotimport" ]; then
    for candidate in "$here/plotimport" "$here/../tools/plotimport"; do
        if [ -x "$candidate" ]; then
            plotimport=$candidate
            break
        fi
    done
    [ -n "$plotimport" ] || fail "no plotimport beside this script; give its path with --plotimport"
fi
[ -f "$plotimport" ] && [ -x "$plotimport" ] || fail "$plotimport: not an executable file"
case $plotimport in
    *'
'*) fail "the path of plotimport contains a line break" ;;
esac
plotimport="$(CDPATH='' cd -- "$(dirname -- "$plotimport")" && pwd -P)/$(basename -- "$plotimport")"

# The path goes into XML text: its markup characters are written as entities.
escaped=$(printf '%s\n' "$plotimport" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')
from='    <command location="path">plotimport</command>'

mkdir -p -- "$target"
for inx in "$@"; do
    name=$(basename -- "$inx")
    partial="$target/.$name.partial"
    found=false
    while IFS= read -r line; do
        if [ "$line" = "$from" ]; then
            printf '    <command location="absolute">%s</command>\n' "$escaped"
            found=true
        else
            printf '%s\n' "$line"
        fi
    done <"$inx" >"$partial"
    if ! $found; then
        rm -f -- "$partial"
        fail "$inx: no plotimport command to replace"
    fi
    mv -f -- "$partial" "$target/$name"
done
echo "$me: Inkscape opens plot files with $plotimport (extensions in $target; restart Inkscape to use them)"
