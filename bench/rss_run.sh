#!/usr/bin/env bash
# Runs the real clock on an Xvfb of its own for a while and samples its resident memory
# (VmRSS of /proc/PID/status) every few seconds, to show it stays flat over a long run.
# The clock runs the animated Orrery skin with the information window shown and chimes
# every five minutes, in a settings folder of its own.
# Usage: bench/rss_run.sh path/to/orvanta [seconds, default 600] [interval, default 10]
# RSS_SCREENSHOT=file.png keeps a screenshot taken 20 s in.
set -euo pipefail
prog="$(realpath "${1:?usage: bench/rss_run.sh path/to/orvanta [seconds] [interval]}")"
seconds="${2:-600}"
every="${3:-10}"
work="$(mktemp -d)"
cleanup() {
  [[ -n "${clock:-}" ]] && kill "$clock" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 -u "$fd" display
export DISPLAY=":$display" HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/Quenlis"
cat >"$XDG_CONFIG_HOME/Quenlis/Orvanta.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Quenlis\Orvanta]
"Skin"="Orrery"
"InfoSet"=dword:00000001
"Sounds"=dword:00000002
"Main21"=dword:00000000
"Main25"=dword:00000001
REG

"$prog" >"$work/clock.log" 2>&1 &
clock=$!
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
start=""; max=0; last=0
echo "seconds clock_rss_kb xvfb_rss_kb"
for ((t = 0; t <= seconds; t += every)); do
  ((t > 0)) && sleep "$every"
  kill -0 "$clock" 2>/dev/null || { echo "the clock ended early" >&2; cat "$work/clock.log" >&2; exit 1; }
  r=$(rss "$clock"); x=$(rss "$xvfb")
  [[ -z "$start" && $t -ge 10 ]] && start=$r  # after start-up settles
  ((r > max)) && max=$r
  last=$r
  echo "$t $r $x"
  # What was measured: a screenshot once start-up has settled, when asked for.
  if ((t == 20)) && [[ -n "${RSS_SCREENSHOT:-}" ]]; then import -window root "$RSS_SCREENSHOT"; fi
done
echo "clock VmRSS: at 10 s ${start} kB, at end ${last} kB, max ${max} kB, growth $((last - start)) kB"
