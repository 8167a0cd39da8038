#!/usr/bin/env bash
# Set up, build everything and run every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${Y52_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
cd "$build_dir"
# Editor and drawing tests need a display; a virtual one is started when none is set.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
else
    ctest --output-on-failure --parallel "$(nproc)"
fi
