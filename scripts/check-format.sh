#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file differs from clang-format's layout
# (.clang-format). Mend with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format > /dev/null || { echo "check-format: clang-format is not installed" >&2; exit 1; }
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C or C++ files found (not a git checkout?)" >&2; exit 1; }
differ=()
for f in "${files[@]}"; do
  clang-format --style=file "$f" | cmp -s - "$f" || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} file(s) differ from clang-format's layout:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "mend with: clang-format -i ${differ[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files keep clang-format's layout"
