#!/usr/bin/env bash
# Checks the manual page of varsolo-cli against the program: every usage line the program
# prints appears word for word in the SYNOPSIS (and no other command there), every command has
# its entry under COMMANDS, and the options under OPTIONS are exactly those the usage and the
# commands' --help name.
# Usage: scripts/check-man-page.sh VARSOLO_CLI MANPAGE
set -euo pipefail
cli=${1:?usage: check-man-page.sh VARSOLO_CLI MANPAGE}
page=${2:?usage: check-man-page.sh VARSOLO_CLI MANPAGE}
command -v groff >/dev/null || { echo "check-man-page: groff is not installed" >&2; exit 1; }
export LC_ALL=C
bad=0
complain() { echo "check-man-page: $*" >&2; bad=1; }
squeeze() { sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//'; }

# The page as plain text on long lines, so that each synopsis entry stays on one line.
text=$(groff -man -Tascii -rLL=400n -P-cbou "$page")
section() { awk -v s="$1" '/^[A-Z][A-Z ]*$/ { on = ($0 == s); next } on' <<<"$text"; }

usage=$("$cli" --help)
mapfile -t usage_lines < <(grep '^  varsolo-cli ' <<<"$usage" | squeeze)
mapfile -t commands < <(printf '%s\n' "${usage_lines[@]}" | awk '{ print $2 }')
((${#commands[@]} > 0)) || { echo "check-man-page: no usage lines from $cli --help" >&2; exit 1; }
synopsis=$(section SYNOPSIS | squeeze | grep .)
for line in "${usage_lines[@]}"; do
  grep -qxF -- "$line" <<<"$synopsis" || complain "SYNOPSIS lacks \"$line\""
done
while read -r line; do
  [[ "$line" == "varsolo-cli [help|--help|-h]" ]] && continue
  printf '%s\n' "${usage_lines[@]}" | grep -qxF -- "$line" ||
    complain "SYNOPSIS has \"$line\", which the program does not print"
done <<<"$synopsis"

# Entries start at the section's indent; their text is indented further.
entries() { section "$1" | grep -E '^ {7}[^ ]' | awk '{ print $1 }' | tr -d ','; }
for c in "${commands[@]}"; do
  entries COMMANDS | grep -qxF -- "$c" || complain "COMMANDS lacks \"$c\""
done

options=$( { echo "$usage --help"; for c in "${commands[@]}"; do "$cli" "$c" --help 2>/dev/null || true; done; } |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
documented=$(entries OPTIONS | grep -E -- '^--' | sort -u)
while read -r o; do
  grep -qxF -- "$o" <<<"$documented" || complain "OPTIONS lacks $o"
done <<<"$options"
while read -r o; do
  grep -qxF -- "$o" <<<"$options" || complain "OPTIONS has $o, which the program does not name"
done <<<"$documented"
exit $bad
