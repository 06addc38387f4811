# Shared by the figure scripts of bench/: sourced, not run.

# CPU nanoseconds of every thread of a process (schedstat), finer than the 10 ms of /proc/PID/stat.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns}'; }

# Each thread of a process as "TID COUNT", COUNT its voluntary context switches so far: each
# time it slept until a timer, an event or a lock woke it.
thread_wakeups() {
  grep -H '^voluntary_ctxt_switches:' /proc/"$1"/task/*/status 2>/dev/null | awk -F'[/:]' '{print $5, $NF + 0}'
}
# Wake-ups between two lists of thread_wakeups ($1 earlier, $2 later): a thread started in between
# counts from zero, one that ended in between loses only its wake-ups since $1.
wakeups_between() {
  awk 'NR == FNR {before[$1] = $2; next} {n += $2 - before[$1]} END {printf "%d", n}' <(echo "$1") <(echo "$2")
}

# Replaces what README.md holds between "<!-- $2: begin -->" and "<!-- $2: end -->" with the file $3.
# $1 = README.md
write_readme_section() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
readme, name, figures = sys.argv[1], sys.argv[2], open(sys.argv[3]).read()
text = open(readme).read()
begin, end = f"<!-- {name}: begin -->\n", f"<!-- {name}: end -->"
a, b = text.index(begin) + len(begin), text.index(end)
open(readme, "w").write(text[:a] + figures + text[b:])
PY
  echo "README.md updated" >&2
}
