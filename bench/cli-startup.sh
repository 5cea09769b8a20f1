#!/usr/bin/env bash
# Start-up of varsolo-cli, two builds side by side: the shared libraries each links (ldd) and
# loads for `run --help` (the loader's own trace), and the wall time of `run` on a tiny run (one
# trial of one position, so that nearly all of it is starting and ending the process). The runs
# alternate between the two programs, the first of each pair changing every time, so that a
# busy machine slows both alike; medians and their ratio are printed. `chart` on the same run is
# timed the same way: it now starts a second program, varsolo-chart, which must sit beside AFTER.
# Usage: bench/cli-startup.sh BEFORE_CLI AFTER_CLI [RUNS]   (RUNS: each, default 30)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
before=${1:?usage: cli-startup.sh BEFORE_CLI AFTER_CLI [RUNS]}
after=${2:?usage: cli-startup.sh BEFORE_CLI AFTER_CLI [RUNS]}
runs=${3:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/varsolo-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# The coin-flip sample cut to one trial of one position.
sed -e 's/^Trials=.*/Trials=1/' -e 's/^Trades=.*/Trades=1/' "$src/samples/static-coin-flip.ini" \
  >"$work/tiny.ini"
for cli in "$before" "$after"; do
  "$cli" run "$work/tiny.ini" >/dev/null || { echo "cli-startup: $cli run failed" >&2; exit 1; }
  "$cli" chart "$work/tiny.ini" --chart Equity --out "$work/equity.png" >/dev/null 2>&1 ||
    { echo "cli-startup: $cli chart failed" >&2; exit 1; }
done

loaded() { LD_DEBUG=libs "$1" run --help 2>&1 >/dev/null | grep -c 'calling init:'; }
qt() { LD_DEBUG=libs "$1" run --help 2>&1 >/dev/null | sed -n 's|.*calling init: .*/\(libQt6[A-Za-z]*\).*|\1|p' |
  sort | tr '\n' ' '; }

# Microseconds of one command, from bash's own clock (no process of its own): CLI COMMAND ARGS...
elapsed() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local t1=$EPOCHREALTIME
  echo "$((${t1/./} - ${t0/./}))"
}
# The median of RUNS alternating pairs, in milliseconds: NAME COMMAND ARGS... (without the CLI).
compare() {
  local name=$1
  shift
  : >"$work/$name.before"
  : >"$work/$name.after"
  for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then
      elapsed "$before" "$@" >>"$work/$name.before"
      elapsed "$after" "$@" >>"$work/$name.after"
    else
      elapsed "$after" "$@" >>"$work/$name.after"
      elapsed "$before" "$@" >>"$work/$name.before"
    fi
  done
}
median() {
  sort -n "$1" | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}
row() {
  local b a
  b=$(median "$work/$2.before")
  a=$(median "$work/$2.after")
  printf '%-32s %10s %10s %8s\n' "$1" "$b" "$a" "$(awk -v b="$b" -v a="$a" 'BEGIN { printf "%.2f x", b / a }')"
}
compare run run "$work/tiny.ini"
compare chart chart "$work/tiny.ini" --chart Equity --out "$work/equity.png"

printf '%-32s %10s %10s %8s\n' "" before after "b / a"
printf '%-32s %10s %10s\n' "ldd lines" "$(ldd "$before" | wc -l)" "$(ldd "$after" | wc -l)"
printf '%-32s %10s %10s\n' "libraries loaded (run --help)" "$(loaded "$before")" "$(loaded "$after")"
row "run, 1 x 1, median ms" run
row "chart Equity, 1 x 1, median ms" chart
echo "($runs runs each, alternating)"
echo "Qt libraries, before: $(qt "$before")"
echo "Qt libraries, after:  $(qt "$after")"
