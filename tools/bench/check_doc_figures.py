#!/usr/bin/env python3
"""Fails when a figure quoted in the docs names a benchmark or a fuzzing harness that no longer
exists, or when a quoted table of figures does not say when it was measured.

    check_doc_figures.py SOURCE_DIR [--bench PROGRAM=EXECUTABLE ...] [--harness NAME ...]

The tables are those of build/bench/figures.md (header "| program | benchmark | ...") and of
build-fuzz/fuzz-summary.txt (header "| harness | ... | executions | ..."), pasted into a
Markdown file of docs/ or README.md; each must have the commit and the date of its run in the
lines just before it. Every other table whose first column is "harness" names harnesses too,
and a program named in the text (`soak_bench`, `kq_bench_quotes`) must exist. A benchmark name
is checked against the program's own list (--benchmark_list_tests).
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

DATED = re.compile(r"commit [0-9a-f]{7,}.*\d{4}-\d{2}-\d{2}|\d{4}-\d{2}-\d{2}.*commit [0-9a-f]{7,}")
PROGRAM = re.compile(r"`(kq_bench_\w+|\w+_bench)`")


def cells(line):
    return [c.strip().strip("`").strip() for c in line.strip().strip("|").split("|")]


def tables(text):
    """Every Markdown table as (line number of its header, the lines before it, header, rows)."""
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        if lines[i].startswith("|") and i + 1 < len(lines) and re.match(r"^\|[-:| ]+\|\s*$", lines[i + 1]):
            start = i
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            yield start + 1, lines[max(0, start - 6):start], cells(lines[start]), rows
        else:
            i += 1


def benchmark_names(executable, cache={}):
    if executable not in cache:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        out = subprocess.run([executable, "--benchmark_list_tests=true"], capture_output=True, text=True, env=env)
        if out.returncode != 0:
            sys.exit(f"{executable} --benchmark_list_tests failed:\n{out.stderr}")
        cache[executable] = set(out.stdout.split())
    return cache[executable]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--bench", action="append", default=[])
    parser.add_argument("--harness", action="append", default=[])
    args = parser.parse_args()
    programs = dict(b.split("=", 1) for b in args.bench)
    harnesses = set(args.harness)
    source = pathlib.Path(args.source)
    faults = []
    for doc in sorted(source.glob("docs/*.md")) + [source / "README.md"]:
        if not doc.exists():
            continue
        where = doc.relative_to(source)
        text = doc.read_text()
        for program in sorted(set(PROGRAM.findall(text)) - set(programs)):
            faults.append(f"{where}: no benchmark program {program}")
        for line, before, header, rows in tables(text):
            measured = header[:2] == ["program", "benchmark"] or (header[:1] == ["harness"] and "executions" in header)
            if measured and not any(DATED.search(b) for b in before):
                faults.append(f"{where}:{line}: a table of figures without the commit and date of its run")
            if header[:2] == ["program", "benchmark"]:
                for row in rows:
                    program, name = row[0], row[1] if len(row) > 1 else ""
                    if program not in programs:
                        faults.append(f"{where}:{line}: no benchmark program {program}")
                    elif name not in benchmark_names(programs[program]):
                        faults.append(f"{where}:{line}: {program} has no benchmark {name}")
            elif header[:1] == ["harness"]:
                faults += [f"{where}:{line}: no fuzzing harness {row[0]}" for row in rows if row[0] not in harnesses]
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"figures checked against {len(programs)} benchmark programs and {len(harnesses)} harnesses")


if __name__ == "__main__":
    main()
