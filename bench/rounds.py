#!/usr/bin/env python3
"""Runs benchmark binaries side by side in interleaved rounds on one pinned core
and prints, per benchmark, each binary's best and spread of "realtime" (times
faster than real time) and its ns per stereo frame at the best.

    bench/rounds.py [--core N] [--rounds R] [--filter REGEX] NAME=BINARY ...

A loaded machine makes single runs unreliable: the rounds alternate the
binaries so that a busy spell hits them alike; the best of the rounds is the
least disturbed figure."""

import argparse
import json
import subprocess
from collections import defaultdict

import re


def frames_per_second(bench):
    """The benchmark's rate: a template argument after the sample type, else 48 kHz."""
    match = re.search(r", (\d+)>", bench)
    return int(match.group(1)) if match else 48000


def run(binary, core, pattern):
    out = subprocess.run(["taskset", "-c", str(core), binary, "--benchmark_filter=" + pattern,
                          "--benchmark_format=json", "--benchmark_min_time=0.3"],
                         check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["realtime"] for b in json.loads(out)["benchmarks"] if "realtime" in b}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", type=int, default=0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--filter", default="processorStereo")
    parser.add_argument("binaries", nargs="+", help="NAME=PATH")
    args = parser.parse_args()

    named = [b.split("=", 1) for b in args.binaries]
    results = defaultdict(lambda: defaultdict(list))
    for _ in range(args.rounds):
        for name, path in named:
            for bench, realtime in run(path, args.core, args.filter).items():
                results[bench][name].append(realtime)

    for bench, by_binary in results.items():
        cells = []
        for name, _ in named:
            values = by_binary.get(name, [])
            if values:
                best = max(values)
                cells.append(f"{name} {best:7.1f}x ({min(values):.1f}-{best:.1f}, {1e9 / (best * frames_per_second(bench)):6.0f} ns/frame)")
        print(f"{bench:45s} " + " | ".join(cells))


if __name__ == "__main__":
    main()
