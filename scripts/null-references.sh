#!/bin/sh
# Regenerates the null references in tests/data/null from another commit:
#
#   scripts/null-references.sh [COMMIT] [SCRATCH]      (default: main)
#
# Checks COMMIT out into a separate worktree, puts this tree's generator
# (tools/null) into it, builds only that program and lets it write the renders
# here. Without SCRATCH the worktree and its build are temporary; with it they
# are kept in that folder, so that the next run builds only what changed.
set -eu

commit="${1:-main}"
root="$(git rev-parse --show-toplevel)"
if [ $# -ge 2 ]; then
    scratch="$2"
    mkdir -p "$scratch"
else
    scratch="$(mktemp -d)"
    trap 'git -C "$root" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
fi

if [ -d "$scratch/src" ]; then
    git -C "$scratch/src" checkout --force --detach "$commit"
    git -C "$scratch/src" clean -fdq
else
    git -C "$root" worktree add --detach "$scratch/src" "$commit"
fi
mkdir -p "$scratch/src/tools/null"
cp "$root/tools/null/NullRender.h" "$root/tools/null/NullReferenceMain.cpp" "$scratch/src/tools/null/"
if ! grep -q y52nullref "$scratch/src/tools/CMakeLists.txt"; then
    sed -n '/^# Null references:/,/^target_compile_definitions(y52nullref/p' "$root/tools/CMakeLists.txt" \
        >> "$scratch/src/tools/CMakeLists.txt"
fi

cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$scratch/build" --target y52nullref --parallel "${JOBS:-6}"
rm -rf "$root/tests/data/null"
"$(find "$scratch/build" -type f -name y52nullref -perm -u+x | head -n 1)" --write "$root/tests/data/null"
