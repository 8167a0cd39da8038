#!/usr/bin/env bash
# The main job: set up, build the VST3 in Release, install it into ~/.vst3 and
# render a test signal through the installed bundle with the headless host.
# Extra arguments go to the host (see tools/HeadlessHost.cpp), e.g.
#   scripts/run.sh --param "Threshold=-40" --out compressed.wav
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${Y52_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$(nproc)" --target Y52Drezo_VST3 y52host

bundle="$build_dir/Y52Drezo_artefacts/Release/VST3/Y52 Drezo.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Y52 Drezo.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "installed $HOME/.vst3/Y52 Drezo.vst3"

"$build_dir/tools/y52host_artefacts/Release/y52host" "$HOME/.vst3/Y52 Drezo.vst3" \
    --out "$root/build/y52host-out.wav" "$@"
