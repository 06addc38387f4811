#!/usr/bin/env bash
# Builds the Debian package, installs it, starts the installed clock under Xvfb, removes it.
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
# The sound library is loaded at the first bell, so no linker scan finds it: the package names it.
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-mixer-2.0-0' || { echo "package does not depend on SDL2_mixer"; exit 1; }
dpkg -i "$deb" >/dev/null
for f in /usr/bin/orvanta /usr/lib/orvanta/orvanta /usr/share/applications/orvanta.desktop \
         /usr/share/icons/hicolor/256x256/apps/orvanta.png; do
  [[ -e "$f" ]] || { echo "missing after install: $f"; exit 1; }
done
ls /usr/lib/orvanta/*.lang >/dev/null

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
[[ ! -e /usr/bin/orvanta && ! -e /usr/lib/orvanta/orvanta ]] || { echo "files left after removal"; exit 1; }
echo "1 passed, 0 failed"
