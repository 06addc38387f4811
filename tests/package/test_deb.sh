#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no error, no warning) and its AppStream
# file with appstreamcli, installs it, starts the installed clock under Xvfb, removes it.
# Needs root (dpkg); skipped otherwise.
set -euo pipefail
build="$1"
if [[ $(id -u) -ne 0 ]]; then echo "not root: skipped"; exit 77; fi
if dpkg-query -W orvanta >/dev/null 2>&1; then echo "orvanta already installed: skipped"; exit 77; fi

work=$(mktemp -d)
cleanup() {
  [[ -n "${clock:-}" ]] && kill "$clock" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  dpkg -r orvanta >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/orvanta_*.deb)
# Errors and warnings fail; lintian's notes and pedantic tags do not.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
  || { echo "lintian:"; cat "$work/lintian.log"; exit 1; }
grep -E '^[EW]: ' "$work/lintian.log" && { echo "lintian reports the above"; exit 1; }
# The program in the package is stripped; the build keeps the debug information.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/orvanta >"$work/orvanta.bin"
if readelf -S "$work/orvanta.bin" | grep -q '\.debug_info'; then echo "installed program is not stripped"; exit 1; fi
readelf -S "$build/orvanta.debug" | grep -q '\.debug_info' || { echo "no split debug information"; exit 1; }
# The sound library is loaded at the first bell, so no linker scan finds it: the package names it.
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-mixer-2.0-0' || { echo "package does not depend on SDL2_mixer"; exit 1; }
dpkg -i "$deb" >/dev/null
for f in /usr/bin/orvanta /usr/libexec/orvanta/orvanta-bell /usr/share/orvanta/Mask.bmp /usr/share/orvanta/Skins /usr/share/applications/org.quenlis.Orvanta.desktop \
         /usr/share/icons/hicolor/16x16/apps/orvanta.png /usr/share/icons/hicolor/256x256/apps/orvanta.png \
         /usr/share/man/man1/orvanta.1.gz /usr/share/doc/orvanta/copyright /usr/share/doc/orvanta/changelog.gz \
         /usr/share/metainfo/org.quenlis.Orvanta.metainfo.xml; do
  [[ -e "$f" ]] || { echo "missing after install: $f"; exit 1; }
done
ls /usr/share/orvanta/*.lang >/dev/null
appstreamcli validate --no-net --pedantic /usr/share/metainfo/org.quenlis.Orvanta.metainfo.xml >"$work/appstream.log" 2>&1 \
  || { echo "appstreamcli:"; cat "$work/appstream.log"; exit 1; }
[[ $(orvanta --version) == "Orvanta "* ]] || { echo "installed orvanta --version: $(orvanta --version)"; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp -wr 2>/dev/null)
xvfb=$!
read -r display <&3
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
orvanta >"$work/clock.log" 2>&1 &
clock=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Orvanta$' >/dev/null 2>&1 && break
  sleep 0.2
done
xdotool search --onlyvisible --name '^Orvanta$' >/dev/null || { echo "installed clock shows no window"; cat "$work/clock.log"; exit 1; }
kill "$clock"; wait "$clock" 2>/dev/null || true; clock=""

dpkg -r orvanta >/dev/null
[[ ! -e /usr/bin/orvanta && ! -e /usr/libexec/orvanta && ! -e /usr/share/orvanta ]] || { echo "files left after removal"; exit 1; }
echo "1 passed, 0 failed"
