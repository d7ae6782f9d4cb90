#!/usr/bin/env bash
# cmake --install of this build into an empty prefix: exactly the expected
# files, PNG icons of their nominal size, a desktop entry and AppStream
# metadata that validate.
# Usage: InstallTest.sh BUILD_DIR CMAKE
set -euo pipefail
build="$1"
cmake="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/lx742
  bin/lx742-meter-sim
  bin/lx742-cli
  share/applications/lx742.desktop
  share/icons/hicolor/scalable/apps/lx742.svg
  share/lx742/LX742Help.htm
  share/lx742/template/graph.ghf
  share/metainfo/io.github.lx742.LX742.metainfo.xml
)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/lx742.png")
done
status=0
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) \
             <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort); then
  echo "installed files differ from the expected ones (- expected, + installed)" >&2
  status=1
fi

# Width and height are the big-endian words at bytes 16 and 20 of a PNG.
for size in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/lx742.png"
  [ -f "$png" ] || continue
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "$w $h" != "$size $size" ]; then
    echo "$png is ${w}x${h}, not ${size}x${size}" >&2
    status=1
  fi
done

# Hints too: one about two main categories means the program shows twice in menus.
if ! said=$(desktop-file-validate "$prefix/share/applications/lx742.desktop" 2>&1) || [ -n "$said" ]; then
  echo "$said" >&2
  status=1
fi
appstreamcli validate --no-net \
  "$prefix/share/metainfo/io.github.lx742.LX742.metainfo.xml" >/dev/null || status=1
exit $status
