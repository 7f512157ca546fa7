#!/usr/bin/env bash
# Formats every tracked and new C++ file in place.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard '*.h' '*.cpp' | xargs -r clang-format -i
