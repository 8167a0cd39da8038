#!/usr/bin/env bash
# Set up, build everything and run every test; then the tests that run threads
# against each other again, built with ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${Y52_BUILD_DIR:-$root/build}"
tsan_dir="${Y52_TSAN_BUILD_DIR:-$root/build-tsan}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
cd "$build_dir"
# Editor and drawing tests need a display; a virtual one is started when none is set.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
else
    ctest --output-on-failure --parallel "$(nproc)"
fi

# Parameter changes from several threads while blocks run, and host-thread state
# calls beside the editor's: under ThreadSanitizer, any data race fails the run.
# -O1 with line tables is what ThreadSanitizer needs for exact reports with
# file and line, and compiles in about half the time of -O2 -g; the pictures
# come from the Release build above.
cmake -S "$root" -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DY52_PREDRAWN_ARTWORK="$build_dir/resources/artwork" \
      -DY52_SANITIZE_THREAD=ON -DY52_BUILD_BENCH=OFF
cmake --build "$tsan_dir" --target y52tests --parallel "$(nproc)"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$tsan_dir/tests/y52tests" \
    --gtest_filter='ProcessorConcurrency.*:ProcessorSoak.*:StateExtraTest.HostThreadStateCallsAndMessageThreadEntriesDoNotRace'
