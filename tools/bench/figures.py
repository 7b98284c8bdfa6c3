#!/usr/bin/env python3
"""Turns the JSON output of every benchmark program of one `make bench` run into one table.

    figures.py SOURCE_DIR BENCH_DIR [PROGRAM...]

BENCH_DIR holds one <program>.json per benchmark program (of the programs named, or all there) (Google Benchmark's
--benchmark_out_format=json); the table goes to BENCH_DIR/figures.md, one row per benchmark:
its program, its name, its real and processor time, and every counter it set by name
(`state.counters["ratio"]`), in name order. A benchmark that
stopped with an error shows it in place of its counters. The heading names the commit and the
date of the run, so that a figure quoted from the table says when it was measured.
"""
import datetime
import json
import os
import pathlib
import subprocess
import sys

# The fields of a run that are not counters.
RUN_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
    "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label",
}


def number(value):
    """A figure as a person reads it: integers whole with thousands separators, others with
    three significant digits."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return str(value)
    if value == int(value) and abs(value) < 1e15:
        return f"{int(value):,}"
    if abs(value) >= 1000:
        return f"{value:,.0f}"
    return f"{value:.3g}"


def duration(value, unit):
    return f"{number(value)} {unit}"


def commit_of(source):
    try:
        head = subprocess.run(["git", "-C", source, "rev-parse", "--short=12", "HEAD"],
                              capture_output=True, text=True, check=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", source, "status", "--porcelain", "--untracked-files=no"],
                               capture_output=True, text=True).stdout.strip()
        return head + (" (with uncommitted changes)" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def rows_of(program, report):
    for run in report.get("benchmarks", []):
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") not in ("mean",):
            continue  # of repeated runs the mean stands for them
        if run.get("error_occurred"):
            figures = "error: " + run.get("error_message", "")
        else:
            figures = ", ".join(f"`{k}` {number(v)}" for k, v in run.items() if k not in RUN_FIELDS)
        unit = run.get("time_unit", "ns")
        yield (f"`{program}`", f"`{run['name']}`", duration(run.get("real_time", 0), unit),
               duration(run.get("cpu_time", 0), unit), figures)


def main(source, bench_dir, programs):
    bench_dir = pathlib.Path(bench_dir)
    if programs:
        reports = sorted(bench_dir / f"{p}.json" for p in programs)
    else:
        reports = sorted(bench_dir.glob("*.json"))
    if not reports:
        sys.exit(f"no benchmark output in {bench_dir}")
    rows, context = [], {}
    for path in reports:
        report = json.loads(path.read_text() or "{}")
        context = report.get("context", context)
        rows.extend(rows_of(path.stem, report))
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = [
        "# Benchmark figures",
        "",
        f"Measured by `make bench` at commit {commit_of(source)} on {now}, "
        f"{context.get('num_cpus', os.cpu_count())} cores.",
        "",
        "| program | benchmark | real time | CPU time | counters |",
        "|---|---|---:|---:|---|",
    ]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    out = bench_dir / "figures.md"
    out.write_text("\n".join(lines) + "\n")
    print(f"{len(rows)} benchmarks in {out}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
