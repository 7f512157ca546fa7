#!/usr/bin/env bash
# Fails when a core file includes Qt or a source file is not clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

core_dirs=(src/templates src/expr src/engines src/fetch src/store src/collect src/practice src/mail src/shell src/results src/tools src/cli)
existing=()
for dir in "${core_dirs[@]}"; do
    [ -d "$dir" ] && existing+=("$dir")
done
if grep -rnE '#include\s*[<"]Q' --exclude-dir=ui --include='*.h' --include='*.cpp' "${existing[@]}"; then
    echo "check-sources: the core must not include Qt headers" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.h' '*.cpp' 2>/dev/null || true)
if [ ${#files[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-sources: run 'clang-format -i' on the files above" >&2
    exit 1
fi
