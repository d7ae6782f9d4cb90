#!/usr/bin/env bash
# cmake --install of this build into an empty prefix: exactly the expected
# files, PNG icons of their nominal size, a desktop entry and AppStream
# metadata that validate, the file kinds the desktop then hands to lx742, and
# a monitor service that systemd takes for a port named by id.
# Usage: InstallTest.sh BUILD_DIR CMAKE FIXTURES_DIR
set -euo pipefail
build="$1"
cmake="$2"
fixtures="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256)
expected=(
  bin/lx742
  bin/lx742-meter-sim
  bin/lx742-cli
  lib/systemd/system/lx742-monitor@.service
  share/applications/lx742.desktop
  share/icons/hicolor/scalable/apps/lx742.svg
  share/lx742/LX742Help.htm
  share/lx742/template/graph.ghf
  share/metainfo/io.github.lx742.LX742.metainfo.xml
  share/mime/packages/lx742.xml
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

# The service as systemd reads it, for the instance of a /dev/serial/by-id/
# name (its escaping holds backslashes) and as a template; hints fail it too.
# It names the program installed above.
units="$(mktemp -d)"
trap 'rm -rf "$prefix" "$units"' EXIT
unit="$prefix/lib/systemd/system/lx742-monitor@.service"
if ! grep -q "^ExecStart=$prefix/bin/lx742-cli monitor --port %f " "$unit"; then
  echo "$unit does not run $prefix/bin/lx742-cli monitor" >&2
  status=1
fi
if command -v systemd-analyze >/dev/null && command -v systemd-escape >/dev/null; then
  instance=$(systemd-escape --path --template=lx742-monitor@.service \
    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0)
  cp "$unit" "$units/"
  cp "$unit" "$units/$instance"
  for u in "$units/lx742-monitor@.service" "$units/$instance"; do
    if ! said=$(systemd-analyze verify "$u" 2>&1) || [ -n "$said" ]; then
      echo "systemd-analyze verify $(basename "$u"):" >&2
      echo "$said" >&2
      status=1
    fi
  done
else
  echo "systemd-analyze is not installed: lx742-monitor@.service not verified" >&2
fi

# The file kinds, as a desktop sees them once the MIME and desktop databases
# are rebuilt (the package's triggers do that on install). xdg-mime asks gio
# on GNOME; elsewhere it may ask file(1), which knows nothing of them.
files="$(mktemp -d)"
trap 'rm -rf "$prefix" "$units" "$files"' EXIT
desktop() {
  env XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share" \
      XDG_CONFIG_HOME="$files/config" XDG_CURRENT_DESKTOP=GNOME "$@"
}
# Silent when the file kinds read well.
if ! said=$(desktop update-mime-database "$prefix/share/mime" 2>&1) || [ -n "$said" ]; then
  echo "$said" >&2
  status=1
fi
update-desktop-database "$prefix/share/applications"
cp "$fixtures/graph/two-points.ghf" "$files/noise.ghf"
cp "$fixtures/logger/one-set" "$files/night.rec"
printf '61.1\t12/31/2008\t14:05:09\tA\tF\t\r\n\t\t\t\t\t\r\n' >"$files/stored.CAP"
printf '\t\t\t\t\t\r\n\t\t\t\t\t\r\n' >"$files/empty.cap"
printf '72,4\t31.12.2008\t14:05:09\tC\tS\t\r\n' >"$files/comma.cap"
# A packet capture (pcap header) shares the extension and stays one.
printf '\xd4\xc3\xb2\xa1\x02\x00\x04\x00\0\0\0\0\0\0\0\0\xff\xff\0\0\x01\0\0\0' >"$files/packets.cap"
expect() { # FILE TYPE
  local got
  got=$(desktop xdg-mime query filetype "$files/$1")
  if [ "$got" != "$2" ]; then
    echo "xdg-mime sees $1 as $got, not $2" >&2
    status=1
  fi
}
expect noise.ghf application/x-lx742-graph
expect night.rec application/x-lx742-collection
expect stored.CAP text/x-lx742-capture
expect empty.cap text/x-lx742-capture
expect comma.cap text/x-lx742-capture
expect packets.cap application/vnd.tcpdump.pcap
for type in application/x-lx742-graph application/x-lx742-collection text/x-lx742-capture; do
  got=$(desktop xdg-mime query default "$type")
  if [ "$got" != lx742.desktop ]; then
    echo "xdg-mime opens $type with \"$got\", not lx742.desktop" >&2
    status=1
  fi
done
exit $status
