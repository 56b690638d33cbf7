#!/usr/bin/env bash
# Tests of the installed product, run the way users meet it: the prefix `cmake --install` lays out, an
# outside project built against it through find_package, and the Debian package cpack makes.
#
#   installed.sh CASE BUILD_DIR SOURCE_DIR WORK_DIR [BUILD_TYPE] [CXX_FLAGS]
#
# Every case works in WORK_DIR; the case `install` fills WORK_DIR/prefix, which the others use.
set -euo pipefail
case_name=$1 build=$2 source=$3 work=$4 build_type=${5:-Release} cxx_flags=${6:-}
prefix=$work/prefix
sample=$source/samples/drawing.plt

fail() { echo "FAIL: $*" >&2; exit 1; }

# The list of files an installation holds, relative to its prefix.
expected_files() {
  local config
  config=$(printf '%s' "${build_type:-noconfig}" | tr '[:upper:]' '[:lower:]')
  sed "s/{config}/$config/" "$source/tests/install/installed-files.txt" | sort
}

# Runs the program at $1 from a fresh working directory on the sample and checks it loaded the module from
# the module directory below $2 and wrote the same SVG as the program in the build tree.
import_sample_with() {
  local program=$1 root=$2 cwd
  cwd=$(mktemp -d "$work/cwd.XXXXXX")
  (cd "$cwd" && LD_DEBUG=files "$program" "$sample" -o drawing.svg) 2>"$cwd/ld.log" ||
    { grep -v '^ *[0-9]*:' "$cwd/ld.log" >&2 || true; fail "$program did not import the sample"; }
  grep -q "file=$root/[^ ]*/vk/libvkplotimport.so .*dynamically loaded" "$cwd/ld.log" ||
    fail "$program did not load the module below $root: $(grep 'libvkplotimport' "$cwd/ld.log" | head -1)"
  "$build/tools/plotimport" "$sample" -o "$cwd/reference.svg"
  cmp -s "$cwd/drawing.svg" "$cwd/reference.svg" || fail "$program wrote another SVG than the build tree's"
  rm -rf "$cwd"
}

case $case_name in
  install)
    rm -rf "$work" && mkdir -p "$work"
    cmake --install "$build" --prefix "$prefix" --config "$build_type" >/dev/null
    ;;

  file-list)
    diff -u <(expected_files) <(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) ||
      fail "the installed files differ from tests/install/installed-files.txt (- expected, + installed)"
    ;;

  program-elsewhere)
    # From another working directory, then from a copy of the prefix somewhere else and through a symbolic
    # link to it (the module check shows the copy loads its own module, not the one it was installed with).
    import_sample_with "$prefix/bin/plotimport" "$prefix"
    moved=$work/moved/elsewhere
    rm -rf "$work/moved" && mkdir -p "$work/moved"
    cp -a "$prefix" "$moved"
    import_sample_with "$moved/bin/plotimport" "$moved"
    ln -s "$moved/bin/plotimport" "$work/moved/plotimport-link"
    import_sample_with "$work/moved/plotimport-link" "$moved"
    version=$(sed -n 's/^project(vk VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    [ "$("$moved/bin/plotimport" --version)" = "plotimport $version" ] || fail "--version does not print $version"
    # Without its module the installed program says where it looked and fails; it does not fall back to the
    # build tree's module.
    rm "$moved/lib/vk/libvkplotimport.so"
    if (cd "$work/moved" && "$moved/bin/plotimport" "$sample" -o x.svg) 2>"$work/moved/err.log"; then
      fail "the program imported without its module"
    fi
    grep -q "$moved/bin/../lib/vk/libvkplotimport.so" "$work/moved/err.log" ||
      fail "the error does not name the module's place: $(cat "$work/moved/err.log")"
    rm -rf "$work/moved"
    ;;

  manual)
    # Every option --help lists is in the OPTIONS section of the installed manual page, which also has the
    # exit status and output formats.
    page=$prefix/share/man/man1/plotimport.1
    text=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g')
    options=$("$prefix/bin/plotimport" --help |
              sed -n 's/^ \{1,\}\(-[^ ]*\).*/\1/p' | tr ',' '\n' | grep '^-' | sort -u)
    [ -n "$options" ] || fail "no options found in --help"
    for option in $options; do
      grep -qe "$option\\b" <<<"$text" || fail "the manual page lacks $option"
    done
    for section in 'EXIT STATUS' 'OUTPUT FORMATS' OPTIONS; do
      grep -q "^\.SH \"\{0,1\}$section" "$page" || fail "the manual page has no section $section"
    done
    ;;

  find-package)
    # An outside project finds the installed package (and only it: the source tree is not on its path).
    consumer=$work/consumer
    rm -rf "$consumer"
    cmake -S "$source/tests/install/consumer" -B "$consumer" -DCMAKE_PREFIX_PATH="$prefix" \
          -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="$cxx_flags" \
          -DCONSUMER_SOURCE="$source/tests/consumer/project/main.cpp" >/dev/null
    grep -qx "vk_DIR:PATH=$prefix/lib/cmake/vk" "$consumer/CMakeCache.txt" || fail "vk was not found in $prefix"
    cmake --build "$consumer" >/dev/null
    "$consumer/consumer"
    ;;

  package)
    # The Debian package: built by cpack, its dependencies the C++ runtime and the C library only (plus the
    # sanitizer runtimes in a sanitizer build), its files the installed ones below /usr, and the program in
    # it runs unpacked in a temporary root.
    out=$work/deb
    rm -rf "$out" && mkdir -p "$out"
    (cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null)
    debs=("$out"/vk_*_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single vk_<version>_<arch>.deb"
    deb=${debs[0]}
    version=$(sed -n 's/^project(vk VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    [ "$(basename "$deb")" = "vk_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $deb"
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort)
    allowed='^(libc6|libgcc-s1|libstdc\+\+6)$'
    [[ $cxx_flags == *-fsanitize* ]] && allowed='^(libc6|libgcc-s1|libstdc\+\+6|libasan[0-9]+|libubsan[0-9]+)$'
    grep -Evq "$allowed" <<<"$depends" && fail "unexpected dependencies: $(tr '\n' ' ' <<<"$depends")"
    for needed in libc6 libgcc-s1 libstdc++6; do
      grep -qx "$needed" <<<"$depends" || fail "the package does not depend on $needed"
    done
    diff -u <(expected_files | sed 's|^|usr/|') \
            <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) ||
      fail "the package's files differ from the installed ones (- expected, + packaged)"
    dpkg-deb -x "$deb" "$out/root"
    import_sample_with "$out/root/usr/bin/plotimport" "$out/root/usr"
    rm -rf "$out"
    ;;

  *) fail "no case $case_name" ;;
esac
