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

# What an open editor costs its process (peak memory, first opening, idle CPU
# with audio running), in both themes and views and with a second editor,
# against the targets loosened twofold for a busy machine. Idle CPU in these
# two-second windows is held to twice the worst window just after opening seen
# on the shared development machine (9.8 %, while it was loaded; 7.8 % in
# two-second windows while it was quiet), not to its 5 % target: the first
# decode of each meter frame and the first drawing of each sheen frame fall
# in them, and a shared machine swings the same run by a third. Two editors decode twice and keep the bound
# of before (their worst there: 15.6 %; twice that would not tighten it).
# After ctest, so that the tests do not load the machine meanwhile.
probe="$build_dir/tools/y52probe"
probe_run() {
    local cpu_limit="$1"; shift
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$probe" --seconds 2 --check --loosen 2 --cpu-limit "$cpu_limit" "$@"
    else
        "$probe" --seconds 2 --check --loosen 2 --cpu-limit "$cpu_limit" "$@"
    fi
}
for theme in dark bright; do
    for view in full compact; do
        probe_run 20 --theme "$theme" --view "$view"
    done
done
probe_run 30 --theme dark --view full --instances 2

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
