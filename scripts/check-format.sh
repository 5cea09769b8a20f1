#!/usr/bin/env bash
# Fails when a C++ file changed since BASE (default: the previous commit), or changed and not
# yet committed, is not in the house style of .clang-format. The style is pinned to
# clang-format 14; another version may disagree on details, so it is skipped with a note.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed" >&2
  exit 1
fi
if ! clang-format --version | grep -q "version 14\."; then
  echo "check-format: skipped, the style is pinned to clang-format 14 ($(clang-format --version))"
  exit 0
fi
base="${1:-}"
if [[ -z "$base" ]]; then
  base=$(git rev-parse -q --verify HEAD~1 || git rev-parse HEAD)
fi
mapfile -t files < <({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } \
  | grep -E '\.(cpp|h)$' | grep -v '^tests/support/layer-violation/' | sort -u)
bad=0
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check-format: $f is not formatted (clang-format -i $f)" >&2
    bad=1
  fi
done
exit $bad
