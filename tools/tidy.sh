#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every file of src/, several at once, with the compile
# commands of a build: `tools/tidy.sh [build directory]`, build/ unless named. A tree that has passed is not
# checked again until a file of src/ or the checks change. TIDY_JOBS says how many run at once.
set -euo pipefail
source "$(dirname "$0")/steps.sh"

directory=${1:-build}
passed=$directory/clang-tidy.passed
tree=$( (cat .clang-tidy && find src -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 sha1sum) |
  sha1sum)
if [ "$(cat "$passed" 2>/dev/null)" = "$tree" ]; then
  echo "src/ has not changed since it last passed"
  exit 0
fi
rm -f "$passed"

# The build is GCC's: clang reads its precompiled headers as the headers themselves, and knows none of the
# warnings that only GCC has. Only the checks decide.
find src -name '*.cpp' -print0 | sort -z |
  xargs -0 -P "${TIDY_JOBS:-$(compile_jobs)}" -n 4 clang-tidy-19 -p "$directory" --quiet --extra-arg=-Wno-error \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-ignored-gch \
    2> >(grep -Ev '^[0-9]+ warnings? generated\.$|^\[[0-9]+/[0-9]+\] Processing file ' >&2)
echo "$tree" >"$passed"
