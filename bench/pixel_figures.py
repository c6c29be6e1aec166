#!/usr/bin/env python3
"""Pixel path figures: each path divided by its anchor measured in the same run of the same
benchmark program, over several runs (the machine may be busy: the range is what to read).

  bench/pixel_figures.py [--build build] [--runs 5] [--min-time 0.3]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

# (label, program, path, anchor, target); an anchor of None reports the path in microseconds;
# a target of None is for information.
FIGURES = [
    ("opaque paste 800x600 / memcpy", "paste_bench", "BM_PasteOpaque800x600",
     "BM_Memcpy800x600", 1.2),
    ("blended paste 800x600 / pixman OVER", "paste_bench", "BM_PasteBlended800x600",
     "BM_PixmanOver800x600", 1.0),
    ("blended paste with SSE2 only / pixman OVER", "paste_bench", "BM_PasteBlended800x600Sse2",
     "BM_PixmanOver800x600", None),
    ("sale-line stretch / pixman nearest", "paste_bench", "BM_StretchSaleLine",
     "BM_PixmanNearestSaleLine", 1.0),
    ("built-in text 100 chars / fill of the cells", "text_bench", "BM_PrintBuiltinRow",
     "BM_FillBuiltinRowCells", 2.0),
    ("40 px TrueType line / pixman glyphs", "text_bench", "BM_PrintClockRow",
     "BM_PixmanClockGlyphs", 1.5),
    ("MenuInit (us)", "menu_build_bench", "BM_MenuInit", None, 200.0),
]


def run_program(path, min_time):
    out = subprocess.run([path, "--benchmark_format=json", f"--benchmark_min_time={min_time}"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        times[b["name"]] = b["cpu_time"] * scale  # microseconds of the thread, not of a busy machine
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--min-time", default="0.3")
    args = parser.parse_args()
    programs = sorted({f[1] for f in FIGURES})
    values = {f[0]: [] for f in FIGURES}
    for _ in range(args.runs):
        for program in programs:
            times = run_program(os.path.join(args.build, "bench", program), args.min_time)
            for label, prog, path, anchor, _target in FIGURES:
                if prog != program or path not in times or (anchor and anchor not in times):
                    continue  # a build from before that figure
                values[label].append(times[path] / times[anchor] if anchor else times[path])
    failed = False
    print(f"{'figure':48} {'min':>7} {'median':>7} {'max':>7} {'target':>7}")
    for label, _prog, _path, _anchor, target in FIGURES:
        v = values[label]
        if not v:
            continue
        med = statistics.median(v)
        over = target is not None and med > target
        failed |= over
        goal = f"{target:7.2f}" if target is not None else "      -"
        print(f"{label:48} {min(v):7.2f} {med:7.2f} {max(v):7.2f} {goal}"
              + ("  (above target)" if over else ""))
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
